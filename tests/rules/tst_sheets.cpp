// Sheets "A" to "D" (row 911 carried into the main sheet) and sheet "E"
// (the simplified tax base carried into row 915, 919 following it).
#include "returnfixture.h"

#include <QTest>

using namespace vkt;

// Tests of the sheet rules through the Return fixture, each case starting from a fresh return.
class Sheets : public QObject {
    Q_OBJECT
private slots:
    void sheet911_data();
    void sheet911();
    void sheetE_data();
    void sheetE();
    void sheetEFollowedByTheRowChain();
    void row919FollowsItsCaption_data();
    void row919FollowsItsCaption();
    void sheetsFToHComputeNothing();
};

// No simplified method; each case types its entries and checks the rows.
void Sheets::sheet911_data()
{
    // typed holds NAME=TEXT entries applied in order. expected holds NAME=TEXT pairs compared with
    // the shown texts, which group thousands with spaces.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");

    // Field-to-row maps: powers of ten per row show which rows are added and
    // which subtracted.
    // clang-format off
    QTest::newRow("A: (9111..9116) - 9117") << QStringList{"PBNumEdit36=1", "PBNumEdit37=10", "PBNumEdit38=100", "PBNumEdit39=1000", "PBNumEdit41=10000", "PBNumEdit40=100000", "PBNumEdit42=2000000"} << QStringList{"PBNumEdit35=-1 888 889", "PBNumEdit1=0"};
    // The same rows are typed in another order, with 9116 raised to 3 000 000: 3 011 111 - 2 000
    // 000 = 1 011 111, carried to 911 and 915.
    QTest::newRow("A: 9117 last") << QStringList{"PBNumEdit42=2000000", "PBNumEdit36=1", "PBNumEdit37=10", "PBNumEdit38=100", "PBNumEdit39=1000", "PBNumEdit41=10000", "PBNumEdit40=3000000"} << QStringList{"PBNumEdit35=1 011 111", "PBNumEdit1=1 011 111", "PBNumEdit6=1 011 111"};
    QTest::newRow("A: 9111 = 5 000 000, 9117 = 1 000 000") << QStringList{"PBNumEdit36=5000000", "PBNumEdit42=1000000"} << QStringList{"PBNumEdit35=4 000 000", "PBNumEdit1=4 000 000", "PBNumEdit6=4 000 000", "PBNumEdit9=4 000 000"};
    QTest::newRow("B: (9111..9116) - 9117") << QStringList{"PBNumEdit44=1", "PBNumEdit45=10", "PBNumEdit47=100", "PBNumEdit48=1000", "PBNumEdit49=10000", "PBNumEdit46=3000000", "PBNumEdit50=2000000"} << QStringList{"PBNumEdit43=1 011 111", "PBNumEdit1=1 011 111", "PBNumEdit6=1 011 111"};
    QTest::newRow("C: 9111 + .. + 9115") << QStringList{"PBNumEdit52=1", "PBNumEdit53=10", "PBNumEdit54=100", "PBNumEdit55=1000", "PBNumEdit56=10000"} << QStringList{"PBNumEdit51=11 111", "PBNumEdit1=11 111", "PBNumEdit6=11 111"};
    // PBNumEdit2 holds S, and 915 is 911 less S. A result of 30 000 against S = 30 000 is not
    // carried, while 30 001 is, leaving 915 at 1.
    QTest::newRow("C: result equal to S gives 0") << QStringList{"PBNumEdit2=30000", "PBNumEdit52=10000", "PBNumEdit53=20000"} << QStringList{"PBNumEdit51=30 000", "PBNumEdit1=0", "PBNumEdit6=0"};
    QTest::newRow("C: result one above S") << QStringList{"PBNumEdit2=30000", "PBNumEdit52=10000", "PBNumEdit53=20001"} << QStringList{"PBNumEdit51=30 001", "PBNumEdit1=30 001", "PBNumEdit6=1"};
    // 3 000 000 + 100 000 - (1 + 10 + 100) = 3 099 889.
    QTest::newRow("D: 9111 + 9112 - (9113 + 9114 + 9115)") << QStringList{"PBNumEdit58=3000000", "PBNumEdit62=100000", "PBNumEdit59=1", "PBNumEdit61=10", "PBNumEdit60=100"} << QStringList{"PBNumEdit57=3 099 889", "PBNumEdit1=3 099 889", "PBNumEdit6=3 099 889"};
    QTest::newRow("D: negative result, 911 zero") << QStringList{"PBNumEdit58=1000", "PBNumEdit62=500", "PBNumEdit59=2000"} << QStringList{"PBNumEdit57=-500", "PBNumEdit1=0", "PBNumEdit6=0"};
    // Sheet "D" keeps 911 at 600 000 although sheet "B" gives more, because "D" comes later in the
    // fixed source order.
    QTest::newRow("B after D above S: D stays in 911") << QStringList{"PBNumEdit58=600000", "PBNumEdit44=900000"} << QStringList{"PBNumEdit43=900 000", "PBNumEdit57=600 000", "PBNumEdit1=600 000", "PBNumEdit6=600 000"};
    // Setting the sheet result back to 0 takes 911 back to 0, and row 926 (PBNumEdit18) with it.
    QTest::newRow("sheet result back to 0 clears 911") << QStringList{"PBNumEdit52=500000", "PBNumEdit52=0"} << QStringList{"PBNumEdit51=0", "PBNumEdit1=0", "PBNumEdit6=0", "PBNumEdit18=0"};
    // 922 = 9 000 000 gives 923 = 180 000 (2 %), and 926 the same. Instalment 1 is half of it (90
    // 000), instalment 2 all of it while VI item 1 is 0, and 929 the same 180 000.
    QTest::newRow("sheet 911 through the chain to 926") << QStringList{"PBNumEdit36=10000000", "PBNumEdit14=9000000"} << QStringList{"PBNumEdit1=10 000 000", "PBNumEdit15=180 000", "PBNumEdit18=180 000", "PBNumEdit22=90 000", "PBNumEdit73=180 000", "PBNumEdit21=180 000"};
    // clang-format on
}

void Sheets::sheet911()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    Return r;
    // Method 3 is the one without a simplified sheet, and choose must report success.
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    QVERIFY(r.typeAll(typed));
    QCOMPARE(r.mismatch(expected), QString());
}

void Sheets::sheetE_data()
{
    // Columns: the method index, the sheet "E" field typed into, its text and the expected texts.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("I: 1 000 000") << 0 << "PBNumEdit23" << "1000000" << QStringList{"PBNumEdit13=200 000", "PBNumEdit24=1 200 000", "PBNumEdit6=1 200 000", "PBNumEdit9=1 200 000"};
    QTest::newRow("I: 1 000 003") << 0 << "PBNumEdit23" << "1000003" << QStringList{"PBNumEdit13=200 001", "PBNumEdit24=1 200 004", "PBNumEdit6=1 200 004", "PBNumEdit9=1 200 004"};
    QTest::newRow("I: 1 000 002") << 0 << "PBNumEdit23" << "1000002" << QStringList{"PBNumEdit13=200 000", "PBNumEdit24=1 200 002"};
    QTest::newRow("I: 12,5 (20 % is 2,5: to even)") << 0 << "PBNumEdit23" << "12,5" << QStringList{"PBNumEdit13=2", "PBNumEdit24=14,5"};
    // Method II: PBNumEdit25 is four fifths, so 3 999 999 → 3 199 999,2 → 3 199 999 and 3 → 2,4 →
    // 2.
    QTest::newRow("II: 3 000 000") << 1 << "PBNumEdit26" << "3000000" << QStringList{"PBNumEdit25=2 400 000", "PBNumEdit6=2 400 000", "PBNumEdit9=2 400 000"};
    QTest::newRow("II: 3 999 999") << 1 << "PBNumEdit26" << "3999999" << QStringList{"PBNumEdit25=3 199 999", "PBNumEdit6=3 199 999"};
    QTest::newRow("II: 3") << 1 << "PBNumEdit26" << "3" << QStringList{"PBNumEdit25=2"};
    // Method III: PBNumEdit27 is half, with halves going to even: 12 345 → 6 172,5 → 6 172, 12 347
    // → 6 174, 1 → 0, 3 → 2 and -3 → -2. A negative result still reaches 915.
    QTest::newRow("III: 12 345") << 2 << "PBNumEdit69" << "12345" << QStringList{"PBNumEdit27=6 172", "PBNumEdit6=6 172", "PBNumEdit9=6 172"};
    QTest::newRow("III: 12 347") << 2 << "PBNumEdit69" << "12347" << QStringList{"PBNumEdit27=6 174"};
    QTest::newRow("III: 1") << 2 << "PBNumEdit69" << "1" << QStringList{"PBNumEdit27=0"};
    QTest::newRow("III: 3") << 2 << "PBNumEdit69" << "3" << QStringList{"PBNumEdit27=2"};
    QTest::newRow("III: -3") << 2 << "PBNumEdit69" << "-3" << QStringList{"PBNumEdit27=-2", "PBNumEdit6=-2"};
    // clang-format on
}

void Sheets::sheetE()
{
    QFETCH(int, method);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    // Choosing 3 first makes this a change even for method 0, which start-up shows without running
    // its rule.
    QVERIFY(r["LMDRadioGroup5"].choose(method));
    // type takes the field name as a C string.
    QVERIFY(r.type(input.toLatin1().constData(), typed));
    QCOMPARE(r.mismatch(expected), QString());
}

// Sheet "E" writes 915 and runs the row chain: 919 follows its caption
// [(915-916-917)+918] at once, not only at the next change of another row.
void Sheets::sheetEFollowedByTheRowChain()
{
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    QVERIFY(r["LMDRadioGroup5"].choose(0));
    QVERIFY(r.type("PBNumEdit7", "100000"));
    QVERIFY(r.type("PBNumEdit14", "1000000"));
    // The log records only changes made from here on, so the earlier entries of 916 and 922 are
    // not in it.
    ChangeLog log(r.model());
    QVERIFY(r.type("PBNumEdit23", "500000"));
    // Order: the raw typed text, then 20 % = 100 000, the sum 600 000, 915 = 600 000 and 919 = 600
    // 000 - 100 000 (916). Last comes the typed text regrouped on leaving. 923 is not rewritten,
    // since 922 did not change.
    QCOMPARE(log.entries,
             (QStringList{"PBNumEdit23 e1 500000", "PBNumEdit13 e0 100 000", "PBNumEdit24 e0 600 000",
                          "PBNumEdit6 e0 600 000", "PBNumEdit9 e0 500 000", "PBNumEdit23 e1 500 000"}));
    // A further entry re-runs the chain. 915 and 919 stay, and 923 is 2 % of the earlier 922.
    QVERIFY(r.type("PBNumEdit10", "1"));
    QCOMPARE(r.mismatch({"PBNumEdit6=600 000", "PBNumEdit9=500 000", "PBNumEdit15=20 000"}), QString());
}

// After every entry, on sheet "E" or on the main sheet, 919 is
// 915 - 916 - 917 + 918. Steps: "NAME=TEXT" typed, "NAME#ITEM" chosen.
void Sheets::row919FollowsItsCaption_data()
{
    // Each step is checked at once, so 919 must be right after method changes as well as after
    // entries.
    QTest::addColumn<QStringList>("steps");
    // clang-format off
    QTest::newRow("80 %, 916 before sheet E") << QStringList{"LMDRadioGroup5#1", "PBNumEdit7=500000", "PBNumEdit26=3600000", "PBNumEdit8=10000", "PBNumEdit12=20000", "PBNumEdit26=4000000", "PBNumEdit26=0"};
    QTest::newRow("flat-rate income tax base") << QStringList{"LMDRadioGroup5#0", "PBNumEdit7=100000", "PBNumEdit23=1000000", "PBNumEdit8=5000", "PBNumEdit23=12,5", "PBNumEdit23=0"};
    QTest::newRow("simplified entrepreneurial tax base") << QStringList{"LMDRadioGroup5#2", "PBNumEdit12=7000", "PBNumEdit69=12345", "PBNumEdit7=1", "PBNumEdit69=-3"};
    QTest::newRow("main sheet") << QStringList{"LMDRadioGroup5#3", "PBNumEdit30=1000000", "PBNumEdit7=50000", "PBNumEdit2=100000", "PBNumEdit12=1", "PBNumEdit36=3000000", "PBNumEdit8=900000"};
    QTest::newRow("method moved after sheet E") << QStringList{"LMDRadioGroup5#1", "PBNumEdit7=1000", "PBNumEdit26=100000", "LMDRadioGroup5#3", "PBNumEdit30=5000000", "LMDRadioGroup5#2", "PBNumEdit69=5000"};
    // clang-format on
}

void Sheets::row919FollowsItsCaption()
{
    QFETCH(QStringList, steps);
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    for (const QString &step : steps) {
        // NAME#ITEM chooses item ITEM of NAME, and the result of choose is not checked.
        if (step.contains(QLatin1Char('#')))
            r[step.section(QLatin1Char('#'), 0, 0).toLatin1().constData()].choose(
                step.section(QLatin1Char('#'), 1).toInt());
        else
            QVERIFY(r.typeAll({step}));
        // The expectation is rebuilt from the current values after every step rather than fixed
        // ahead.
        const Amount expected =
            r["PBNumEdit6"].value() - r["PBNumEdit7"].value() - r["PBNumEdit8"].value() + r["PBNumEdit12"].value();
        QVERIFY2(r["PBNumEdit9"].value() == expected,
                 qPrintable(QStringLiteral("after %1: 919 = %2").arg(step, r["PBNumEdit9"].text())));
    }
}

// After a main-sheet setup, entries on the listed fields, two grid cells and LMDRadioGroup1 must
// log only themselves. The names in the log, kept in first-seen order with repeats dropped (a
// field logs again when its text is regrouped), must equal the changed fields in the order they
// were changed.
void Sheets::sheetsFToHComputeNothing()
{
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    QVERIFY(r.typeAll({"PBNumEdit30=2000000", "PBNumEdit14=1000000"}));
    ChangeLog log(r.model());
    const char *typed[] = {"PBNumEdit63", "PBNumEdit65", "PBNumEdit66", "PBNumEdit67", "PBNumEdit68", "PBNumEdit64",
                           "PBNumEdit70", "PBNumEdit71", "PBNumEdit74", "PBNumEdit75", "PBNumEdit76", "PBNumEdit77"};
    for (const char *name : typed)
        QVERIFY(r.type(name, "4321"));
    r["AdvStringGrid2"].setCell(4, 1, "5000");
    r["AdvStringGrid1"].setCell(3, 1, "5000");
    QVERIFY(r["LMDRadioGroup1"].choose(1));
    QStringList names;
    for (const QString &entry : log.entries)
        names << entry.section(' ', 0, 0);
    names.removeDuplicates();
    QStringList expectedNames;
    for (const char *name : typed)
        expectedNames << name;
    expectedNames << "AdvStringGrid2"
                  << "AdvStringGrid1"
                  << "LMDRadioGroup1";
    QCOMPARE(names, expectedNames);
}

QTEST_GUILESS_MAIN(Sheets)
#include "tst_sheets.moc"
