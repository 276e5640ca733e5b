#pragma once

// The open exchange format: a whole return as JSON, keyed by the form's row
// codes and section items instead of control names, for accounting
// software. data/vkt10002-exchange.schema.json is its JSON Schema and the
// manual page vkt10002-batch(1) describes it with an example.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace vkt {
class ReturnModel;
struct RegionalSettings;
} // namespace vkt

namespace vkt::storage {

// The JSON text of the return: amounts as JSON numbers, dates as ISO
// strings, texts as typed, choices as {"kod", "szoveg"} or null, the rows
// that rules compute marked in "szamitott_sorok". Throws vkt::Error naming
// the row when an amount field holds a text that is no number.
QByteArray exportReturn(const ReturnModel &model);

// A return read from outside, before any rule ran: every value the source
// gave (the others at the start state), and the control names of the
// computed rows it gave, which the import compares with the rules' result.
struct ParsedReturn {
    std::unique_ptr<ReturnModel> values;
    QStringList computedGiven;
};

// Reads an exported return, all or nothing: the whole file is checked, and
// a file that does not fit (not JSON, an unknown key, a value of the wrong
// type, a code that names no item, a character outside Windows-1250, a
// value the window could not hold) throws vkt::Error with the place in the
// file as a JSON path and a Hungarian message. Members left out keep the
// start state's values.
ParsedReturn parseExchange(const QByteArray &json, const RegionalSettings &regional);

// What an import found besides what it applied: for each computed row
// whose value in the source differs from what the rules compute, a
// sentence naming the row as the form prints it ("V. 915. sor: a fájlban
// 1 000, számítva 3 827 160"); the rules' value stands in the return.
struct ImportResult {
    QStringList findings;
};

// Every import ends here: the typed values of the parsed return become the
// return's, every computed row is recomputed by the rules as if the values
// had been typed in form order (rules::recomputeFromTyped), and the window's
// return takes the result whole.
ImportResult importReturn(ReturnModel &model, const ParsedReturn &parsed);
// parseExchange, then the import; nothing changes when the file is refused.
ImportResult importReturn(ReturnModel &model, const QByteArray &json);

// The file commands: exportReturn into a file (written safely, as a
// filling is), and importReturn from one (vkt::Error naming the file when
// it cannot be read).
void exportToFile(const ReturnModel &model, const QString &filePath);
ImportResult importFromFile(ReturnModel &model, const QString &filePath);

} // namespace vkt::storage
