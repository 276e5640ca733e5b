/*
 * Tests readTypedDate, which turns the text typed into a date field into a QDate or a refusal,
 * given regional settings and an optional lowest and highest date. A result carries either a valid
 * date with an empty refusal or an invalid date with a refusal. The table test matches one piece
 * of each refusal. The exhaustive test walks four years of days in five typed forms, and the last
 * test switches the regional order to day, month, year.
 */
#include "model/datetext.h"

#include <QTest>

using namespace vkt;

// Dates as a person types them into a date field, with the Hungarian desktop
// settings (yyyy.MM.dd.), and the refusals that name what the field takes.
class TestDateText : public QObject {
    Q_OBJECT
    const RegionalSettings hu = RegionalSettings::hungarian();

private slots:
    void readsOrRefuses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("lowest");
        QTest::addColumn<QDate>("highest");
        QTest::addColumn<QDate>("date");      // invalid: refused
        QTest::addColumn<QString>("because"); // a piece of the refusal
        // A null QDate for both limits means the field takes any date; the refusal then names only
        // the form.
        const QDate none;
        const QDate mar15(2005, 3, 15);
        const QDate jan1(2009, 1, 1);
        const QDate dec31(2009, 12, 31);
        // clang-format off
        QTest::newRow("as written")            << "2005.03.15."   << none << none << mar15 << "";
        QTest::newRow("no final stop")         << "2005.03.15"    << none << none << mar15 << "";
        // Month and day may have one digit when stops separate them, but an undivided run needs
        // exactly eight digits: 20050315 reads, 2005315 does not.
        QTest::newRow("one-digit month")       << "2005.3.15"     << none << none << mar15 << "";
        QTest::newRow("eight digits")          << "20050315"      << none << none << mar15 << "";
        QTest::newRow("ISO")                   << "2005-03-15"    << none << none << mar15 << "";
        QTest::newRow("slashes")               << "2005/3/15"     << none << none << mar15 << "";
        // Blanks around the parts are dropped before reading.
        QTest::newRow("blanks after stops")    << " 2005. 03. 15. " << none << none << mar15 << "";
        QTest::newRow("one-digit day")         << "2009.7.1"      << jan1 << dec31 << QDate(2009, 7, 1) << "";
        QTest::newRow("29 February leap year") << "2008.02.29."   << none << none << QDate(2008, 2, 29) << "";
        QTest::newRow("month 13")              << "2005.13.01."   << none << none << QDate() << "A hónap 1 és 12 közötti szám, nem 13.";
        // The refusal quotes the month as typed, so a month typed as '00' appears as '00', not
        // '0'.
        QTest::newRow("month 0")               << "2005.00.10"    << none << none << QDate() << "nem 00.";
        // The number of days depends on the month and the year: April has 30 days, February 2009
        // has 28, and February 2008 has 29.
        QTest::newRow("31 April")              << "2005.04.31."   << none << none << QDate() << "2005. április 30 napos, 31. napja nincs.";
        QTest::newRow("29 February 2009")      << "20090229"      << jan1 << dec31 << QDate() << "2009. február 28 napos";
        QTest::newRow("day 32")                << "2005.01.32"    << none << none << QDate() << "A nap 1 és 31 közötti szám, nem 32.";
        QTest::newRow("two-digit year")        << "05.03.15"      << none << none << QDate() << "Az év négy számjegy";
        QTest::newRow("month and day only")    << "2005.03"       << none << none << QDate() << "nem teljes dátum";
        QTest::newRow("seven digits")          << "2005315"       << none << none << QDate() << "nem teljes dátum";
        QTest::newRow("a letter")              << "2005.márc.15"  << none << none << QDate() << "nem olvasható";
        QTest::newRow("two stops together")    << "2005..03.15"   << none << none << QDate() << "nem olvasható";
        QTest::newRow("empty")                 << ""              << none << none << QDate() << "nem teljes dátum";
        // A well-formed date outside lowest..highest is refused, and the refusal quotes the date
        // in the regional form.
        QTest::newRow("past the field's range")<< "2010.01.01."   << jan1 << dec31 << QDate() << "2010.01.01. kívül esik";
        // Every refusal names the range the field takes and the form.
        QTest::newRow("range in the refusal") << "2009.13.01" << jan1 << dec31 << QDate()
                                              << "A mezőbe 2009.01.01. és 2009.12.31. közötti dátum írható, alakja éééé.hh.nn.";
        // The same bad month with no limits leaves out the range sentence and gives only the form.
        QTest::newRow("form without a range") << "2009.13.01" << none << none << QDate() << "A dátum alakja éééé.hh.nn.";
        // clang-format on
    }
    void readsOrRefuses()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, lowest);
        QFETCH(QDate, highest);
        QFETCH(QDate, date);
        QFETCH(QString, because);
        // The member hu supplies the yyyy.MM.dd. order for every row.
        const TypedDate read = readTypedDate(typed, hu, lowest, highest);
        QCOMPARE(read.date, date);
        if (date.isValid())
            QVERIFY(read.refusal.isEmpty());
        else
            QVERIFY2(read.refusal.contains(because), qPrintable(read.refusal));
    }

    // Every day of four years (a leap year among them), written in each form
    // a person uses, reads back as itself; the day after the month's last
    // never reads as a date.
    void everyDayInEveryFormReadsAsItself()
    {
        // 2008 is a leap year, so 29 February and the days around it are covered; 1461 days in
        // all.
        for (QDate d(2008, 1, 1); d <= QDate(2011, 12, 31); d = d.addDays(1)) {
            // The five forms are the regional short form, unpadded month and day, eight digits,
            // ISO with hyphens, and blanks after the stops.
            const QStringList forms{hu.formatDate(d), d.toString(QStringLiteral("yyyy.M.d")),
                                    d.toString(QStringLiteral("yyyyMMdd")), d.toString(Qt::ISODate),
                                    d.toString(QStringLiteral("yyyy. MM. dd."))};
            for (const QString &form : forms)
                QVERIFY2(readTypedDate(form, hu, {}, {}).date == d, qPrintable(form));
            // On a month's last day, the next day number in the same month, e.g. 2009.2.29. after
            // 2009.2.28., must be refused.
            if (d.day() == d.daysInMonth()) {
                const QString past = QStringLiteral("%1.%2.%3.").arg(d.year()).arg(d.month()).arg(d.day() + 1);
                QVERIFY2(!readTypedDate(past, hu, {}, {}).date.isValid(), qPrintable(past));
            }
        }
    }

    // Another regional order: day, month, year.
    void followsTheRegionalOrder()
    {
        // A copy of hu with only shortDateFormat changed puts the day first and the year last.
        RegionalSettings de = hu;
        de.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        QCOMPARE(readTypedDate(QStringLiteral("15.03.2005"), de, {}, {}).date, QDate(2005, 3, 15));
        // Eight undivided digits follow the regional order too: 15032005 is day 15, month 03, year
        // 2005.
        QCOMPARE(readTypedDate(QStringLiteral("15032005"), de, {}, {}).date, QDate(2005, 3, 15));
        // The ISO form keeps the year first whatever the regional order.
        QCOMPARE(readTypedDate(QStringLiteral("2005-03-15"), de, {}, {}).date, QDate(2005, 3, 15));
        // The refusal spells the form in the new order, nn.hh.éééé rather than éééé.hh.nn.
        QVERIFY(readTypedDate(QStringLiteral("15.13.2005"), de, {}, {}).refusal.contains(QStringLiteral("nn.hh.éééé")));
    }
};

QTEST_APPLESS_MAIN(TestDateText)
#include "tst_datetext.moc"
