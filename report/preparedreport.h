#pragma once

// The prepared report: the visible pages with their texts filled in, as the
// print command prepares them and the renderer draws them.

#include "report/papercode.h"
#include "report/templates/pagetemplate.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vkt::report {

struct PreparedPage {
    const PageTemplate *page = nullptr;
    std::vector<QString> texts;   // the text of each TextBox (same index), slots replaced
    QStringList shownLines;       // the X mark diagonals of this page that are drawn
    std::optional<PageCode> code; // the page's share of the return as a code
};

struct PreparedReport {
    bool ok = false;
    QStringList errors;              // when !ok: what went wrong
    std::vector<PreparedPage> pages; // the visible pages in report order
    QStringList shownMarks;          // shown X mark lines in template order
    QString barcodeText;             // BarCode1 (hidden; it is never drawn)
    // Why the pages carry no codes (the return does not fit them); empty
    // when every page has its code.
    QString codesLeftOut;
    QString taxpayerName; // Edit1, for the document's title and author

    QStringList pageNames() const;
    // The text of the error box: "A következő hiba történt:" and, on the
    // next lines, the collected errors.
    QString errorMessage() const;
};

} // namespace vkt::report
