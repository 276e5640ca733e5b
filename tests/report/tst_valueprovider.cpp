// The report's value provider: every variable of the catalogue, the amount,
// grid amount and date texts, the choice texts, and names that get no value.
#include "model/error.h"
#include "report/templates/pagetemplate.h"
#include "report/templates/variables.h"
#include "report/valueprovider.h"
#include "reportfixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vkt;
using namespace vkt::report;

namespace {
const QString nbsp(QChar(0x00A0));
// The group separators of an amount are U+00A0; the blank before "Ft." is not.
QString hu(QString s) { return s.replace(QRegularExpression(QStringLiteral("(?<=\\d) (?=\\d)")), nbsp); }
} // namespace

// init gives every test function and data row a fresh bare return in m.
class TestValueProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<ReturnModel> m;

    // The fixed clock is passed in, so date variables do not depend on the day the test runs.
    // Unknown names give nullopt. A field that does not read throws Error.
    std::optional<QString> get(const QString &name, const QString &identifier = QString())
    {
        return valueOf(*m, name, identifier, test::fixedNow());
    }
    // A missing value prints a warning and the marker "<no value>". A missing name therefore fails
    // the comparison visibly instead of comparing equal to an empty text.
    QString value(const QString &name)
    {
        const auto v = get(name);
        if (!v)
            qWarning("no value for %s", qPrintable(name));
        return v.value_or(QStringLiteral("<no value>"));
    }

private slots:
    void init() { m = test::bareReturn(); }

    // Expected texts are written with plain spaces; hu turns the spaces between digits into
    // U+00A0. Halves round away from zero (2.5 → 3, −2.5 → −3), and −0.4 prints "0", not "-0". The
    // nearest double to 123456789012345678 is 123456789012345680, and those are the digits
    // printed.
    void amountText_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("bare");
        // clang-format off
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("small") << 7.0 << "7";
        QTest::newRow("thousand") << 1000.0 << "1 000";
        QTest::newRow("millions") << 1234567.0 << "1 234 567";
        QTest::newRow("negative") << -1500.0 << "-1 500";
        QTest::newRow("half up") << 2.5 << "3";
        QTest::newRow("half away from zero") << -2.5 << "-3";
        QTest::newRow("even half up too") << 0.5 << "1";
        QTest::newRow("below half") << 0.4 << "0";
        QTest::newRow("negative below half") << -0.4 << "0";
        QTest::newRow("rounding carries a group") << 999999.5 << "1 000 000";
        QTest::newRow("fraction") << 1234.49 << "1 234";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123 456 789 012 345";
        QTest::newRow("eighteen digits") << 123456789012345678.0 << "123 456 789 012 345 680";
        // clang-format on
    }
    // Three checks per row: the bare text with Hungarian settings, the same text followed by "
    // Ft.", and the group separator taken from the settings ("1 234 567" → "1.234.567" with '.').
    void amountText()
    {
        QFETCH(double, x);
        QFETCH(QString, bare);
        const RegionalSettings hungarian = RegionalSettings::hungarian();
        QCOMPARE(bareAmountText(x, hungarian), hu(bare));
        QCOMPARE(vkt::report::amountText(x, hungarian), hu(bare) + QStringLiteral(" Ft."));
        RegionalSettings dotted = hungarian;
        dotted.thousandsSeparator = QLatin1Char('.');
        QCOMPARE(bareAmountText(x, dotted), QString(bare).replace(QLatin1Char(' '), QLatin1Char('.')));
    }

    // The amount cells of sheets "G" and "H" print as amounts; a cell that
    // does not read names its sheet, its row and its text. The readings
    // themselves are numeric::readTableAmount's.
    void tableAmount_data()
    {
        // Each row sets one amount cell of a grid by column and row and reads the variable for it.
        // The last column holds the expected print or the expected error message.
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text"); // the printed text, or the message of the failure
        // clang-format off
        QTest::newRow("G plain") << "h1d" << "AdvStringGrid2" << 4 << 1 << "1000" << "1 000 Ft.";
        QTest::newRow("G decimal comma") << "h2d" << "AdvStringGrid2" << 4 << 2 << "12,5" << "13 Ft.";
        QTest::newRow("G grouped") << "h10d" << "AdvStringGrid2" << 4 << 10 << "1 000 000" << "1 000 000 Ft.";
        QTest::newRow("H grouped with no-break space") << "g5c" << "AdvStringGrid1" << 3 << 5 << QStringLiteral("-2\u00A0500") << "-2 500 Ft.";
        // A failure message names the sheet letter, the row number and the cell text in quotes.
        QTest::newRow("G trailing word") << "h3d" << "AdvStringGrid2" << 4 << 3 << "1 000 x" << "\"G\" lap, 3. sor: '1 000 x' nem összeg";
        QTest::newRow("G empty") << "h10d" << "AdvStringGrid2" << 4 << 10 << "" << "\"G\" lap, 10. sor: '' nem összeg";
        QTest::newRow("H misgrouped") << "g1c" << "AdvStringGrid1" << 3 << 1 << "10 00" << "\"H\" lap, 1. sor: '10 00' nem összeg";
        QTest::newRow("H word") << "g4c" << "AdvStringGrid1" << 3 << 4 << "sok" << "\"H\" lap, 4. sor: 'sok' nem összeg";
        // clang-format on
    }
    // Whether a row should read is decided by the expected text ending in " Ft.". On success the
    // value must match and the row must be one that reads. On Error the row must be a failing one,
    // and the message must match exactly, without hu.
    void tableAmount()
    {
        QFETCH(QString, variable);
        QFETCH(QString, grid);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, cell);
        QFETCH(QString, text);
        m->field(grid).setCell(column, row, cell);
        const bool reads = text.endsWith(QStringLiteral(" Ft."));
        try {
            QCOMPARE(value(variable), hu(text));
            QVERIFY(reads);
        } catch (const Error &e) {
            QVERIFY2(!reads, qPrintable(e.message()));
            QCOMPARE(e.message(), text);
        }
        // Reading a cell must not write a normalised text back into the grid.
        QCOMPARE(m->field(grid).cell(column, row), cell); // nothing changed
    }

    // Every amount variable reads its own field: all fields get distinct
    // numbers first, so that a variable reading a wrong field shows.
    void amountVariables()
    {
        // clang-format off
        const char *const table[][2] = {
            /* a1: row911OnPaper */  {"a2", "PBNumEdit30"},   {"a3", "PBNumEdit31"},   {"a4", "PBNumEdit32"},
            {"a5", "PBNumEdit33"},   {"a6", "PBNumEdit34"},   {"m911", "PBNumEdit1"},  {"m912", "PBNumEdit2"},
            {"m913", "PBNumEdit3"},  {"m9131", "PBNumEdit4"}, {"m914", "PBNumEdit5"},  {"m915", "PBNumEdit6"},
            {"m916", "PBNumEdit7"},  {"m917", "PBNumEdit8"},  {"m918", "PBNumEdit12"}, {"m919", "PBNumEdit9"},
            {"m920", "PBNumEdit10"}, {"m921", "PBNumEdit11"}, {"m922", "PBNumEdit14"}, {"m923", "PBNumEdit15"},
            {"m924", "PBNumEdit16"}, {"m925", "PBNumEdit17"}, {"m926", "PBNumEdit18"}, {"m927", "PBNumEdit19"},
            {"m928", "PBNumEdit20"}, {"m929", "PBNumEdit21"}, {"m1000", "PBNumEdit28"},
            {"m12c1", "PBNumEdit72"}, {"m12c2", "PBNumEdit73"}, {"m12c3", "PBNumEdit22"},
            {"b1", "PBNumEdit35"},   {"b2", "PBNumEdit36"},   {"b3", "PBNumEdit37"},   {"b4", "PBNumEdit38"},
            {"b5", "PBNumEdit39"},   {"b6", "PBNumEdit41"},   {"b7", "PBNumEdit40"},   {"b8", "PBNumEdit42"},
            {"c1", "PBNumEdit43"},   {"c2", "PBNumEdit44"},   {"c3", "PBNumEdit45"},   {"c4", "PBNumEdit47"},
            {"c5", "PBNumEdit48"},   {"c6", "PBNumEdit49"},   {"c7", "PBNumEdit46"},   {"c8", "PBNumEdit50"},
            {"d1", "PBNumEdit51"},   {"d2", "PBNumEdit52"},   {"d3", "PBNumEdit53"},   {"d4", "PBNumEdit54"},
            {"d5", "PBNumEdit55"},   {"d6", "PBNumEdit56"},
            {"e1", "PBNumEdit57"},   {"e2", "PBNumEdit58"},   {"e3", "PBNumEdit62"},   {"e4", "PBNumEdit59"},
            {"e5", "PBNumEdit61"},   {"e6", "PBNumEdit60"},
            {"h2_1", "PBNumEdit23"}, {"h2_2", "PBNumEdit13"}, {"h2_3", "PBNumEdit24"}, {"h2_4", "PBNumEdit26"},
            {"h2_5", "PBNumEdit25"}, {"h2_6", "PBNumEdit69"}, {"h2_7", "PBNumEdit27"},
            {"f1", "PBNumEdit63"},   {"f2", "PBNumEdit67"},   {"f3", "PBNumEdit65"},   {"f4", "PBNumEdit66"},
            {"f5", "PBNumEdit68"},   {"f6", "PBNumEdit64"},   {"f7", "PBNumEdit70"},   {"f8", "PBNumEdit71"},
        };
        // clang-format on
        int k = 1;
        // Field k gets "1000k,5", for example "1000,5" for the first. Distinct thousands make a
        // variable that reads a wrong field show.
        for (const auto &row : table)
            m->field(QLatin1String(row[1])).setText(QStringLiteral("%1,5").arg(1000 * k++));
        // k starts again at 1 so the second loop expects the numbers in the same order they were
        // set.
        k = 1;
        for (const auto &row : table) {
            // The ",5" rounds up, so the first field prints as 1001.
            const QString expected = bareAmountText(1000 * k++ + 1, m->regional()) + QStringLiteral(" Ft.");
            QCOMPARE(value(QLatin1String(row[0])), expected);
        }
        // A field as the person left it, with separators, and an empty one.
        m->field(u"PBNumEdit30").setText(hu(QStringLiteral("-1 234 567")));
        // A field text grouped with no-break spaces reads back as the same amount.
        QCOMPARE(value(QStringLiteral("a2")), hu(QStringLiteral("-1 234 567 Ft.")));
        m->field(u"PBNumEdit30").setText(QString());
        // An empty amount field prints "0 Ft." rather than failing.
        QCOMPARE(value(QStringLiteral("a2")), QStringLiteral("0 Ft."));
    }

    // Row 911 on paper is the net revenue that 915 was computed from, with
    // every rule installed and the return typed as a person types it. Steps:
    // "NAME=TEXT" typed, "NAME#ITEM" chosen.
    void row911OnPaper_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<QString>("row915");
        // Every row first chooses item 3 of LMDRadioGroup5. The simplified-method rows choose
        // again further on.
        const QString no = QStringLiteral("LMDRadioGroup5#3");
        // clang-format off
        QTest::newRow("main rows") << QStringList{no, "PBNumEdit30=1000000", "PBNumEdit31=100000"} << "900 000" << "900 000";
        QTest::newRow("sheet A, a bank") << QStringList{no, "PBNumEdit36=3000000000"} << "3 000 000 000" << "3 000 000 000";
        // a1 keeps the 2 000 000 of sheet "B", while 915 is that amount less the 500 000 typed in
        // PBNumEdit2.
        QTest::newRow("sheet B") << QStringList{no, "PBNumEdit44=2000000", "PBNumEdit2=500000"} << "2 000 000" << "1 500 000";
        QTest::newRow("sheet C") << QStringList{no, "PBNumEdit52=1500000"} << "1 500 000" << "1 500 000";
        QTest::newRow("sheet D") << QStringList{no, "PBNumEdit58=1200000", "PBNumEdit59=200000"} << "1 000 000" << "1 000 000";
        QTest::newRow("typed 911") << QStringList{no, "PBNumEdit1=750000", "PBNumEdit3=50000"} << "750 000" << "700 000";
        QTest::newRow("sheet A plus main rows") << QStringList{no, "PBNumEdit36=3000000000", "PBNumEdit30=48350000", "PBNumEdit31=350000"} << "3 000 000 000" << "3 000 000 000";
        QTest::newRow("main rows plus sheet A") << QStringList{no, "PBNumEdit30=48350000", "PBNumEdit36=3000000000", "PBNumEdit2=1000000"} << "3 000 000 000" << "2 999 000 000";
        // The revenue of 1 500 000 is below the 2 000 000 deduction: a1 prints the revenue, and
        // 915 prints 0, not a negative amount.
        QTest::newRow("revenue not above the deductions: the revenue stands") << QStringList{no, "PBNumEdit2=2000000", "PBNumEdit30=1500000"} << "1 500 000" << "0";
        QTest::newRow("revenue equal to the deductions") << QStringList{no, "PBNumEdit5=300000", "PBNumEdit52=300000"} << "300 000" << "0";
        QTest::newRow("nothing") << QStringList{no} << "0" << "0";
        // One row for each method index 0 to 2, each putting 3 600 000 into a different input. A
        // null row915 sends the test into its other branch.
        for (const auto &[method, input] : {std::pair{0, "PBNumEdit23"}, {1, "PBNumEdit26"}, {2, "PBNumEdit69"}})
            QTest::addRow("simplified method %d", method)
                << QStringList{no,
                               "PBNumEdit30=48350000",
                               "PBNumEdit31=350000",
                               "PBNumEdit32=1",
                               "PBNumEdit33=2",
                               "PBNumEdit34=3",
                               "PBNumEdit36=5000000",
                               QStringLiteral("LMDRadioGroup5#%1").arg(method),
                               QLatin1String(input) + "=3600000"}
                << "0" << QString(); // 915 from sheet "E"
        // clang-format on
    }
    // Uses newReturn instead of the bare return. Steps run in order: a typed step calls setText
    // and then leave() on that field, and a chosen step calls choose() rather than setItemIndex.
    void row911OnPaper()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, a1);
        QFETCH(QString, row915);
        m = test::newReturn();
        for (const QString &step : steps) {
            if (step.contains(QLatin1Char('#'))) {
                // "LMDRadioGroup5#3" splits into the field name and the item index 3.
                m->field(step.section(QLatin1Char('#'), 0, 0)).choose(step.section(QLatin1Char('#'), 1).toInt());
                continue;
            }
            Field &f = m->field(step.section(QLatin1Char('='), 0, 0));
            f.setText(step.section(QLatin1Char('='), 1));
            f.leave();
        }
        QCOMPARE(value(QStringLiteral("a1")), hu(a1) + QStringLiteral(" Ft."));
        // isNull tells the simplified rows, whose row915 is QString(), from rows that expect "0".
        if (!row915.isNull()) {
            QCOMPARE(value(QStringLiteral("m915")), hu(row915) + QStringLiteral(" Ft."));
            return;
        }
        // A simplified method takes rows 9111-9115 and 911-914 out: their kept
        // values print 0, the base of sheet "E" is 915.
        for (const char *name : {"a2", "a3", "a4", "a5", "a6", "m911", "m912", "m913", "m9131", "m914"})
            QCOMPARE(value(QLatin1String(name)), QStringLiteral("0 Ft."));
        QVERIFY(value(QStringLiteral("m915")) != QStringLiteral("0 Ft."));
        // The window keeps the typed amount, grouped with no-break spaces, though the print shows
        // 0.
        QCOMPARE(m->field(u"PBNumEdit30").text(), hu(QStringLiteral("48 350 000"))); // kept in the window
    }

    // "12a" does not read, so get throws Error with the message for that text. The field keeps the
    // text as typed.
    void numberThatDoesNotRead()
    {
        m->field(u"PBNumEdit30").setText(QStringLiteral("12a"));
        try {
            get(QStringLiteral("a2"));
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("'12a' is not a valid floating point value"));
        }
        QCOMPARE(m->field(u"PBNumEdit30").text(), QStringLiteral("12a")); // nothing changed
    }

    // Variables m1 to m9 read Edit1 to Edit9 in order. The text prints verbatim: leading and
    // trailing blanks stay, and "[m2]" inside a value is not read as a slot.
    void textVariables()
    {
        const char *const edits[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(value(QStringLiteral("m%1").arg(i + 1)), QString()); // empty fields print nothing
        for (int i = 0; i < 9; ++i)
            m->field(QLatin1String(edits[i])).setText(QStringLiteral("  %1 [m2] ő ").arg(i + 1));
        for (int i = 0; i < 9; ++i)
            QCOMPARE(value(QStringLiteral("m%1").arg(i + 1)), QStringLiteral("  %1 [m2] ő ").arg(i + 1));
    }

    // Each date variable is compared with the regional formatDate of its picker. m13 and m12a1
    // join two pickers with "-tól " and "-ig". The literal m13 check fixes the Hungarian form
    // "2009.02.03.".
    void dateVariables()
    {
        m->field(u"DateTimePicker1").setDate(QDate(2001, 4, 17));
        m->field(u"DateTimePicker2").setDate(QDate(2009, 2, 3));
        m->field(u"DateTimePicker3").setDate(QDate(2009, 11, 30));
        m->field(u"DateTimePicker4").setDate(QDate(2010, 7, 1));
        m->field(u"DateTimePicker5").setDate(QDate(2011, 6, 30));
        m->field(u"DateTimePicker6").setDate(QDate(2010, 3, 16));
        m->field(u"DateTimePicker7").setDate(QDate(2010, 9, 15));
        m->field(u"DateTimePicker8").setDate(QDate(2011, 3, 15));
        const auto expect = [&](const char *name, const QDate &d) {
            QCOMPARE(value(QLatin1String(name)), m->regional().formatDate(d));
        };
        expect("m10", m->field(u"DateTimePicker1").date());
        QCOMPARE(value(QStringLiteral("m13")),
                 m->regional().formatDate(m->field(u"DateTimePicker2").date()) + QStringLiteral("-tól ")
                     + m->regional().formatDate(m->field(u"DateTimePicker3").date()) + QStringLiteral("-ig"));
        QCOMPARE(value(QStringLiteral("m13")), QStringLiteral("2009.02.03.-tól 2009.11.30.-ig"));
        QCOMPARE(value(QStringLiteral("m12a1")),
                 m->regional().formatDate(m->field(u"DateTimePicker4").date()) + QStringLiteral("-tól ")
                     + m->regional().formatDate(m->field(u"DateTimePicker5").date()) + QStringLiteral("-ig"));
        expect("m12b1", m->field(u"DateTimePicker6").date());
        expect("m12b2", m->field(u"DateTimePicker7").date());
        expect("m12b3", m->field(u"DateTimePicker8").date());
        // The print date comes from the clock passed in.
        QCOMPARE(value(QStringLiteral("datum")), QStringLiteral("2010.03.01."));
        QCOMPARE(value(QStringLiteral("m901")), QStringLiteral("2010.03.01."));
        // With another clock the print date follows it; the time of day does not show.
        const auto later =
            valueOf(*m, QStringLiteral("datum"), QString(), QDateTime(QDate(2011, 12, 31), QTime(23, 59)));
        QCOMPARE(later.value(), QStringLiteral("2011.12.31."));
        // Another short date format.
        RegionalSettings us = RegionalSettings::hungarian();
        us.shortDateFormat = QStringLiteral("M/d/yyyy");
        ReturnModel other(us);
        QCOMPARE(valueOf(other, QStringLiteral("m901"), QString(), test::fixedNow()).value(),
                 QStringLiteral("3/1/2010"));
    }

    void identifier()
    {
        // Without an identifier, azon still has a value: the empty text, not nullopt. A given
        // identifier prints unchanged.
        QCOMPARE(get(QStringLiteral("azon")).value(), QString()); // before any print: empty
        QCOMPARE(get(QStringLiteral("azon"), QStringLiteral("123456C4")).value(), QStringLiteral("123456C4"));
    }

    // m11 joins the texts of the ticked items, each followed by ", ", the last one too. No tick
    // gives an empty text.
    void declarationTypes_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("none: empty") << QList<int>{} << "";
        QTest::newRow("annual") << QList<int>{0} << "Éves bevallás, ";
        QTest::newRow("annual and closing") << QList<int>{0, 1} << "Éves bevallás, Záró bevallás, ";
        // Items 4 and 2 ticked print item 2 first: the order follows the items, not the ticking.
        QTest::newRow("item order, not tick order") << QList<int>{4, 2} << "Előtársasági bevallás, Év közben kezdő adózó bevallása, ";
        QTest::newRow("3") << QList<int>{3} << "Naptári évtől eltérő üzleti évet választó adózó bevallása, ";
        QTest::newRow("5") << QList<int>{5} << "Naptári évtől eltérő üzleti évet választó adózó áttérésének évéről készült évközi bevallása, ";
        QTest::newRow("6") << QList<int>{6} << "A személyi jövedelemadóról szóló törvény szerint mezőgazdasági őstermelő bevallása, ";
        QTest::newRow("7") << QList<int>{7} << "A Htv. 37.§.(2) b. pontja alapján állandó jellegű iparűzési tevékenységgé váló " "tevékenység után benyújtott bevallás, ";
        // clang-format on
    }
    void declarationTypes()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, text);
        // Every item is unticked first, so only the row's items count, whatever the bare return
        // has ticked.
        Field &group = m->field(u"LMDCheckGroup1");
        for (int i = 0; i < group.itemCount(); ++i)
            group.setChecked(i, false);
        for (int i : ticked)
            group.setChecked(i, true);
        // Compared as an optional, so a missing value fails as well as a wrong text.
        QCOMPARE(get(QStringLiteral("m11")), std::optional<QString>(text));
    }

    void choiceTexts_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const QString r2 = QStringLiteral("LMDRadioGroup2");
        // clang-format off
        QTest::newRow("m12 none") << "m12" << r2 << -1 << "-";
        QTest::newRow("m12 0") << "m12" << r2 << 0 << "Felszámolás";
        QTest::newRow("m12 1") << "m12" << r2 << 1 << "Végelszámolás";
        QTest::newRow("m12 2") << "m12" << r2 << 2 << "Átalakulás";
        QTest::newRow("m12 3") << "m12" << r2 << 3 << "A tevékenység saját elhatározásából történő megszüntetése";
        QTest::newRow("m12 4") << "m12" << r2 << 4 << "Hatósági megszüntetés";
        QTest::newRow("m12 5") << "m12" << r2 << 5 << "Előtársaságként működő társaság cégbejegyzés iránti kérelmét elutasították, vagy " "kérelmét a bejegyzés előtt visszavonta";
        QTest::newRow("m12 6") << "m12" << r2 << 6 << "Székhely áthelyezése";
        QTest::newRow("m12 7") << "m12" << r2 << 7 << "Telephely megszüntetése";
        QTest::newRow("m12 8") << "m12" << r2 << 8 << "Egyszerűsített vállalkozói adó alanyiság megszűnése";
        QTest::newRow("m12 9") << "m12" << r2 << 9 << "A települési önkormányzat adórendeletének hatályon kivül helyezése";
        QTest::newRow("m12 10") << "m12" << r2 << 10 << "Egyéb";
        const QString r3 = QStringLiteral("LMDRadioGroup3");
        QTest::newRow("m14 0") << "m14" << r3 << 0 << "egyszeres";
        QTest::newRow("m14 1") << "m14" << r3 << 1 << "kettős";
        QTest::newRow("m14 2") << "m14" << r3 << 2 << "bevételi és költségnyilvántartás";
        QTest::newRow("m14 3") << "m14" << r3 << 3 << "bevételi nyilvántartás";
        QTest::newRow("m14 none") << "m14" << r3 << -1 << "";
        const QString r4 = QStringLiteral("LMDRadioGroup4");
        QTest::newRow("m15 0") << "m15" << r4 << 0 << "személyi jellegű ráfordítással arányos";
        QTest::newRow("m15 1") << "m15" << r4 << 1 << "eszközérték arányos";
        QTest::newRow("m15 2") << "m15" << r4 << 2 << "személyi jellegű ráfordítás és eszközérték arányos együtt";
        QTest::newRow("m15 3") << "m15" << r4 << 3 << "Htv. 3. számú melléklet 2.2. pontja szerinti megosztás";
        QTest::newRow("m15 4") << "m15" << r4 << 4 << "nincs megosztás";
        QTest::newRow("m15 none") << "m15" << r4 << -1 << "nincs megosztás";
        // clang-format on
    }
    void choiceTexts()
    {
        QFETCH(QString, variable);
        QFETCH(QString, field);
        QFETCH(int, index);
        QFETCH(QString, text);
        m->field(field).setItemIndex(index);
        // The chosen index, −1 included, must stay as set before the printed text is compared.
        QCOMPARE(m->field(field).itemIndex(), index);
        QCOMPARE(value(variable), text);
    }

    // Sheet "G" (AdvStringGrid2), rows 1 to 10, columns 1 to 4, is read as h<k>, h<k>b, h<k>c and
    // h<k>d. Sheet "H" (AdvStringGrid1), rows 1 to 5, is read as g<k> to g<k>d, with its amount in
    // column 3. Before any edit, text variables print empty and amounts print "0 Ft.".
    void gridVariables()
    {
        Field &g = m->field(u"AdvStringGrid2");
        Field &h = m->field(u"AdvStringGrid1");
        // Start-up: texts empty, amounts "0".
        QCOMPARE(value(QStringLiteral("h1")), QString());
        QCOMPARE(value(QStringLiteral("h10d")), QStringLiteral("0 Ft."));
        QCOMPARE(value(QStringLiteral("g5c")), QStringLiteral("0 Ft."));
        for (int k = 1; k <= 10; ++k) {
            // The trailing blank of "név k " must survive into the print.
            g.setCell(1, k, QStringLiteral("név %1 ").arg(k));
            g.setCell(2, k, QStringLiteral("cím %1").arg(k));
            g.setCell(3, k, QStringLiteral("adószám %1").arg(k));
            g.setCell(4, k, QString::number(k * 1000));
        }
        for (int k = 1; k <= 5; ++k) {
            h.setCell(1, k, QStringLiteral("intézmény %1").arg(k));
            h.setCell(2, k, QStringLiteral("fajta %1").arg(k));
            // "k,5" rounds up, so "1,5" prints as "2 Ft.".
            h.setCell(3, k, QStringLiteral("%1,5").arg(k));
            h.setCell(4, k, QStringLiteral("számla %1").arg(k));
        }
        for (int k = 1; k <= 10; ++k) {
            const QString n = QString::number(k);
            QCOMPARE(value(QLatin1Char('h') + n), QStringLiteral("név %1 ").arg(k));
            QCOMPARE(value(QLatin1Char('h') + n + QLatin1Char('b')), QStringLiteral("cím %1").arg(k));
            QCOMPARE(value(QLatin1Char('h') + n + QLatin1Char('c')), QStringLiteral("adószám %1").arg(k));
            QCOMPARE(value(QLatin1Char('h') + n + QLatin1Char('d')), hu(QStringLiteral("%1 000 Ft.").arg(k)));
        }
        for (int k = 1; k <= 5; ++k) {
            const QString n = QString::number(k);
            QCOMPARE(value(QLatin1Char('g') + n), QStringLiteral("intézmény %1").arg(k));
            QCOMPARE(value(QLatin1Char('g') + n + QLatin1Char('b')), QStringLiteral("fajta %1").arg(k));
            // Single-digit amounts have no group separator, so hu is not needed.
            QCOMPARE(value(QLatin1Char('g') + n + QLatin1Char('c')), QStringLiteral("%1 Ft.").arg(k + 1));
            QCOMPARE(value(QLatin1Char('g') + n + QLatin1Char('d')), QStringLiteral("számla %1").arg(k));
        }
        // An amount cell that was emptied fails; the text cells never do.
        g.setCell(4, 7, QString());
        // A cell set to an empty text fails, unlike the untouched start-up cell that printed "0
        // Ft."; text cells print whatever they hold.
        QVERIFY_THROWS_EXCEPTION(Error, get(QStringLiteral("h7d")));
        QCOMPARE(value(QStringLiteral("h7")), QStringLiteral("név 7 "));
    }

    // The radio item decides which of the four amounts print; all others print "0", without "
    // Ft.". Option 4 shows 444444,5 rounded to 444 445.
    void overpaymentOptions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("values"); // g11 .. g14
        // clang-format off
        QTest::newRow("none") << -1 << QStringList{"0", "0", "0", "0"};
        QTest::newRow("option 1") << 0 << QStringList{"0", "0", "0", "0"};
        QTest::newRow("option 2") << 1 << QStringList{"111 111", "0", "0", "0"};
        QTest::newRow("option 3") << 2 << QStringList{"0", "150 000", "333 333", "0"};
        QTest::newRow("option 4") << 3 << QStringList{"0", "0", "0", "444 445"};
        QTest::newRow("option 5") << 4 << QStringList{"0", "0", "0", "0"};
        // clang-format on
    }
    void overpaymentOptions()
    {
        QFETCH(int, index);
        QFETCH(QStringList, values);
        // Four distinct amounts, so a variable showing the wrong field fails.
        m->field(u"PBNumEdit74").setText(QStringLiteral("111111"));
        m->field(u"PBNumEdit75").setText(QStringLiteral("150000"));
        m->field(u"PBNumEdit76").setText(QStringLiteral("333333"));
        m->field(u"PBNumEdit77").setText(QStringLiteral("444444,5"));
        m->field(u"LMDRadioGroup1").setItemIndex(index);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(value(QStringLiteral("g1%1").arg(i + 1)), hu(values[i]));
    }

    void namesWithoutValue_data()
    {
        QTest::addColumn<QString>("name");
        // Names are matched exactly: the wrong case, added blanks, brackets, the empty name and
        // indices past either end of each family (m0, m16, h11, g6, g15, a7, h2_8, b9) get no
        // value. The empty name gets the row tag "empty".
        for (const char *n : {"M1", "Datum", "AZON", "m 1", "", "m16", "m0", "h11", "h0", "g6", "g15", "a7", "h2_8",
                              "b9", "[m1]", "m1 "})
            QTest::newRow(n[0] ? n : "empty") << QString::fromLatin1(n);
    }
    void namesWithoutValue()
    {
        QFETCH(QString, name);
        // No value means nullopt, not an empty text.
        QCOMPARE(get(name), std::nullopt);
    }

    // The provider answers exactly the names the templates know, and every
    // slot of every page.
    void catalogueMatchesTheTemplates()
    {
        const QStringList mine = providerVariableNames();
        // The set is as large as the list, so no name appears twice.
        QCOMPARE(QSet<QString>(mine.begin(), mine.end()).size(), mine.size());
        const QStringList theirs = vkt::report::reportVariableNames();
        // The provider's names and the template catalogue's names are the same set.
        QCOMPARE(QSet<QString>(mine.begin(), mine.end()), QSet<QString>(theirs.begin(), theirs.end()));
        // Every slot of every loaded page must get a value on a bare return; a slot that throws
        // also fails the test.
        for (const PageTemplate &page : loadPageTemplates())
            for (const QString &slot : page.slotNames())
                QVERIFY2(get(slot).has_value(), qPrintable(page.name + QLatin1Char(' ') + slot));
    }
};

QTEST_MAIN(TestValueProvider)
#include "tst_valueprovider.moc"
