// The plaintext of a saved filling: the lines the writer gives and how the
// reader applies them to the fields.

#include "filling_fixture.h"

#include "model/error.h"
#include "model/numeric.h"
#include "rules/rules.h"
#include "storage/filling.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace vkt;
using vkt::storage::test::errorOf;
using namespace vkt::storage;

namespace {

const RegionalSettings hu = RegionalSettings::hungarian();

QStringList linesOf(const QByteArray &plaintext)
{
    QStringDecoder decoder("windows-1250");
    QStringList lines = QString(decoder.decode(plaintext)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray plaintextOf(const QStringList &valueLines)
{
    QStringEncoder encoder("windows-1250");
    return encoder.encode(QStringLiteral("vízimalom\r\n") + valueLines.join(QStringLiteral("\r\n"))
                          + QStringLiteral("\r\n"));
}

// "Edit1" gives the field's value as fieldValues() writes it;
// "AdvStringGrid2[2,3]" gives one cell.
QString probe(const ReturnModel &model, const QString &what)
{
    const qsizetype open = what.indexOf(u'[');
    if (open >= 0) {
        const QStringList coords = what.mid(open + 1, what.size() - open - 2).split(u',');
        return model.field(QStringView(what).left(open)).cell(coords[0].toInt(), coords[1].toInt());
    }
    const Field &f = model.field(what);
    for (const QString &v : test::fieldValues(model))
        if (v.startsWith(f.name() + u'='))
            return v.mid(f.name().size() + 1);
    return QStringLiteral("<no value>");
}

// The blanks of an amount as the Hungarian thousands separator U+00A0.
QString nb(const char *text) { return QString::fromUtf8(text).replace(u' ', QChar(0x00A0)); }

} // namespace

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void valueLines_data();
    void valueLines();
    void codePage();
    void reading_data();
    void reading();
    void damaged_data();
    void damaged();
    void checkLine();
    void snapshotRunsNoRule();
    void roundTripEveryField();
};

void TestFormat::startState()
{
    auto model = rules::createReturn(hu);
    const QByteArray plain = writePlaintext(*model);
    QVERIFY(plain.startsWith("v\xedzimalom\r\nEllenorzes_sha256\r\nEdit11_Edit11\r\nDateTimePicker1_2008-01-01\r\n"
                             "LMDRadioGroup2_-1\r\nDateTimePicker2_2009-01-01\r\nDateTimePicker3_2009-12-31\r\n"
                             "LMDCheckGroup1_[0]i\r\nLMDCheckGroup1_[1]n\r\n"));
    // The three declaration groups start with no choice, and say so.
    QVERIFY(plain.contains("\r\nLMDRadioGroup5_-1\r\nLMDRadioGroup6_-1\r\nLMDRadioGroup3_-1\r\n"));
    QVERIFY(plain.endsWith("\r\n"));
    QCOMPARE(plain.count("\r\n"), plain.count('\n'));
    QCOMPARE(plain.count("\r\n"), plain.count('\r'));

    const QStringList lines = linesOf(plain);
    // Every line names a field (or is the marker, the announcement of the
    // check line after it, or the check line last) and has a value.
    QVERIFY(lines.last().startsWith(QLatin1String("Ellenorzes_")));
    for (const QString &line : lines.mid(2, lines.size() - 3)) {
        const qsizetype sep = line.indexOf(u'_');
        QVERIFY2(sep > 0 && sep + 1 < line.size(), qPrintable(line));
        QVERIFY2(model->find(QStringView(line).left(sep)), qPrintable(line));
    }
    // Empty edits give no line; every date picker gives one, yyyy-MM-dd.
    QVERIFY(!plain.contains("\nEdit1_"));
    QCOMPARE(plain.count("\nDateTimePicker"), 8);
    QVERIFY(plain.contains("\r\nDateTimePicker3_2009-12-31\r\n"));
    // Component order: section VII before section V, row 918 after row 10,
    // sheet G before sheet H; grid cells column by column.
    const auto at = [&](const char *line) { return lines.indexOf(QString::fromLatin1(line)); };
    QVERIFY(at("LMDCheckBox1_n") >= 0 && at("LMDCheckBox1_n") < at("PBNumEdit1_0"));
    QVERIFY(at("PBNumEdit28_0") + 1 == at("PBNumEdit12_0"));
    QVERIFY(at("AdvStringGrid2_[1,1]") >= 0);
    QCOMPARE(at("AdvStringGrid2_[1,2]"), at("AdvStringGrid2_[1,1]") + 1);
    QVERIFY(at("AdvStringGrid2_[4,1]0") > at("AdvStringGrid2_[3,10]"));
    const qsizetype sheetH = lines.indexOf(QRegularExpression(QStringLiteral("LMDRadioGroup1_.*")));
    QVERIFY(sheetH > at("AdvStringGrid2_[4,10]0"));
    QVERIFY(at("AdvStringGrid1_[3,5]0") > at("PBNumEdit77_0"));
    const Field &grid1 = model->field(u"AdvStringGrid1");
    QCOMPARE(lines.at(lines.size() - 2),
             QStringLiteral("AdvStringGrid1_[%1,%2]").arg(grid1.columnCount() - 1).arg(grid1.rowCount() - 1)
                 + grid1.cell(grid1.columnCount() - 1, grid1.rowCount() - 1));
    int gridLines = 0;
    for (const QString &line : lines)
        gridLines += line.startsWith(QLatin1String("AdvStringGrid1_[")) ? 1 : 0;
    QCOMPARE(gridLines, (grid1.columnCount() - 1) * (grid1.rowCount() - 1));
}

void TestFormat::valueLines_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // the lines that carry the field, in order
    const QString nb = QString(QChar(0x00A0));
    // clang-format off
    QTest::newRow("accented") << "Edit1" << QStringLiteral("Kovács Ödön") << QStringList{QStringLiteral("Edit1_Kovács Ödön")};
    QTest::newRow("underscores") << "Edit1" << "a_b__c" << QStringList{"Edit1_a_b__c"};
    QTest::newRow("dollar") << "Edit1" << "$a$" << QStringList{"Edit1_$a$"};
    QTest::newRow("empty edit") << "Edit11" << "" << QStringList{};
    QTest::newRow("grouped number") << "PBNumEdit30" << "-1" + nb + "234" + nb + "567,5" << QStringList{"PBNumEdit30_-1" + nb + "234" + nb + "567,5"};
    // A numeric field starts with "0": its empty text has a line of its own.
    QTest::newRow("empty number") << "PBNumEdit30" << "" << QStringList{"PBNumEdit30_"};
    QTest::newRow("line breaks") << "Edit1" << QStringLiteral("első\nmásodik\r\nharmadik") << QStringList{QStringLiteral("Edit1_első"), QStringLiteral("$Edit1_második"), QStringLiteral("$Edit1_harmadik")};
    // A further line is one whatever it holds (an "_" does not make it a name).
    QTest::newRow("underscore in a further line") << "Edit1" << "a\nb_c" << QStringList{"Edit1_a", "$Edit1_b_c"};
    QTest::newRow("blank lines dropped") << "Edit1" << "a\n\nb\n" << QStringList{"Edit1_a", "$Edit1_b"};
    // A first line that is empty is dropped with its name: the rest continues
    // the line before it.
    QTest::newRow("empty first line") << "Edit2" << "\nfolytat" << QStringList{};
    // clang-format on
}

void TestFormat::valueLines()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    auto model = rules::createReturn(hu);
    model->field(field).setText(text);
    const QStringList lines = linesOf(writePlaintext(*model));
    QStringList carrying;
    for (const QString &line : lines)
        if (line.startsWith(field + u'_') || line.startsWith(u'$' + field + u'_'))
            carrying << line;
    QCOMPARE(carrying, expected);
    if (!expected.isEmpty()) {
        const qsizetype first = lines.indexOf(expected.first());
        QCOMPARE(lines.mid(first, expected.size()), expected);
    }
    if (QTest::currentDataTag() == QByteArray("empty first line"))
        QCOMPARE(lines.at(lines.indexOf(QStringLiteral("Edit11_Edit11")) + 1), QStringLiteral("$Edit11_folytat"));
}

void TestFormat::codePage()
{
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(QStringLiteral("őŐűŰ€áÁ"));
    model->field(u"PBNumEdit30").setValue(1234567);
    const QByteArray plain = writePlaintext(*model);
    QVERIFY(plain.contains("\r\nEdit1_\xf5\xd5\xfb\xdb\x80\xe1\xc1\r\n"));
    QVERIFY(plain.contains("\r\nPBNumEdit30_1\xa0"
                           "234\xa0"
                           "567\r\n"));
    QVERIFY(!plain.startsWith("\xef\xbb\xbf"));
    // Characters outside the code page are written as "?".
    model->field(u"Edit2").setText(QStringLiteral("a中b"));
    QVERIFY(writePlaintext(*model).contains("\r\nEdit2_a?b\r\n"));

    auto loaded = rules::createReturn(hu);
    applyPlaintext(*loaded, plain);
    QCOMPARE(loaded->field(u"Edit1").text(), QStringLiteral("őŐűŰ€áÁ"));
}

// The plaintext without its last line, the check line: as files written
// before that line was added.
QByteArray withoutCheckLine(QByteArray plain)
{
    plain.chop(2);
    plain.truncate(plain.lastIndexOf("\r\n") + 2);
    return plain;
}

// Lines replaced in the plaintext of a return in its start state, written
// without the check line (so that the reader's other checks are seen).
QByteArray startPlaintextWith(const QStringList &replacements)
{
    auto model = rules::createReturn(hu);
    QByteArray plain = test::withoutCheck(writePlaintext(*model));
    for (const QString &r : replacements) {
        const QString from = r.section(QStringLiteral(" => "), 0, 0);
        const QString to = r.section(QStringLiteral(" => "), 1);
        QStringEncoder encoder("windows-1250");
        const QByteArray f = encoder.encode(QStringLiteral("\r\n") + from + QStringLiteral("\r\n"));
        QStringEncoder encoder2("windows-1250");
        const QByteArray t = encoder2.encode(QStringLiteral("\r\n") + to + QStringLiteral("\r\n"));
        if (!plain.contains(f))
            qFatal("no line %s in the start plaintext", qPrintable(from));
        plain.replace(f, t);
    }
    return plain;
}

void TestFormat::reading_data()
{
    QTest::addColumn<QStringList>("replacements"); // "LINE => NEW LINES"
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("edit") << QStringList{QStringLiteral("Edit11_Edit11 => Edit11_Kovács")} << "Edit11" << QStringLiteral("Kovács");
    QTest::newRow("underscores and dollars survive") << QStringList{"Edit11_Edit11 => Edit11_a_b $5 $6$"} << "Edit11" << "a_b $5 $6$";
    // A value written with line breaks comes back as the field showed it.
    QTest::newRow("continuation lines joined") << QStringList{QStringLiteral("Edit11_Edit11 => Edit11_1234 Kerekvárda,\r\n$Edit11_Fő utca 12.\r\n$Edit11_II. emelet")} << "Edit11" << QStringLiteral("1234 Kerekvárda, Fő utca 12. II. emelet");
    QTest::newRow("continuation of a cell joined") << QStringList{QStringLiteral("AdvStringGrid2_[2,3] => AdvStringGrid2_[2,3]Alfa\r\n$AdvStringGrid2_Beta")} << "AdvStringGrid2[2,3]" << QStringLiteral("Alfa Beta");
    QTest::newRow("a tab stays") << QStringList{"Edit11_Edit11 => Edit11_a\tb"} << "Edit11" << "a\tb";
    QTest::newRow("number text as is, no rule runs") << QStringList{"PBNumEdit30_0 => PBNumEdit30_1000"} << "PBNumEdit30" << "1000";
    QTest::newRow("empty number") << QStringList{"PBNumEdit30_0 => PBNumEdit30_"} << "PBNumEdit30" << "";
    QTest::newRow("radio") << QStringList{"LMDRadioGroup5_-1 => LMDRadioGroup5_2"} << "LMDRadioGroup5" << "2";
    // The overpayment option: no choice today, an earlier file's line as it stands.
    QTest::newRow("overpayment option, none") << QStringList{} << "LMDRadioGroup1" << "-1";
    QTest::newRow("overpayment option of an earlier file") << QStringList{"LMDRadioGroup1_-1 => LMDRadioGroup1_0"} << "LMDRadioGroup1" << "0";
    QTest::newRow("closing reason") << QStringList{"LMDCheckGroup1_[1]n => LMDCheckGroup1_[1]i", "LMDRadioGroup2_-1 => LMDRadioGroup2_1"} << "LMDRadioGroup2" << "1";
    QTest::newRow("check box") << QStringList{"LMDCheckBox1_n => LMDCheckBox1_i"} << "LMDCheckBox1" << "1";
    QTest::newRow("check group") << QStringList{"LMDCheckGroup1_[0]i => LMDCheckGroup1_[0]n", "LMDCheckGroup1_[2]n => LMDCheckGroup1_[2]i"} << "LMDCheckGroup1" << "00100000";
    QTest::newRow("cell") << QStringList{"AdvStringGrid2_[2,3] => AdvStringGrid2_[2,3]a]b,c$d[e"} << "AdvStringGrid2[2,3]" << "a]b,c$d[e";
    QTest::newRow("cell cleared") << QStringList{"AdvStringGrid2_[4,1]0 => AdvStringGrid2_[4,1]"} << "AdvStringGrid2[4,1]" << "";
    QTest::newRow("date") << QStringList{"DateTimePicker1_2008-01-01 => DateTimePicker1_2009-03-04"} << "DateTimePicker1" << "2009-03-04";
    QTest::newRow("date onto the limit") << QStringList{"DateTimePicker2_2009-01-01 => DateTimePicker2_2008-07-01"} << "DateTimePicker2" << "2009-01-01";
    QTest::newRow("a file without dates") << QStringList{"DateTimePicker1_2008-01-01 => ", "DateTimePicker2_2009-01-01 => "} << "DateTimePicker1" << "2008-01-01";
    // clang-format on
}

void TestFormat::reading()
{
    QFETCH(QStringList, replacements);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QByteArray plain = startPlaintextWith(replacements);
    if (QTest::currentDataTag() == QByteArray("a file without dates")) {
        QStringList lines = linesOf(plain);
        lines.removeIf([](const QString &l) { return l.isEmpty() || l.startsWith(QLatin1String("DateTimePicker")); });
        plain = plaintextOf(lines.mid(1));
    }
    auto model = rules::createReturn(hu);
    model->field(u"DateTimePicker1").setDate(QDate(2010, 10, 10));
    applyPlaintext(*model, plain);
    if (what.startsWith(QLatin1String("DateTimePicker")))
        QCOMPARE(model->field(what).date().toString(Qt::ISODate), expected);
    else
        QCOMPARE(probe(*model, what), expected);
}

void TestFormat::damaged_data()
{
    QTest::addColumn<QStringList>("replacements");
    QTest::addColumn<QString>("reason"); // in the second line
    const auto row = [](const char *tag, const QString &replacement, const QString &reason) {
        QTest::newRow(tag) << QStringList{replacement} << reason;
    };
    const QString value = QStringLiteral("hibás értéket tartalmaz");
    row("radio not a number", "LMDRadioGroup6_-1 => LMDRadioGroup6_x", value);
    row("radio with a blank", "LMDRadioGroup6_-1 => LMDRadioGroup6_ 1", value);
    row("radio with a leading zero", "LMDRadioGroup6_-1 => LMDRadioGroup6_01", value);
    row("radio beyond its items", "LMDRadioGroup6_-1 => LMDRadioGroup6_4", value);
    row("radio below none", "LMDRadioGroup6_-1 => LMDRadioGroup6_-2", value);
    row("radio empty", "LMDRadioGroup6_-1 => LMDRadioGroup6_", value);
    row("grid column not a number", "AdvStringGrid2_[1,1] => AdvStringGrid2_[a,1]", value);
    row("grid without comma", "AdvStringGrid2_[1,1] => AdvStringGrid2_[1]", value);
    row("grid brackets reversed", "AdvStringGrid2_[1,1] => AdvStringGrid2_]1,1[", value);
    row("grid cell outside", "AdvStringGrid2_[1,1] => AdvStringGrid2_[1,11]", value);
    row("check group item outside", "LMDCheckGroup1_[7]n => LMDCheckGroup1_[8]n", value);
    row("check group I", "LMDCheckGroup1_[0]i => LMDCheckGroup1_[0]I", value);
    row("check box igen", "LMDCheckBox1_n => LMDCheckBox1_igen", value);
    row("empty edit line", "Edit11_Edit11 => Edit11_", value);
    row("name in another case", "Edit11_Edit11 => eDIT11_x", QStringLiteral("ismeretlen mezőnév"));
    row("unknown name", "Edit11_Edit11 => Nincsilyen_b", QStringLiteral("ismeretlen mezőnév"));
    row("line without a name", "Edit11_Edit11 => szabad szöveg", QStringLiteral("név_érték"));
    row("continuation of another field", "LMDRadioGroup2_-1 => LMDRadioGroup2_-1\r\n$Edit11_x",
        QStringLiteral("folytatása"));
    row("empty line", "Edit11_Edit11 => Edit11_Edit11\r\n", QStringLiteral("név_érték"));
    row("lines out of order", "LMDRadioGroup2_-1 => LMDCheckGroup1_[0]i\r\nLMDRadioGroup2_-1",
        QStringLiteral("sorrendjében"));
    row("a line twice", "LMDCheckBox1_n => LMDCheckBox1_n\r\nLMDCheckBox1_n", QStringLiteral("sorrendjében"));
    row("malformed date", "DateTimePicker1_2008-01-01 => DateTimePicker1_2008.01.01.", QStringLiteral("hibás dátum"));
    row("date without zeros", "DateTimePicker1_2008-01-01 => DateTimePicker1_2008-1-1", QStringLiteral("hibás dátum"));
    row("one date missing", "DateTimePicker1_2008-01-01 => ", QString());
    row("a check box line missing", "LMDCheckBox1_n => ", QStringLiteral("LMDCheckBox1"));
    row("a grid cell missing", "AdvStringGrid1_[1,1] => ", QStringLiteral("hiányoznak"));
    row("no CR LF at the end", "", QStringLiteral("vége hiányzik"));
    row("lone line ends", "LMDCheckBox1_n => LMDCheckBox1_n\nEdit99_x\rEdit98_y", QStringLiteral("sorvégjel"));
    // What one changed cipher block leaves: bytes no writer gives.
    row("control character in a text", QStringLiteral("Edit11_Edit11 => Edit11_aŽŽŽ\x01z"),
        QStringLiteral("vezérlőkarakter"));
    row("letters in an amount", QStringLiteral("PBNumEdit30_0 => PBNumEdit30_125 000 0ťŽŽŽ"),
        QStringLiteral("(PBNumEdit30) olvashatatlan: nem összeg"));
    row("letters in a continued amount", QStringLiteral("PBNumEdit30_0 => PBNumEdit30_1\r\n$PBNumEdit30_ŽŽŽ"),
        QStringLiteral("nem összeg"));
    row("a check line before the end", QStringLiteral("Edit11_Edit11 => Ellenorzes_") + QString(64, u'0'),
        QStringLiteral("ismeretlen mezőnév"));
}

// Any line the writer could not have written refuses the whole file:
// nothing changes, and the error says what was wrong.
void TestFormat::damaged()
{
    QFETCH(QStringList, replacements);
    QFETCH(QString, reason);
    QByteArray plain;
    if (replacements.first().isEmpty()) {
        plain = startPlaintextWith({});
        plain.chop(2);
    } else {
        plain = startPlaintextWith(replacements);
        // A removed line leaves an empty one: take it out.
        plain.replace("\r\n\r\n", "\r\n");
        if (QTest::currentDataTag() == QByteArray("empty line"))
            plain = startPlaintextWith(replacements);
    }
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(QStringLiteral("megmarad"));
    model->field(u"LMDRadioGroup5").choose(3);
    const QStringList before = test::fieldValues(*model);
    const bool enabled = model->field(u"PBNumEdit30").isEnabled();
    const QString error = errorOf([&] { applyPlaintext(*model, plain); });
    QVERIFY2(error.startsWith(QStringLiteral("A mentett kitöltés sérült, nem tölthető be.\n")), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("ŽŽŽ")), qPrintable(error)); // no byte of a damaged line is shown
    QCOMPARE(test::fieldValues(*model), before);
    QCOMPARE(model->field(u"PBNumEdit30").isEnabled(), enabled);
}

// The last line of every plaintext carries the SHA-256 of all before it; a
// changed byte anywhere, the check line included, refuses the file.
void TestFormat::checkLine()
{
    ReturnModel source(hu);
    test::fillEveryField(source);
    const QByteArray plain = writePlaintext(source);
    const QByteArray body = withoutCheckLine(plain);
    QCOMPARE(plain.mid(body.size()),
             "Ellenorzes_" + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + "\r\n");
    for (const qsizetype at : {qsizetype(20), body.size() / 2, body.size() - 3, plain.size() - 5}) {
        QByteArray changed = plain;
        changed[at] = changed[at] == '1' ? '2' : '1';
        ReturnModel target(hu);
        const QStringList before = test::fieldValues(target);
        const QString error = errorOf([&] { applyPlaintext(target, changed); });
        QVERIFY2(error.contains(QStringLiteral("ellenőrző összeg")), qPrintable(error));
        QCOMPARE(test::fieldValues(target), before);
    }
    // A damaged block that turns the line end before the check line into
    // printable bytes merges the check line into the last cell's text: the
    // line after the marker says a check line must end the file, so the
    // file does not pass for one written before check lines.
    QByteArray merged = plain;
    merged.replace(body.size() - 2, 2, "\x8e\x8e");
    ReturnModel target(hu);
    const QStringList before = test::fieldValues(target);
    const QString error = errorOf([&] { applyPlaintext(target, merged); });
    QVERIFY2(error.contains(QStringLiteral("Hiányzik az ellenőrző sor")), qPrintable(error));
    QCOMPARE(test::fieldValues(target), before);
}

// The values go in as a snapshot: no change rule runs while loading, so
// derived rows keep the saved values and the enabled states come from the
// loaded choices, not from a rule.
void TestFormat::snapshotRunsNoRule()
{
    ReturnModel model(hu);
    int runs = 0;
    for (const auto &f : model.fields())
        if (!f->handlerName().isEmpty())
            model.registerHandler(f->handlerName(), [&](Field &) { ++runs; });
    ReturnModel source(hu);
    test::fillEveryField(source);
    applyPlaintext(model, writePlaintext(source));
    QCOMPARE(runs, 0);
    QCOMPARE(test::fieldValues(model), test::fieldValues(source));

    auto withRules = rules::createReturn(hu);
    applyPlaintext(*withRules,
                   startPlaintextWith({QStringLiteral("PBNumEdit30_0 => PBNumEdit30_") + nb("1 000 000"),
                                       "LMDRadioGroup5_-1 => LMDRadioGroup5_3"}));
    QCOMPARE(withRules->field(u"PBNumEdit29").text(), QStringLiteral("0")); // as saved
    QVERIFY(withRules->field(u"PBNumEdit30").isEnabled());                  // method 3
}

void TestFormat::roundTripEveryField()
{
    ReturnModel source(hu), target(hu);
    target.field(u"Edit2").setText(QStringLiteral("typed before loading"));
    test::fillEveryField(source);
    const QStringList targetBefore = test::fieldValues(target);
    applyPlaintext(target, writePlaintext(source));

    const QStringList saved = test::fieldValues(source);
    const QStringList loaded = test::fieldValues(target);
    QCOMPARE(loaded.size(), saved.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        {
            QCOMPARE(loaded[i], saved[i]);
        }
    }
    // Nothing typed before the load stays.
    QCOMPARE(target.field(u"Edit2").text(), source.field(u"Edit2").text());
    QVERIFY(targetBefore != loaded);
}

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
