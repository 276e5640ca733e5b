#pragma once

// The PDF file that printing a return to a file proposes.

#include <QString>

namespace vkt {
class ReturnModel;
}

namespace vkt::report {

// "Kovacs_Kft-VKT10002.pdf" for the taxpayer "Kovács Kft.": the name with its
// accents taken off, every run of other characters than letters and digits
// one "_" (none at the ends), then the form's code; "VKT10002.pdf" without a
// name.
QString proposedPdfName(const QString &taxpayer);

// That name in the folder of the filling `fillingFile` (the file in use, or
// where "Űrlap mentése" writes it), the taxpayer's name taken from the return.
QString proposedPdfPath(const ReturnModel &model, const QString &fillingFile);

} // namespace vkt::report
