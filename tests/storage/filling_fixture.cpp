/*
 * Fills a return model's fields with values that stress the saved format, and reduces a model back
 * to one "name=value" line per field, so tests can compare models before and after a save and
 * load. Both walks go through model.fields() in the same order and switch on each field's kind.
 * Per-kind counters in the filler make each value depend only on field order. The remaining
 * helpers read and write whole files, locate checked-in sample data, strip the check lines from a
 * plaintext and turn a thrown vkt::Error into its message text.
 */
#include "filling_fixture.h"

#include "model/error.h"

#include "model/numeric.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace vkt::storage::test {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The sentinel is not valid filling text, so a missing file makes byte comparisons fail
    // visibly instead of matching an empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write also counts as failure; qFatal ends the whole test process, not only the
    // current test function.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void fillEveryField(ReturnModel &model)
{
    const RegionalSettings &rs = model.regional();
    const QStringList texts = {
        QStringLiteral("Kovács_Ödön $ Kft."),
        QStringLiteral("Kerekvárda, Fő utca 1."),
        QString(),
        QStringLiteral("ŐŰőű áéíóöúü ÁÉÍÓÖÚÜ"),
        QStringLiteral("a_b_c"),
        QStringLiteral("$dollar$"),
        QStringLiteral("[1,2]x"),
        QStringLiteral("12345678-2-42"),
        QStringLiteral("tab\there"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("Edit12 név"),
        QStringLiteral("€ ß ţ"),
        QStringLiteral("i"),
    };
    // Ten amounts are cycled by position among the numeric fields; num 5 and 6 are overridden
    // below, so amounts[5], the zero, is first used at num 15.
    const Amount amounts[] = {1234567, -2500, 1234.5L, 0.25L, -0.125L, 0, 999999999999LL, 1, -1, 42.42L};
    // Separate counters per kind, so the value a field gets depends on how many fields of its kind
    // come before it.
    int edit = 0, num = 0, radio = 0;
    for (const auto &fp : model.fields()) {
        Field &f = *fp;
        switch (f.kind()) {
        case FieldKind::Edit:
            // The text list holds an empty string at index 2, so the third edit field, and every
            // thirteenth after it, stays empty.
            f.setText(texts[edit++ % texts.size()]);
            break;
        case FieldKind::NumEdit:
            if (num == 5)
                f.setText(QString()); // an empty numeric text gives no line
            else if (num == 6)
                f.setText(QStringLiteral("1000")); // not yet regrouped
            else
                f.setText(numeric::displayForm(amounts[num % std::size(amounts)], rs));
            ++num;
            break;
        case FieldKind::RadioGroup:
            // Even-numbered radio groups pick their last item; odd ones get -1, no choice.
            f.setItemIndex(radio++ % 2 == 0 ? f.itemCount() - 1 : -1);
            break;
        case FieldKind::CheckGroup:
            // Items 1, 4, 7, ... stay unchecked and the others are checked, so seven items read
            // back as "1011011".
            for (int i = 0; i < f.itemCount(); ++i)
                f.setChecked(i, i % 3 != 1);
            break;
        case FieldKind::CheckBox:
            f.setChecked(true);
            break;
        case FieldKind::StringGrid:
            // Column and row 0 are left alone; every other cell is set.
            for (int c = 1; c < f.columnCount(); ++c)
                for (int r = 1; r < f.rowCount(); ++r) {
                    QString t;
                    // The content cycles with c + r, so neighbouring cells differ: c = 1, r = 1
                    // gives 2, an empty cell, and c = 2, r = 3 gives 0, a text naming row 3 and
                    // column 2.
                    switch ((c + r) % 5) {
                    case 0:
                        t = QStringLiteral("%1. sor, %2. oszlop").arg(r).arg(c);
                        break;
                    case 1:
                        t = QStringLiteral("a]b,c[d$e_f");
                        break;
                    case 2:
                        t = QString();
                        break; // empty cells are written too
                    case 3:
                        t = QStringLiteral("-1 234,5");
                        break;
                    default:
                        t = QStringLiteral("Győr-Moson-Sopron");
                        break;
                    }
                    f.setCell(c, r, t);
                }
            break;
        case FieldKind::DateTimePicker:
            break;
        }
    }
}

QStringList fieldValues(const ReturnModel &model, Dates dates)
{
    QStringList out;
    for (const auto &fp : model.fields()) {
        const Field &f = *fp;
        QString v;
        switch (f.kind()) {
        case FieldKind::Edit:
        case FieldKind::NumEdit:
            v = f.text();
            break;
        case FieldKind::RadioGroup:
            v = QString::number(f.itemIndex());
            break;
        case FieldKind::CheckGroup:
            // One character per item, '1' for checked, so three items with the middle one
            // unchecked give "101".
            for (int i = 0; i < f.itemCount(); ++i)
                v += f.isChecked(i) ? u'1' : u'0';
            break;
        case FieldKind::CheckBox:
            v = f.isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case FieldKind::StringGrid:
            // Each cell becomes "[c,r]text|" in column-major order, the same order the filler
            // uses.
            for (int c = 1; c < f.columnCount(); ++c)
                for (int r = 1; r < f.rowCount(); ++r)
                    v += QStringLiteral("[%1,%2]%3|").arg(c).arg(r).arg(f.cell(c, r));
            break;
        case FieldKind::DateTimePicker:
            // continue drops the line entirely rather than writing an empty value, so the list is
            // shorter when dates are left out.
            if (dates == Dates::LeftOut)
                continue;
            v = f.date().toString(Qt::ISODate);
            break;
        }
        out << f.name() + u'=' + v;
    }
    return out;
}

QByteArray withoutCheck(QByteArray plaintext)
{
    // Start of the second line, just past the first CR LF.
    const qsizetype second = plaintext.indexOf("\r\n") + 2;
    // When the second line is the announcement, it is removed together with its CR LF; sizeof
    // counts the literal's terminating zero, hence the minus one.
    if (plaintext.mid(second).startsWith("Ellenorzes_sha256\r\n"))
        plaintext.remove(second, qsizetype(sizeof("Ellenorzes_sha256\r\n") - 1));
    // Cuts everything from the last line that begins "Ellenorzes_", keeping the CR LF that ended
    // the line before it.
    plaintext.truncate(plaintext.lastIndexOf("\r\nEllenorzes_") + 2);
    return plaintext;
}

// The directory macro and the literal join at compile time into one string literal, which
// QStringLiteral needs.
QString sampleData(const char *name)
{
    // The test's source folder, absolute whatever folder the build ran in.
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/data/") + QLatin1String(name);
}

QString errorOf(const std::function<void()> &fn)
{
    try {
        // Only vkt::Error is caught; any other exception passes on to the test framework. An Error
        // with an empty message reads the same as no throw.
        fn();
    } catch (const vkt::Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace vkt::storage::test
