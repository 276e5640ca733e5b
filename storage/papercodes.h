#pragma once

// The return as the codes of its printed pages carry it, and back.
//
// data/vkt10002-papercodes.md describes the format for other software: the
// document is the exchange format's JSON (exchange.h) without the members
// that hold the start state's value; the whole is the form code, the print
// identifier, the print time, the document compressed by zlib and a SHA-256
// digest; each code holds a short header (which part of how many, of which
// print) and one slice of the whole.

#include "storage/exchange.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace vkt {
class ReturnModel;
}

namespace vkt::storage {

inline constexpr int kPaperCodeVersion = 1;
// The bytes of a code before its slice of the whole.
inline constexpr int kPaperCodeHeaderSize = 9;

// The print a set of codes belongs to.
struct PrintStamp {
    QString printIdentifier;
    QDateTime printedAt; // to the second
};

// The exchange document of the return as the codes carry it: compact JSON,
// members with the start state's value and the texts of choices left out
// (an import restores both). Throws vkt::Error as exportReturn does.
QByteArray paperCodeDocument(const ReturnModel &model);

// The whole that the codes of one print share.
QByteArray paperCodeWhole(const QByteArray &document, const PrintStamp &stamp);

// The codes of one print: the whole cut into one slice for each page, the
// slices in proportion to what each page's code can hold (`capacities`, in
// bytes, header included). Nothing when the whole does not fit.
std::optional<std::vector<QByteArray>> splitIntoPaperCodes(const QByteArray &whole, const std::vector<int> &capacities);

// What was read from one scanned page: its place in words ("b.pdf, 2. oldal")
// and the codes found on it (none when nothing read).
struct ScannedPage {
    QString place;
    std::vector<QByteArray> codes;
};

struct PaperCodedReturn {
    QByteArray document;
    PrintStamp stamp;
};

// Puts the codes of the scanned pages together, in any order. Throws
// vkt::Error naming the page or the code when a page has no code that reads,
// a code is not one of this program's, the pages come from more than one
// print, a code is missing ("A(z) 3/5. kód hiányzik.") or the digest does
// not match.
PaperCodedReturn assemblePaperCodes(const std::vector<ScannedPage> &pages);

// The scanned return into the model, exactly as an import of its exchange
// document: all or nothing, the computed rows through the rules.
ImportResult importScannedPages(ReturnModel &model, const std::vector<ScannedPage> &pages);

} // namespace vkt::storage
