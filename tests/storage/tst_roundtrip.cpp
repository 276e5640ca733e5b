// Save then load gives back the return that was saved: every value, the
// plaintext a save writes, and every enabled and visible state, whatever
// the model held before the load.

#include "filling_fixture.h"

#include "model/codepage.h"
#include "model/error.h"
#include "model/numeric.h"
#include "rules/rules.h"
#include "storage/cipher.h"
#include "storage/filling.h"

#include <QTest>

#include <random>

using namespace vkt;
using namespace vkt::storage;
using vkt::storage::test::errorOf;

namespace {

const RegionalSettings hu = RegionalSettings::hungarian();
const QString password = QStringLiteral("jelszó ŐŰ");
const QString damagedSentence = QStringLiteral("A mentett kitöltés sérült, nem tölthető be.\n");

// Every field's value as the batch tool's dump shows it, grid cells and
// dates included.
QStringList dump(const ReturnModel &model)
{
    QStringList out = test::fieldValues(model);
    for (const auto &f : model.fields())
        if (f->kind() == FieldKind::DateTimePicker)
            out << f->name() + u'=' + f->date().toString(Qt::ISODate);
    return out;
}

// The enabled and visible state of every field and display element, and
// the limits of the date pickers.
QStringList states(const ReturnModel &model, const QStringList &leaveOut = {})
{
    QStringList out;
    for (const auto &f : model.fields()) {
        if (leaveOut.contains(f->name()))
            continue;
        QString line = QStringLiteral("%1 e%2 v%3").arg(f->name()).arg(f->isEnabled()).arg(f->isVisible());
        if (f->kind() == FieldKind::DateTimePicker)
            line += u' ' + f->minDate().toString(Qt::ISODate) + u' ' + f->maxDate().toString(Qt::ISODate);
        out << line;
    }
    for (const auto &e : model.elements())
        if (!leaveOut.contains(e->name()))
            out << QStringLiteral("%1 e%2 v%3").arg(e->name()).arg(e->isEnabled()).arg(e->isVisible());
    return out;
}

// Sheet "E" as the method chosen before "Nem választok…" left it.
const QStringList sheetE = {QStringLiteral("GroupBox1"),   QStringLiteral("GroupBox2"),
                            QStringLiteral("GroupBox3"),   QStringLiteral("PBNumEdit23"),
                            QStringLiteral("PBNumEdit26"), QStringLiteral("PBNumEdit69")};

// A person filling the return at random: choosing, ticking, typing amounts
// (left or not), texts, grid cells and dates, only where a person can act.
// Every amount typed reads as a number.
class Person {
public:
    Person(ReturnModel &model, unsigned seed) : m(model), rng(seed) {}

    // Whether sheet "E" was left by a method chosen before the current
    // "Nem választok…" (its states then differ from those a load gives).
    bool sheetELeftByEarlierMethod() const
    {
        return m.field(u"LMDRadioGroup5").itemIndex() == 3 && choseSimplifiedMethod;
    }

    void fill(int actions)
    {
        for (int i = 0; i < actions; ++i)
            act();
    }

private:
    int below(int n) { return int(rng() % unsigned(n)); }

    Field &anyOf(FieldKind kind)
    {
        std::vector<Field *> fields;
        for (const auto &f : m.fields())
            if (f->kind() == kind)
                fields.push_back(f.get());
        return *fields[size_t(below(int(fields.size())))];
    }

    QString amountText()
    {
        switch (below(8)) {
        case 0:
            return QString();
        case 1:
            return QStringLiteral("-");
        case 2:
            return QStringLiteral("0");
        default:
            break;
        }
        QString digits = QString::number(1 + below(999'999'999) / (1 + below(1000)));
        if (below(3) == 0)
            digits += QStringLiteral(",") + QString::number(below(100));
        if (below(4) == 0)
            digits.prepend(u'-');
        return below(2) ? numeric::displayForm(numeric::read(digits, hu), hu) : digits;
    }

    QString someText()
    {
        static const QStringList texts = {
            QString(),
            QStringLiteral("Kovács_Ödön $ Kft."),
            QStringLiteral("Fő utca 1."),
            QStringLiteral("a]b,c[d"),
            QStringLiteral("$"),
            QStringLiteral("ŐŰőű €"),
            QStringLiteral("  két  szó  "),
            QStringLiteral("1 234,5"),
            QStringLiteral("x_y_z"),
            QStringLiteral("0"),
            QStringLiteral("i"),
            // Pasted: line breaks become blanks, a tab stays.
            singleLine(QStringLiteral("1234 Kerekvárda,\r\nFő utca 12.\nII. emelet\r")),
            singleLine(QStringLiteral("a\tb")),
        };
        return texts[below(int(texts.size()))];
    }

    void act()
    {
        switch (below(9)) {
        case 0: { // choose
            Field &f = anyOf(FieldKind::RadioGroup);
            if (!f.isEditable())
                return;
            const int item = below(f.itemCount());
            if (f.name() == QLatin1String("LMDRadioGroup5") && item < 3 && f.itemIndex() != item)
                choseSimplifiedMethod = true;
            f.choose(item);
            return;
        }
        case 1: { // tick
            Field &f = anyOf(FieldKind::CheckGroup);
            if (f.isEditable())
                f.setChecked(below(f.itemCount()), below(2));
            return;
        }
        case 2: { // check
            Field &f = anyOf(FieldKind::CheckBox);
            if (f.isEditable())
                f.setChecked(bool(below(2)));
            return;
        }
        case 3:
        case 4:
        case 5: { // enter or text in an amount
            Field &f = anyOf(FieldKind::NumEdit);
            if (!f.isEditable())
                return;
            f.setText(amountText());
            if (below(3))
                f.leave();
            return;
        }
        case 6: { // text
            Field &f = anyOf(FieldKind::Edit);
            if (f.isEditable() && !f.isFocusHolder())
                f.setText(someText());
            return;
        }
        case 7: { // cell
            Field &f = anyOf(FieldKind::StringGrid);
            if (f.isEditable())
                f.setCell(1 + below(f.columnCount() - 1), 1 + below(f.rowCount() - 1), someText());
            return;
        }
        default: { // date
            Field &f = anyOf(FieldKind::DateTimePicker);
            if (f.isEditable())
                f.setDate(QDate(2007, 1, 1).addDays(below(10 * 365)));
            return;
        }
        }
    }

    ReturnModel &m;
    std::mt19937 rng;
    bool choseSimplifiedMethod = false;
};

// What a model shows, to be compared after a load.
struct Shown {
    QStringList values;
    QByteArray plaintext;
    QStringList states;
};

Shown shown(const ReturnModel &model, const QStringList &leaveOut = {})
{
    return {dump(model), writePlaintext(model), states(model, leaveOut)};
}

// The first difference between two lists, or nothing.
QString firstDifference(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("'%1' became '%2'").arg(a.value(i), b.value(i));
    return {};
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void generatedFillings();
    void smallestCase();
    void loadLeavesNothingOfAnotherReturn();
    void statesFollowLoadedChoices_data();
    void statesFollowLoadedChoices();
    void datesSurvive();
    void damagedFilesChangeNothing_data();
    void damagedFilesChangeNothing();
    void oneChangedCharacterPerBlock();
    void everyCharacterChangedTwoWays();
    void olderFileLoads();
    void fileWithCheckLineLoads();
};

// For any filling a person reaches, save then load gives the same values,
// plaintext and states: in the same model, in a new one, and in one that
// holds another return. Sheet "E" after "Nem választok…" chosen after
// another method is the one case whose states may differ: a load gives its
// start states.
void TestRoundTrip::generatedFillings()
{
    const QStringList startStates = states(*rules::createReturn(hu));
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        auto model = rules::createReturn(hu);
        Person person(*model, seed);
        try {
            person.fill(1 + int(seed % 60));
        } catch (const Error &e) {
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(e.message())));
        }
        const bool exception = person.sheetELeftByEarlierMethod();
        const QStringList leaveOut = exception ? sheetE : QStringList();
        const Shown saved = shown(*model, leaveOut);
        const QByteArray file = fillingText(*model, password);

        auto fresh = rules::createReturn(hu);
        auto other = rules::createReturn(hu);
        Person(*other, seed + 100000).fill(30);
        for (ReturnModel *target : {fresh.get(), other.get(), model.get()}) {
            QCOMPARE(applyFillingText(*target, password, file), LoadResult::Applied);
            const Shown loaded = shown(*target, leaveOut);
            const QString where = QStringLiteral("seed %1: ").arg(seed);
            QVERIFY2(loaded.values == saved.values, qPrintable(where + firstDifference(saved.values, loaded.values)));
            QVERIFY2(loaded.plaintext == saved.plaintext, qPrintable(where + QStringLiteral("plaintext")));
            QVERIFY2(loaded.states == saved.states, qPrintable(where + firstDifference(saved.states, loaded.states)));
            if (exception) {
                // Sheet "E" in its start states.
                const QStringList startOfE = [&] {
                    QStringList out;
                    for (const QString &line : startStates)
                        if (sheetE.contains(line.section(u' ', 0, 0)))
                            out << line;
                    return out;
                }();
                QStringList loadedE;
                for (const QString &line : states(*target))
                    if (sheetE.contains(line.section(u' ', 0, 0)))
                        loadedE << line;
                QCOMPARE(loadedE, startOfE);
            }
        }
    }
}

// Rows 911 and 915 were recomputed from the file's order before: the saved
// 911 of sheet "D" came back as 0.
void TestRoundTrip::smallestCase()
{
    auto model = rules::createReturn(hu);
    QVERIFY(model->field(u"LMDRadioGroup5").choose(3));
    for (auto [name, text] : {std::pair{u"PBNumEdit58", u"338621"}, std::pair{u"PBNumEdit3", u"471966"}}) {
        Field &f = model->field(name);
        QVERIFY(f.isEditable());
        f.setText(QString::fromUtf16(text));
        f.leave();
    }
    const QString row911 = model->field(u"PBNumEdit1").text();
    QCOMPARE(row911, numeric::displayForm(338621, hu));
    const QByteArray file = fillingText(*model, password);
    auto fresh = rules::createReturn(hu);
    QCOMPARE(applyFillingText(*fresh, password, file), LoadResult::Applied);
    QCOMPARE(fresh->field(u"PBNumEdit1").text(), row911);
    QCOMPARE(dump(*fresh), dump(*model));
    QCOMPARE(states(*fresh), states(*model));
}

void TestRoundTrip::loadLeavesNothingOfAnotherReturn()
{
    auto saved = rules::createReturn(hu);
    saved->field(u"Edit1").setText(QStringLiteral("Mentett Kft."));
    const QByteArray file = fillingText(*saved, password);

    auto model = rules::createReturn(hu);
    Person(*model, 7).fill(80);
    model->field(u"Edit2").setText(QStringLiteral("másik bevallás"));
    model->field(u"PBNumEdit7").setValue(1000);
    model->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("másik cella"));
    QCOMPARE(applyFillingText(*model, password, file), LoadResult::Applied);
    QCOMPARE(dump(*model), dump(*saved));
    QCOMPARE(states(*model), states(*saved));
}

void TestRoundTrip::statesFollowLoadedChoices_data()
{
    QTest::addColumn<QStringList>("saved");    // "NAME INDEX" choices, "NAME [ITEM]" ticks
    QTest::addColumn<QStringList>("before");   // choices of the model loaded into
    QTest::addColumn<QStringList>("expected"); // states after the load
    const QStringList start;
    // clang-format off
    QTest::newRow("method 3 over 0: rows 9111-9114 open, no warning") << QStringList{"LMDRadioGroup5 3"} << QStringList{"LMDRadioGroup5 0"} << QStringList{"PBNumEdit30 e1", "PBNumEdit33 e1", "PBNumEdit2 e1", "egyszvaluzenet v0", "GroupBox1 e1", "PBNumEdit23 e1", "PBNumEdit26 e0"};
    QTest::newRow("method 0 over 3") << QStringList{"LMDRadioGroup5 0"} << QStringList{"LMDRadioGroup5 3"} << QStringList{"PBNumEdit30 e0", "PBNumEdit2 e0", "egyszvaluzenet v1", "GroupBox1 e1", "PBNumEdit23 e1"};
    QTest::newRow("method 1 over 2") << QStringList{"LMDRadioGroup5 1"} << QStringList{"LMDRadioGroup5 2"} << QStringList{"GroupBox1 e0", "GroupBox2 e1", "GroupBox3 e0", "PBNumEdit26 e1", "PBNumEdit69 e0", "egyszvaluzenet v1"};
    QTest::newRow("no method over 1: start states") << start << QStringList{"LMDRadioGroup5 1"} << QStringList{"PBNumEdit2 e1", "PBNumEdit30 e0", "GroupBox1 e1", "GroupBox2 e0", "PBNumEdit23 e1", "PBNumEdit26 e0", "egyszvaluzenet v1"};
    QTest::newRow("method 3 after 1: sheet E in its start states") << QStringList{"LMDRadioGroup5 1", "LMDRadioGroup5 3"} << start << QStringList{"GroupBox1 e1", "GroupBox2 e0", "PBNumEdit23 e1", "PBNumEdit26 e0", "PBNumEdit30 e1"};
    QTest::newRow("apportionment warning shown") << QStringList{"LMDRadioGroup4 1"} << start << QStringList{"LMDRichLabel17 v1"};
    QTest::newRow("apportionment warning hidden") << QStringList{"LMDRadioGroup4 0", "LMDRadioGroup4 4"} << QStringList{"LMDRadioGroup4 0"} << QStringList{"LMDRichLabel17 v0"};
    QTest::newRow("closing return opens the reason, limits of 2009") << QStringList{"LMDCheckGroup1 [1]"} << QStringList{"LMDCheckGroup1 [3]"} << QStringList{"LMDRadioGroup2 e1", "DateTimePicker2 2009-01-01 2009-12-31"};
    QTest::newRow("other business year: no limits, reason closed") << QStringList{"LMDCheckGroup1 [3]"} << QStringList{"LMDCheckGroup1 [1]"} << QStringList{"LMDRadioGroup2 e0", "DateTimePicker2  ", "DateTimePicker3  "};
    // clang-format on
}

void TestRoundTrip::statesFollowLoadedChoices()
{
    QFETCH(QStringList, saved);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);
    const auto make = [](ReturnModel &m, const QStringList &choices) {
        for (const QString &c : choices) {
            const QString name = c.section(u' ', 0, 0), arg = c.section(u' ', 1);
            Field &f = m.field(name);
            if (arg.startsWith(u'['))
                f.setChecked(arg.mid(1, arg.size() - 2).toInt(), true);
            else
                QVERIFY(f.choose(arg.toInt()));
        }
    };
    auto source = rules::createReturn(hu);
    make(*source, saved);
    const QByteArray file = fillingText(*source, password);
    auto target = rules::createReturn(hu);
    make(*target, before);
    QCOMPARE(applyFillingText(*target, password, file), LoadResult::Applied);
    const QStringList all = states(*target);
    for (const QString &want : expected) {
        const QString name = want.section(u' ', 0, 0);
        const auto line =
            std::find_if(all.begin(), all.end(), [&](const QString &l) { return l.section(u' ', 0, 0) == name; });
        QVERIFY2(line != all.end(), qPrintable(name));
        if (want.contains(QLatin1String(" e")) || want.contains(QLatin1String(" v"))) {
            const QString flag = want.section(u' ', 1, 1);
            QVERIFY2(line->split(u' ').contains(flag), qPrintable(*line + QStringLiteral(" wanted ") + want));
        } else {
            QCOMPARE(line->section(u' ', 3), want.section(u' ', 1));
        }
    }
}

void TestRoundTrip::datesSurvive()
{
    auto source = rules::createReturn(hu);
    source->field(u"LMDCheckGroup1").setChecked(3, true); // no period limits
    const QDate periodFrom(2008, 7, 1), paid(2012, 2, 29);
    source->field(u"DateTimePicker2").setDate(periodFrom);
    source->field(u"DateTimePicker7").setDate(paid);
    const QStringList lines = QString::fromLatin1(writePlaintext(*source)).split(QStringLiteral("\r\n"));
    QVERIFY(lines.contains(QStringLiteral("DateTimePicker2_2008-07-01")));
    QVERIFY(lines.contains(QStringLiteral("DateTimePicker7_2012-02-29")));

    auto target = rules::createReturn(hu);
    target->field(u"DateTimePicker2").setDate(QDate(2009, 5, 5));
    QCOMPARE(applyFillingText(*target, password, fillingText(*source, password)), LoadResult::Applied);
    QCOMPARE(target->field(u"DateTimePicker2").date(), periodFrom);
    QCOMPARE(target->field(u"DateTimePicker7").date(), paid);
    QCOMPARE(dump(*target), dump(*source));
}

void TestRoundTrip::damagedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason"); // part of the second line

    auto model = rules::createReturn(hu);
    Person(*model, 42).fill(60);
    // Without the check line, as files written before it: the reader's own
    // checks are seen.
    const QByteArray plaintext = test::withoutCheck(writePlaintext(*model));
    const QByteArray file = fillingText(*model, password);
    RijndaelEnvelope envelope;
    envelope.deriveKey(codepage::encode(password));
    const auto withPlaintext = [&](const QByteArray &text) { return envelope.encrypt(text); };
    const auto replaced = [&](const char *from, const char *to) {
        QByteArray text = plaintext;
        const qsizetype at = text.indexOf(from);
        Q_ASSERT(at > 0);
        return withPlaintext(text.replace(at, qsizetype(qstrlen(from)), to));
    };

    // Cut at whole Base64 groups (the way a part of the return loaded
    // before), at the block ends where a line end stood, and elsewhere.
    // clang-format off
    for (qsizetype cut : {file.size() - 4, file.size() - 24, file.size() / 2 / 4 * 4, qsizetype(24)})
        QTest::addRow("cut at %lld of %lld", qlonglong(cut), qlonglong(file.size())) << file.left(cut) << QString();
    for (qsizetype end = 16; end < plaintext.size(); end += 16)
        if (plaintext[end - 1] == '\r' || plaintext[end - 1] == '\n') {
            QTest::addRow("cut after block ending in a line end, %lld", qlonglong(end))
                << envelope.encrypt(plaintext.left(end)).left((end / 16) * 16 / 3 * 4) << QString();
        }
    QTest::newRow("cut in the middle of a group") << file.left(file.size() - 2) << QString();
    QByteArray changed = file;
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
    QTest::newRow("a changed character") << changed << QString();
    QTest::newRow("no CR LF at the end") << withPlaintext(plaintext.left(plaintext.size() - 2)) << "vége hiányzik";
    QTest::newRow("unknown name") << replaced("LMDCheckBox1_", "LMDCheckBox9_") << "ismeretlen mezőnév";
    QTest::newRow("name in another case") << replaced("LMDCheckBox1_", "lmdcheckbox1_") << "ismeretlen mezőnév";
    QTest::newRow("malformed date") << replaced("DateTimePicker1_2", "DateTimePicker1_x") << "hibás dátum";
    QTest::newRow("impossible date") << replaced("DateTimePicker1_", "DateTimePicker1_2009-02-30\r\nX_") << "hibás dátum";
    QTest::newRow("radio index out of range") << replaced("LMDRadioGroup4_", "LMDRadioGroup4_7\r\nX_") << "hibás érték";
    QTest::newRow("tick other than i or n") << replaced("LMDCheckBox1_", "LMDCheckBox1_I\r\nX_") << "hibás érték";
    QTest::newRow("a line twice") << replaced("LMDCheckBox1_", "LMDCheckBox1_n\r\nLMDCheckBox1_") << "sorrendjében";
    QTest::newRow("a missing line") << replaced("LMDCheckBox1_", "X") << QString();
    QTest::newRow("a line without a name") << replaced("LMDCheckBox1_", "LMDCheckBox1\r\n") << QString();
    // clang-format on
}

// A damaged file is refused whole: the model keeps every value and state.
void TestRoundTrip::damagedFilesChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    auto model = rules::createReturn(hu);
    Person(*model, 5).fill(40);
    const Shown before = shown(*model);
    const QString error = errorOf([&] { applyFillingText(*model, password, file); });
    QVERIFY2(error.startsWith(damagedSentence), qPrintable(error));
    QVERIFY(error.size() > damagedSentence.size());
    QVERIFY2(error.contains(reason), qPrintable(error));
    const Shown after = shown(*model);
    QCOMPARE(after.values, before.values);
    QCOMPARE(after.states, before.states);
}

// One character changed in any cipher block of a saved filling: never a
// silent load. The first block holds the marker, so a change there may
// read as a wrong password; anywhere else the file is refused as damaged.
void TestRoundTrip::oneChangedCharacterPerBlock()
{
    auto model = rules::createReturn(hu);
    Person(*model, 11).fill(60);
    model->field(u"PBNumEdit30").setValue(125000);
    const QByteArray file = fillingText(*model, password);
    const qsizetype blocks = file.size() * 3 / 4 / 16;
    QVERIFY(blocks > 50);
    auto target = rules::createReturn(hu);
    const Shown before = shown(*target);
    int refused = 0, wrongPassword = 0;
    for (qsizetype block = 0; block < blocks; ++block) {
        // The first, a middle and the last character that carry the block.
        for (const qsizetype byte : {16 * block, 16 * block + 7, 16 * block + 15}) {
            const qsizetype at = (8 * byte + 5) / 6; // the first character whose bits start in the byte
            QByteArray changed = file;
            changed[at] = changed[at] == 'Q' ? 'w' : 'Q';
            LoadResult result = LoadResult::Applied;
            const QString error = errorOf([&] { result = applyFillingText(*target, password, changed); });
            const QString where = QStringLiteral("block %1, byte %2: ").arg(block).arg(byte);
            if (error.isEmpty()) {
                const bool firstBlock = 6 * at < 128;
                QVERIFY2(result == LoadResult::WrongPassword && firstBlock,
                         qPrintable(where + QStringLiteral("loaded")));
                ++wrongPassword;
            } else {
                QVERIFY2(error.startsWith(damagedSentence), qPrintable(where + error));
                ++refused;
            }
        }
    }
    QCOMPARE(refused + wrongPassword, int(3 * blocks));
    qInfo("%lld blocks changed three ways: %d refused as damaged, %d as a wrong password, none loaded",
          qlonglong(blocks), refused, wrongPassword);
    const Shown after = shown(*target);
    QCOMPARE(after.values, before.values);
    QCOMPARE(after.states, before.states);
}

// Every character of a saved filling changed in two ways (to the next
// character of the Base64 alphabet and to the one half the alphabet away):
// the file is refused as damaged, read as a wrong password, or loads the
// very return that was saved (a change in the unused bits of the last
// character); it never loads anything else. In particular a changed line end
// before the check line, which merges the check line into the value before
// it, no longer passes for a file written before check lines.
void TestRoundTrip::everyCharacterChangedTwoWays()
{
    auto model = rules::createReturn(hu);
    Person(*model, 11).fill(60);
    model->field(u"PBNumEdit30").setValue(125000);
    const QByteArray file = fillingText(*model, password);
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto target = rules::createReturn(hu);
    const Shown start = shown(*target);
    const Shown saved = [&] {
        auto copy = rules::createReturn(hu);
        applyFillingText(*copy, password, file);
        return shown(*copy);
    }();
    int refused = 0, wrongPassword = 0, same = 0;
    for (qsizetype at = 0; at < file.size(); ++at) {
        const qsizetype index = std::max<qsizetype>(alphabet.indexOf(file[at]), 0); // "=" counts as "A"
        for (const qsizetype step : {1, 32}) {
            QByteArray changed = file;
            changed[at] = alphabet[(index + step) % 64];
            LoadResult result = LoadResult::Applied;
            const QString error = errorOf([&] { result = applyFillingText(*target, password, changed); });
            if (!error.isEmpty()) {
                QVERIFY2(error.startsWith(damagedSentence), qPrintable(error));
                ++refused;
                continue;
            }
            if (result == LoadResult::WrongPassword) {
                ++wrongPassword;
                continue;
            }
            const Shown after = shown(*target);
            QVERIFY2(after.values == saved.values && after.states == saved.states,
                     qPrintable(QStringLiteral("character %1 changed to %2 loaded another return")
                                    .arg(at)
                                    .arg(QLatin1Char(changed[at]))));
            ++same;
            target = rules::createReturn(hu);
        }
    }
    QCOMPARE(refused + wrongPassword + same, int(2 * file.size()));
    qInfo("%lld characters changed two ways: %d refused as damaged, %d as a wrong password, %d loaded the saved "
          "return unchanged, none loaded anything else",
          qlonglong(file.size()), refused, wrongPassword, same);
    const Shown after = shown(*target);
    QCOMPARE(after.values, start.values);
}

// A file written before dates were saved (and before the three declaration
// groups started empty) loads: its dates stay the start dates.
void TestRoundTrip::olderFileLoads()
{
    QFile f(test::sampleData("sample-filling.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    auto model = rules::createReturn(hu);
    model->field(u"DateTimePicker1").setDate(QDate(2009, 9, 9));
    QCOMPARE(applyFillingText(*model, QStringLiteral("Kerekvárda 2009"), f.readAll()), LoadResult::Applied);
    auto start = rules::createReturn(hu);
    for (const auto &field : model->fields())
        if (field->kind() == FieldKind::DateTimePicker)
            QCOMPARE(field->date(), start->field(field->name()).date());
    QCOMPARE(model->field(u"Edit11").text(), QStringLiteral("Kovács_Ödön $ Kft."));
}

// A filling written when the check line stood only at its end (before the
// line that announces it): it loads, and gives the return it was saved from.
void TestRoundTrip::fileWithCheckLineLoads()
{
    auto model = rules::createReturn(hu);
    QCOMPARE(applyFillingText(*model, QStringLiteral("Kerekvárda 2009"),
                              test::readFile(test::sampleData("filling-with-check-line.txt"))),
             LoadResult::Applied);
    QCOMPARE(model->field(u"Edit1").text(), QStringLiteral("Kovács_Ödön $ Kft."));
    QCOMPARE(model->field(u"Edit2").text(), QStringLiteral("1234 Kerekvárda, Fő utca 12."));
    QCOMPARE(model->field(u"LMDRadioGroup5").itemIndex(), 3);
    QCOMPARE(model->field(u"PBNumEdit30").text(), QStringLiteral("1\u00A0000\u00A0000"));
    QCOMPARE(model->field(u"PBNumEdit1").text(), QStringLiteral("900\u00A0000"));
    QCOMPARE(model->field(u"AdvStringGrid2").cell(1, 1), QStringLiteral("Alvállalkozó [1,2] Bt."));
    QCOMPARE(model->field(u"DateTimePicker1").date(), QDate(2009, 3, 15));
}

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
