#pragma once

// A date as a person types it: in the order of the regional short date format
// (2009.03.15., 2009.3.15, 2009. 03. 15.), as eight digits (20090315) or in
// the ISO form (2009-03-15). A part out of range is refused, never carried
// into another date (month 13 is not January of the next year).

#include "model/regional.h"

#include <QDate>
#include <QString>

namespace vkt {

struct TypedDate {
    QDate date;      // valid when the text was read
    QString refusal; // else why not, with the form and the range that the field takes
};

// Reads `text` as a date of the field whose limits are `lowest` and `highest`
// (either may be invalid: no limit on that side).
TypedDate readTypedDate(const QString &text, const RegionalSettings &regional, const QDate &lowest,
                        const QDate &highest);

// The short date format in the letters a Hungarian reader knows: "éééé.hh.nn."
// for "yyyy.MM.dd.".
QString spelledDateFormat(const QString &format);

} // namespace vkt
