// Rows 911-929 and the advance instalments of section VI, as a person types them.
#include "returnfixture.h"

#include "model/error.h"

#include <QTest>

using namespace vkt;

// Tests of rows 911 to 929 and the instalments through the Return fixture, typing as a user would.
class TaxComputation : public QObject {
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void negativeBaseIsWrittenThenReplaced();
    void inputsOutsideTheFormulasChangeNoDerivedRow_data();
    void inputsOutsideTheFormulasChangeNoDerivedRow();
    void typedRow911RunsNoRule();
    void keystrokeRecomputesInstalmentsOnce();
    void conversionErrorStopsTheRun();
    void formCreateLeavesEveryDerivedRowAtZero();
    void everyHandlerOfTheCatalogueIsInstalled();
};

// Every case starts from a new return with the method chosen first (3: none).
void TaxComputation::rows_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");

    // The derived rows that a fresh return holds at 0.
    const QStringList allDerivedZero{"PBNumEdit29=0", "PBNumEdit1=0",  "PBNumEdit6=0",  "PBNumEdit9=0", "PBNumEdit15=0",
                                     "PBNumEdit18=0", "PBNumEdit21=0", "PBNumEdit22=0", "PBNumEdit73=0"};
    // clang-format off
    QTest::newRow("all zero") << 3 << QStringList{"PBNumEdit2=0", "PBNumEdit30=0"} << allDerivedZero;

    // Row chain.
    QTest::newRow("9111 - 9112 into 911, 915, 919") << 3 << QStringList{"PBNumEdit30=1000000", "PBNumEdit31=100000"} << QStringList{"PBNumEdit29=900 000", "PBNumEdit1=900 000", "PBNumEdit6=900 000", "PBNumEdit9=900 000"};
    // 1 000 000 - 1 - 20 - 300 - 4 000 = 995 679.
    QTest::newRow("9111..9115 subtracted left to right") << 3 << QStringList{"PBNumEdit30=1000000", "PBNumEdit31=1", "PBNumEdit32=20", "PBNumEdit33=300", "PBNumEdit34=4000"} << QStringList{"PBNumEdit29=995 679", "PBNumEdit1=995 679", "PBNumEdit6=995 679"};
    // S = 1 000 + 20 000 + 4 = 21 004, leaving out 9131 (PBNumEdit4 = 300 000), so 915 = 1 000 000
    // - 21 004 = 978 996.
    QTest::newRow("S = 912 + 913 + 914, 9131 not in it") << 3 << QStringList{"PBNumEdit30=1000000", "PBNumEdit2=1000", "PBNumEdit3=20000", "PBNumEdit4=300000", "PBNumEdit5=4"} << QStringList{"PBNumEdit1=1 000 000", "PBNumEdit6=978 996", "PBNumEdit9=978 996"};
    // With S typed first, a working value equal to S is not carried. Typed the other way round,
    // 911 already holds 50 000 and the rise of S does not clear it, though 915 = 50 000 - 50 000 =
    // 0.
    QTest::newRow("working value equal to S: 911 and 915 zero") << 3 << QStringList{"PBNumEdit2=50000", "PBNumEdit30=50000"} << QStringList{"PBNumEdit29=50 000", "PBNumEdit1=0", "PBNumEdit6=0"};
    QTest::newRow("S raised to the source afterwards: refresh leaves 911") << 3 << QStringList{"PBNumEdit30=50000", "PBNumEdit2=50000"} << QStringList{"PBNumEdit29=50 000", "PBNumEdit1=50 000", "PBNumEdit6=0"};
    // -200 is below S = 0, so 911 stays 0.
    QTest::newRow("negative working value: 911 zero") << 3 << QStringList{"PBNumEdit30=100", "PBNumEdit31=300"} << QStringList{"PBNumEdit29=-200", "PBNumEdit1=0", "PBNumEdit6=0"};
    // 915 = 500 - 700 is clamped to 0, and 919 follows.
    QTest::newRow("915 clamped at 0 (911 typed 500, S 700)") << 3 << QStringList{"PBNumEdit1=500", "PBNumEdit2=700"} << QStringList{"PBNumEdit1=500", "PBNumEdit6=0", "PBNumEdit9=0"};
    // 919 is not clamped: 1 000 000 - 800 000 - 300 000 + 50 000 = -50 000.
    QTest::newRow("919 negative") << 3 << QStringList{"PBNumEdit30=1000000", "PBNumEdit7=800000", "PBNumEdit8=300000", "PBNumEdit12=50000"} << QStringList{"PBNumEdit6=1 000 000", "PBNumEdit9=-50 000"};
    // Decimal commas are kept: 919 = 1 000,5 - 0,25.
    QTest::newRow("decimal amounts pass through") << 3 << QStringList{"PBNumEdit30=1000,5", "PBNumEdit7=0,25"} << QStringList{"PBNumEdit1=1 000,5", "PBNumEdit6=1 000,5", "PBNumEdit9=1 000,25"};

    // Row 923: 922 x 2 %, halves to even.
    const std::pair<const char *, const char *> row923[] = {{"25", "0"},           {"75", "2"},   {"125", "2"},
                                                            {"175", "4"},          {"76", "2"},   {"1234567", "24 691"},
                                                            {"1000000", "20 000"}, {"-75", "-2"}, {"12,5", "0"}};
    for (const auto &[in, out] : row923)
        QTest::newRow(qPrintable(QStringLiteral("923 from 922 = %1").arg(in)))
            << 3 << QStringList{QStringLiteral("PBNumEdit14=%1").arg(in)}
            << QStringList{QStringLiteral("PBNumEdit15=%1").arg(out)};

    // Row 926 from n = 923 (922 = 50 n) with 924 = 925 = 0.
    const std::pair<long long, const char *> row926[] = {{0, "0"},
                                                         {49, "0"},
                                                         {50, "100"},
                                                         {100, "100"},
                                                         {101, "100"},
                                                         {149, "100"},
                                                         {150, "200"},
                                                         {250, "200"},
                                                         {350, "400"},
                                                         {950, "1 000"},
                                                         {1050, "1 000"},
                                                         {12034, "12 000"},
                                                         {12250, "12 200"},
                                                         {12350, "12 400"},
                                                         {19951, "20 000"},
                                                         {999950, "1 000 000"},
                                                         // Beyond 32 bits: computed in 64-bit whole forints.
                                                         {3000000050LL, "3 000 000 000"},
                                                         {3000000150LL, "3 000 000 200"}};
    for (const auto &[n, out] : row926)
        QTest::newRow(qPrintable(QStringLiteral("926 for n = %1").arg(n)))
            << 3 << QStringList{QStringLiteral("PBNumEdit14=%1").arg(n * 50)}
            << QStringList{QStringLiteral("PBNumEdit18=%1").arg(out)};
    // Only 924 is typed, so n = 0 - 500 is negative and 926 and 929 are 0. This shows n is 923
    // less 924 and 925.
    QTest::newRow("926 for n = -500") << 3 << QStringList{"PBNumEdit16=500"} << QStringList{"PBNumEdit18=0", "PBNumEdit21=0"};
    // 924 and 925 count without their fraction. 8 000 gives 923 = 160 and n = 160 - 10 = 150 →
    // 200. 6 950 gives 139 and n = 139 + 10 = 149 → 100.
    QTest::newRow("926: 924 = 10,7 counts as 10") << 3 << QStringList{"PBNumEdit14=8000", "PBNumEdit16=10,7"} << QStringList{"PBNumEdit15=160", "PBNumEdit18=200"};
    QTest::newRow("926: 925 = -10,7 counts as -10") << 3 << QStringList{"PBNumEdit14=6950", "PBNumEdit17=-10,7"} << QStringList{"PBNumEdit15=139", "PBNumEdit18=100"};
    // 20 000 - 5 000 - 2 951 = 12 049 → 12 000. Instalment 1 (PBNumEdit22) is half, 6 000, and
    // instalment 2 (PBNumEdit73) is 926 less VI item 1 (PBNumEdit72, 0 here).
    QTest::newRow("926: 924 + 925 subtracted") << 3 << QStringList{"PBNumEdit14=1000000", "PBNumEdit16=5000", "PBNumEdit17=2951"} << QStringList{"PBNumEdit18=12 000", "PBNumEdit22=6 000", "PBNumEdit73=12 000"};
    // n = 9E30 + 9E30 lies far beyond int64. It is clamped to the maximum, and its nearest hundred
    // below is shown.
    QTest::newRow("926 saturates instead of overflowing") << 3 << QStringList{"PBNumEdit16=-9E30", "PBNumEdit17=-9E30"} << QStringList{"PBNumEdit18=9 223 372 036 854 775 800"};

    // Instalments: 926 = 1 234 500 (922 = 61 725 000).
    QTest::newRow("instalments, VI item 1 typed after 922") << 3 << QStringList{"PBNumEdit14=61725000", "PBNumEdit72=300000"} << QStringList{"PBNumEdit18=1 234 500", "PBNumEdit22=617 250", "PBNumEdit73=934 500"};
    QTest::newRow("instalments, VI item 1 typed before 922") << 3 << QStringList{"PBNumEdit72=300000", "PBNumEdit14=61725000"} << QStringList{"PBNumEdit18=1 234 500", "PBNumEdit22=617 250", "PBNumEdit73=934 500"};
    // Instalment 2 does not go below 0, and it comes back once VI item 1 falls under 926: 1 234
    // 500 - 1 234 400 = 100.
    QTest::newRow("instalment 2 zero when VI item 1 = 926") << 3 << QStringList{"PBNumEdit14=61725000", "PBNumEdit72=1234500"} << QStringList{"PBNumEdit22=617 250", "PBNumEdit73=0"};
    QTest::newRow("instalment 2 zero when VI item 1 above 926") << 3 << QStringList{"PBNumEdit14=61725000", "PBNumEdit72=2000000"} << QStringList{"PBNumEdit22=617 250", "PBNumEdit73=0"};
    QTest::newRow("instalment 2 back when VI item 1 lowered") << 3 << QStringList{"PBNumEdit14=61725000", "PBNumEdit72=2000000", "PBNumEdit72=1234400"} << QStringList{"PBNumEdit73=100"};
    // 922 = 10 000 000 gives 926 = 200 000 and instalment 1 = 100 000, while 200 000 - 300 000 is
    // held at 0.
    QTest::newRow("instalments follow 922 lowered") << 3 << QStringList{"PBNumEdit72=300000", "PBNumEdit14=61725000", "PBNumEdit14=10000000"} << QStringList{"PBNumEdit18=200 000", "PBNumEdit22=100 000", "PBNumEdit73=0"};

    // Row 929.
    QTest::newRow("929 negative") << 3 << QStringList{"PBNumEdit14=5000000", "PBNumEdit19=80000", "PBNumEdit20=50000"} << QStringList{"PBNumEdit18=100 000", "PBNumEdit21=-30 000"};
    QTest::newRow("929 positive") << 3 << QStringList{"PBNumEdit14=5000000", "PBNumEdit19=60000"} << QStringList{"PBNumEdit21=40 000"};

    // The five 911 sources in their fixed order.
    QTest::newRow("later source wins: A then D") << 3 << QStringList{"PBNumEdit36=800000", "PBNumEdit58=600000"} << QStringList{"PBNumEdit35=800 000", "PBNumEdit57=600 000", "PBNumEdit1=600 000", "PBNumEdit6=600 000"};
    QTest::newRow("later source wins: D then A") << 3 << QStringList{"PBNumEdit58=600000", "PBNumEdit36=800000"} << QStringList{"PBNumEdit1=600 000", "PBNumEdit6=600 000", "PBNumEdit9=600 000"};
    QTest::newRow("B entered while D above S: rows follow the refreshed 911") << 3 << QStringList{"PBNumEdit58=600000", "PBNumEdit44=100000"} << QStringList{"PBNumEdit43=100 000", "PBNumEdit1=600 000", "PBNumEdit6=600 000", "PBNumEdit9=600 000"};
    // Sheet "C" overrides the main-sheet working value although the latter was typed later.
    QTest::newRow("main sheet is overridden by a sheet source") << 3 << QStringList{"PBNumEdit52=700000", "PBNumEdit30=900000"} << QStringList{"PBNumEdit29=900 000", "PBNumEdit1=700 000", "PBNumEdit6=700 000"};
    // The main-sheet 400 000 is not above S = 500 000 and is skipped. "A" gives 911 = 900 000, so
    // 915 = 400 000.
    QTest::newRow("source not above S is skipped by the refresh") << 3 << QStringList{"PBNumEdit2=500000", "PBNumEdit30=400000", "PBNumEdit36=900000"} << QStringList{"PBNumEdit1=900 000", "PBNumEdit6=400 000"};
    // A 911 typed by hand lasts only until the next run, here started by 916, giving 300 000 - 1 =
    // 299 999 in 919.
    QTest::newRow("typed 911 replaced by a source at the next run") << 3 << QStringList{"PBNumEdit30=300000", "PBNumEdit1=5", "PBNumEdit7=1"} << QStringList{"PBNumEdit1=300 000", "PBNumEdit6=300 000", "PBNumEdit9=299 999"};

    // A simplified method: no 915 step and no refresh in recomputeRows.
    QTest::newRow("simplified method: 916 recomputes 919 only") << 0 << QStringList{"PBNumEdit23=1000000", "PBNumEdit7=100000"} << QStringList{"PBNumEdit6=1 200 000", "PBNumEdit9=1 100 000"};
    // Method II puts 800 000 in 915. A sheet-"A" source still goes into 911 but leaves 915 as it
    // was.
    QTest::newRow("simplified method: sheet source carried, 915 kept") << 1 << QStringList{"PBNumEdit26=1000000", "PBNumEdit36=5000000"} << QStringList{"PBNumEdit35=5 000 000", "PBNumEdit1=5 000 000", "PBNumEdit6=800 000", "PBNumEdit9=800 000"};
    // Method III gives 3 / 2 → 2 in 915 and 919, while 922 = 5 000 000 still drives 926 = 100 000
    // and 929 = 99 999.
    QTest::newRow("simplified method: 922 still gives 923..929") << 2 << QStringList{"PBNumEdit69=3", "PBNumEdit14=5000000", "PBNumEdit19=1"} << QStringList{"PBNumEdit6=2", "PBNumEdit9=2", "PBNumEdit18=100 000", "PBNumEdit21=99 999"};
    // clang-format on
}

void TaxComputation::rows()
{
    QFETCH(int, method);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);

    Return r;
    Field &methodGroup = r["LMDRadioGroup5"];
    // If the start-up item already is the wanted method, 3 is chosen first so that the wanted
    // choice becomes a change that runs its rule.
    if (methodGroup.itemIndex() == method) // start-up shows 0 without its rule
        QVERIFY(methodGroup.choose(3));
    QVERIFY(methodGroup.choose(method));
    QVERIFY(r.typeAll(typed));
    QCOMPARE(r.mismatch(expected), QString());
}

// 911 = 500, S = 700: 915 is written -200 and then replaced by 0.
void TaxComputation::negativeBaseIsWrittenThenReplaced()
{
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    QVERIFY(r.type("PBNumEdit1", "500"));
    // Logging starts after 911 is typed, so only what typing S causes is recorded.
    ChangeLog log(r.model());
    QVERIFY(r.type("PBNumEdit2", "700"));
    QVERIFY(log.entries.contains("PBNumEdit6 e0 -200"));
    // The trailing space keeps fields such as PBNumEdit60 out of the filter. The last write of 915
    // is the clamped 0.
    QCOMPARE(log.entries.filter("PBNumEdit6 ").last(), QString("PBNumEdit6 e0 0"));
}

// Rows 920, 921, 9131, row 10 and the sheet "H" amounts re-run the chain
// without changing any derived value of a current filling.
void TaxComputation::inputsOutsideTheFormulasChangeNoDerivedRow_data()
{
    QTest::addColumn<QString>("field");
    for (const char *name : {"PBNumEdit10", "PBNumEdit11", "PBNumEdit4", "PBNumEdit28", "PBNumEdit74", "PBNumEdit75",
                             "PBNumEdit76", "PBNumEdit77"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TaxComputation::inputsOutsideTheFormulasChangeNoDerivedRow()
{
    QFETCH(QString, field);
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    // The setup has two 911 sources above S = 100 000 and values on every row of the chain, so any
    // stray change would show in the snapshot.
    QVERIFY(r.typeAll({"PBNumEdit30=2000000", "PBNumEdit2=100000", "PBNumEdit7=1000", "PBNumEdit14=1900000",
                       "PBNumEdit72=10000", "PBNumEdit19=5000", "PBNumEdit36=3000000"}));
    const QStringList before = r.snapshot();
    ChangeLog log(r.model());
    QVERIFY(r.type(field.toLatin1().constData(), "123456"));
    // Two sources lie above S (main sheet 2 000 000, sheet "A" 3 000 000): each
    // run of the refresh writes both in turn and the later one stays.
    QCOMPARE(log.entries,
             (QStringList{field + " e1 123456", "PBNumEdit1 e1 2 000 000", "PBNumEdit1 e1 3 000 000",
                          field + " e1 123 456", "PBNumEdit1 e1 2 000 000", "PBNumEdit1 e1 3 000 000"}));
    QStringList after = r.snapshot();
    // The typed field's own entry is removed from both snapshots at index order() - 1, so only the
    // other fields are compared.
    after.removeAt(r.model().field(field).order() - 1);
    QStringList expected = before;
    expected.removeAt(r.model().field(field).order() - 1);
    QCOMPARE(after, expected);
}

// Typing into 911 runs no rule; the next run computes 915 from it.
void TaxComputation::typedRow911RunsNoRule()
{
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    ChangeLog log(r.model());
    QVERIFY(r.type("PBNumEdit1", "777"));
    // No rule runs on typing 911 itself, and "777" needs no regrouping, so the log holds one
    // entry.
    QCOMPARE(log.entries, QStringList{"PBNumEdit1 e1 777"});
    // A further entry starts a run. With no source above S, the typed 777 stays and 915 and 919
    // follow it.
    QVERIFY(r.type("PBNumEdit10", "1"));
    QCOMPARE(r.mismatch({"PBNumEdit1=777", "PBNumEdit6=777", "PBNumEdit9=777"}), QString());
}

// The instalments re-enter recomputeRows from inside its own writes; the
// recursion ends by itself and each derived field is written once.
void TaxComputation::keystrokeRecomputesInstalmentsOnce()
{
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    QVERIFY(r.type("PBNumEdit72", "300000"));
    ChangeLog log(r.model());
    QVERIFY(r.type("PBNumEdit14", "61725000"));
    // The typed text, the rows, then the text regrouped on leaving.
    QCOMPARE(log.entries,
             (QStringList{"PBNumEdit14 e1 61725000", "PBNumEdit15 e0 1 234 500", "PBNumEdit18 e0 1 234 500",
                          "PBNumEdit22 e0 617 250", "PBNumEdit73 e0 934 500", "PBNumEdit21 e0 1 234 500",
                          "PBNumEdit14 e1 61 725 000"}));
}

// A text that is no number stops the run where it is read; earlier writes stay.
void TaxComputation::conversionErrorStopsTheRun()
{
    Return r;
    QVERIFY(r["LMDRadioGroup5"].choose(3));
    QVERIFY(r.type("PBNumEdit1", "1000"));
    try {
        // setText on 916 throws from the rule that reads it, so reaching QFAIL would mean nothing
        // was thrown.
        r["PBNumEdit7"].setText("1E");
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("'1E' is not a valid floating point value"));
    }
    // 915 was written from the typed 911 before 916 was read; 919 was not.
    QCOMPARE(r.mismatch({"PBNumEdit7=1E", "PBNumEdit6=1 000", "PBNumEdit9=0"}), QString());
    // Leaving the field reads the same text and throws again.
    QVERIFY_THROWS_EXCEPTION(Error, r["PBNumEdit7"].leave());

    // Corrected, the chain goes on.
    QVERIFY(r.type("PBNumEdit7", "1"));
    QCOMPARE(r.mismatch({"PBNumEdit6=1 000", "PBNumEdit9=999"}), QString());

    // A sheet rule stops likewise: the sheet's 911 is not written.
    QVERIFY_THROWS_EXCEPTION(Error, r["PBNumEdit37"].setText("-E"));
    QVERIFY_THROWS_EXCEPTION(Error, r["PBNumEdit36"].setText("5"));
    QCOMPARE(r.mismatch({"PBNumEdit36=5", "PBNumEdit35=0", "PBNumEdit1=1 000"}), QString());
}

void TaxComputation::formCreateLeavesEveryDerivedRowAtZero()
{
    // In a fresh return every numeric field reads "0" and PBNumEdit2 is enabled. LMDRadioGroup2
    // has no item chosen and is disabled, and the two date pickers carry fixed bounds.
    Return r;
    for (const auto &f : r.model().fields())
        if (f->kind() == FieldKind::NumEdit)
            QCOMPARE(f->text(), QString("0"));
    QCOMPARE(r["LMDRadioGroup2"].itemIndex(), -1);
    QVERIFY(!r["LMDRadioGroup2"].isEnabled());
    QCOMPARE(r["DateTimePicker2"].minDate(), QDate(2009, 1, 1));
    QCOMPARE(r["DateTimePicker3"].maxDate(), QDate(2009, 12, 31));
    QVERIFY(r["PBNumEdit2"].isEnabled());
}

void TaxComputation::everyHandlerOfTheCatalogueIsInstalled()
{
    // Collects the distinct handler names set on fields. Exactly 13 must occur, and the model must
    // have each of them installed.
    Return r;
    QSet<QString> names;
    for (const auto &f : r.model().fields())
        if (!f->handlerName().isEmpty())
            names << f->handlerName();
    QCOMPARE(names.size(), 13);
    for (const QString &name : names)
        QVERIFY2(r.model().hasHandler(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(TaxComputation)
#include "tst_taxcomputation.moc"
