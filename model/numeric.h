#pragma once

#include "regional.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vkt {

// Amounts are forints held as binary floating point with a 64-bit significand.
using Amount = long double;

namespace numeric {

// Display form of a number: integer digits grouped in threes by the thousands
// separator; a fraction only when there is one, at most 14 fraction digits and
// at most 15 significant digits in all, trailing zeros dropped. A whole number
// keeps all its digits. 1234.5 -> "1 234,5" (with U+00A0 and ",").
QString displayForm(Amount x, const RegionalSettings &regional);

// Reads the number of a numeric field's text: thousands separators removed;
// empty and a lone "-" read 0; otherwise [-]digits[,digits][E[+-]digits].
// Anything else throws floatConversionError(text without separators).
Amount read(const QString &text, const RegionalSettings &regional);

// Reads an amount cell of the two tables ("Összege", "Kifizetett összeg") as
// a person types it: blanks around; an optional sign + or -; the whole part
// either plain digits or digit groups, the first of one to three digits and
// each further one of three, every group set off by one blank, U+00A0 or the
// regional thousands separator ("1 000 000"); an optional regional decimal
// separator with further digits (at least one digit in all); an optional
// exponent (E or e, an optional sign, digits). An empty text, any other text
// and a number beyond the range of an amount give no value.
std::optional<Amount> readTableAmount(const QString &cell, const RegionalSettings &regional);

// read() truncated toward zero, saturated to the 64-bit range.
std::int64_t readTruncated(const QString &text, const RegionalSettings &regional);

// Reads a decimal integer as the platform's StrToInt does ([+-]digits, or $hex),
// throwing integerConversionError(text) when it does not read or leaves 32 bits.
int readInteger(const QString &text);

} // namespace numeric
} // namespace vkt
