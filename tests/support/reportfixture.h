#pragma once

#include "model/returnmodel.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace vkt::test {

// A new return with every rule installed, Hungarian regional settings.
std::unique_ptr<ReturnModel> newReturn();

// A return without rules: writes set exactly what they write.
std::unique_ptr<ReturnModel> bareReturn();

// A return with every sheet filled with typical values, long names included,
// so that all eleven pages print and every statement mark shows once: the
// "NAME=VALUE" entries of writeEntries (returnwrites.h), built once.
const QStringList &filledReturn();
// Writes filledReturn() into the model; in a return without rules also a 911
// of its own on each of the sheets "A" to "D".
void fillCompletely(ReturnModel &model);

// Puts a text of `length` characters into every text field of section I and
// every text cell of both tables: words in some, one word without a break
// in the others (Edit1 among them).
void fillLongTexts(ReturnModel &model, int length);

// The print clock of the tests: 2010-03-01 10:30.
QDateTime fixedNow();

} // namespace vkt::test
