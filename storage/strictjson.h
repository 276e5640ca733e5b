#pragma once

// JSON read strictly, as RFC 8259 writes it, before Qt's reader sees it:
// Qt's reader lets a repeated key silently replace the first, and takes
// numbers and strings that are no JSON. Places in the document are JSON
// paths: $.sorok["922"], $.G[2].osszeg.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vkt::storage::json {

// The path of an object's member and of an array's element.
QString member(const QString &path, const QString &key);
QString element(const QString &path, qsizetype index);

// A place in the document that does not fit, and why (a Hungarian
// sentence); the importer words it for the user.
struct Refusal {
    QString path;
    QString reason;
};

// The literal text of every number in the document, by its path ("1e400",
// "-0.5"), so that a value can be judged before it is converted.
using NumberLiterals = QHash<QString, QByteArray>;

// Checks the whole text: UTF-8 throughout; one value, with only blanks
// around it; a key at most once in each object, at every level; numbers
// only as RFC 8259 writes them (no ".5", "1.", "+1", "01", "NaN"); no raw
// control character inside a string, and \u escapes that pair their
// surrogates; nesting at most 64 deep. Throws Refusal at the first place
// that does not fit; otherwise returns the numbers' literals.
NumberLiterals requireStrict(const QByteArray &text);

// Whether a number literal's whole part has more than `digits` digits
// ("1e400", "1234567890123456"), read from its text alone.
bool wholePartLongerThan(const QByteArray &literal, int digits);

} // namespace vkt::storage::json
