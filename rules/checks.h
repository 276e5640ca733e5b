#pragma once

#include "model/finding.h"
#include "model/returnmodel.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace vkt::rules {

using vkt::Finding;
using vkt::Level;
using vkt::levelName;

// Every finding of the return, in component order of the fields (a table's
// cells row by row, left to right), then in the order of the check table.
// Reads the model only; never throws.
std::vector<Finding> reviewReturn(const ReturnModel &model);

// The identifiers of the form, as written by a person: blanks around are
// ignored. Each answers what is wrong with the text (Fault::None when it is
// well formed and its check digits agree).
namespace ids {

enum class Fault { None, Form, CheckDigit, Code };

// Adószám: 8-1-2 digits, hyphens optional; digit 8 checks digits 1-7 with
// weights 9 7 3 1 9 7 3; digit 9 (VAT code, Fault::Code) is 1 to 5.
Fault taxNumber(QStringView text);
// Adóazonosító jel: ten digits; one starting with 8 is a private person's,
// whose tenth digit is (sum of i * digit i, i = 1..9) mod 11, never 10.
// Any other ten digits are a technical number.
Fault personId(QStringView text);
// Bankszámlaszám: two or three groups of eight digits, separated by a blank,
// a hyphen or nothing; the first group, and the rest, each weigh (9 7 3 1
// repeated) to a multiple of ten.
Fault bankAccount(QStringView text);
// Statisztikai számjel: 8-4-3-2 digits, separated by a blank, a hyphen or
// nothing.
Fault statisticalCode(QStringView text);
// The digits of a text, separators dropped (for comparing the first eight
// digits of the statistical code with the tax number).
QString digitsOf(QStringView text);

} // namespace ids

} // namespace vkt::rules
