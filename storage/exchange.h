#pragma once

// The open exchange format: a whole return as JSON, keyed by the form's row
// codes and section items instead of control names, for accounting
// software. data/vkt10002-exchange.schema.json is its JSON Schema and the
// manual page vkt10002-batch(1) describes it with an example.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vkt {
class ReturnModel;
}

namespace vkt::storage {

// The JSON text of the return: amounts as JSON numbers, dates as ISO
// strings, texts as typed, choices as {"kod", "szoveg"} or null, the rows
// that rules compute marked in "szamitott_sorok". Throws vkt::Error naming
// the row when an amount field holds a text that is no number.
QByteArray exportReturn(const ReturnModel &model);

// What an import found besides what it applied: each a Hungarian sentence
// naming a computed row whose value in the file differed from the one the
// program's rules give, and which the rules' value replaced.
struct ImportResult {
    QStringList findings;
};

// Reads an exported return, all or nothing: the whole file is checked
// first, and a file that does not fit (not JSON, an unknown key, a value of
// the wrong type, a code that names no item, a character outside
// Windows-1250, a value the window could not hold) throws vkt::Error with
// the place in the file as a JSON path and a Hungarian message; nothing
// changes then. Otherwise the return becomes the file's return, restored as
// a loaded filling is; members left out keep the start state's values.
ImportResult importReturn(ReturnModel &model, const QByteArray &json);

// The file commands: exportReturn into a file (written safely, as a
// filling is), and importReturn from one (vkt::Error naming the file when
// it cannot be read).
void exportToFile(const ReturnModel &model, const QString &filePath);
ImportResult importFromFile(ReturnModel &model, const QString &filePath);

} // namespace vkt::storage
