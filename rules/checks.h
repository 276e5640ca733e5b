#pragma once

#include "model/finding.h"
#include "model/returnmodel.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace vkt::rules {

// Every finding of the return, in component order of the fields (a table's
// cells row by row, left to right), then in the order of the check table.
// Reads the model only; never throws.
std::vector<Finding> reviewReturn(const ReturnModel &model);

// One row of the check table, as data: where it looks ("NAME" a field,
// "NAME[COL]" a column of a table in every data row), its level and its
// sentence.
struct CheckRow {
    QStringList places;
    Level level;
    QString text;
};
std::vector<CheckRow> checkTable();

// The identifiers of the form, as written by a person: blanks around are
// ignored, and between the groups of digits a blank, a hyphen, an en or an
// em dash may stand (as a word processor pastes them). Each answers the
// first thing wrong with the text, in the order of the enum (Fault::None
// when it is well formed and its check digits and codes agree).
namespace ids {

enum class Fault {
    None,
    Form,       // not the digits and groups of its kind
    Zero,       // the number proper is all zeros (its check sum is 0 too)
    CheckDigit, // the check digit does not fit
    Code,       // adószám: the VAT code is not 1 to 5
    BirthDate,  // adóazonosító jel: the birth date is after the tax year
    Area,       // adószám, statisztikai számjel: an area code that is not in use
    Activity,   // statisztikai számjel: no activity code (TEÁOR 0000)
    LegalForm,  // statisztikai számjel: no legal form (GFO 000)
};

// Adószám: 8-1-2 digits; digit 8 checks digits 1-7 with weights 9 7 3 1
// 9 7 3; digit 9, the VAT code, is 1 to 5; digits 10-11 are the code of the
// tax directorate: 02-20 the counties, 22-44 Budapest, 51 the large
// taxpayers' directorate.
Fault taxNumber(QStringView text);
// Adóazonosító jel: ten digits, blanks and dashes anywhere read through. One
// starting with 8 is a private person's: digits 2-6 count the days from
// 1867-01-01 to the birth date, which is not after 2009-12-31, and the tenth
// digit is (sum of i * digit i, i = 1..9) mod 11, never 10. Any other ten
// digits, zeros excepted, are a technical number.
Fault personId(QStringView text);
// Bankszámlaszám: two or three groups of eight digits, with or without
// separators; the first group, and the rest, each weigh (9 7 3 1 repeated)
// to a multiple of ten and are not all zeros.
Fault bankAccount(QStringView text);
// Statisztikai számjel: 8-4-3-2 digits: the base number (the adószám's
// first eight digits, with its check digit), the activity (TEÁOR), the legal
// form (GFO) and the county (01 Budapest, 02-20 the counties).
Fault statisticalCode(QStringView text);
// The digits of a text, separators dropped (for comparing the first eight
// digits of the statistical code with the tax number).
QString digitsOf(QStringView text);

} // namespace ids

} // namespace vkt::rules
