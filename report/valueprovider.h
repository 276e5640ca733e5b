#pragma once

#include "model/numeric.h"
#include "model/regional.h"
#include "model/returnmodel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vkt::report {

// Printed amounts: rounded to whole forints, an exact half away from zero;
// a rounded 0 is written "0" without sign; digits grouped in threes by the
// regional thousands separator; "-" in front of a negative amount.
// 1234567 -> "1 234 567", -2.5 -> "-3", -0.4 -> "0".
QString bareAmountText(Amount x, const RegionalSettings &regional);
// bareAmountText() + " Ft.".
QString amountText(Amount x, const RegionalSettings &regional);

// The printed text of an amount cell of the tables of sheets "G" and "H":
// amountText() of numeric::readTableAmount(). A cell that does not read as an
// amount throws vkt::Error naming the sheet, the grid row and the text:
// "G" lap, 3. sor: '1 000 x' nem összeg
QString tableAmountText(const QString &cell, const QString &sheet, int row, const RegionalSettings &regional);

// The report's value provider: the text of report variable `variable`
// (matched exactly, letter case included) for the filled return, or no value
// (std::nullopt) when the name is not a report variable. "datum" and "m901"
// are the date of `now`; "azon" is `printIdentifier`. Reads only.
// Throws vkt::Error when a number or a grid amount does not read.
std::optional<QString> valueOf(const ReturnModel &model, const QString &variable, const QString &printIdentifier,
                               const QDateTime &now);

// Every variable name the provider answers, in catalogue order.
const QStringList &providerVariableNames();

} // namespace vkt::report
