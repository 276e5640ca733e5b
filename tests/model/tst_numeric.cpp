/*
 * Tests the numeric helpers. displayForm formats an amount with the regional group and decimal
 * separators. read parses field text into a long double and throws Error otherwise.
 * readTableAmount parses table cells more strictly into an optional, and readTruncated,
 * readInteger and boxMessage cover the remaining cases. read and displayForm are checked as a
 * pair: random amounts, as shown and as retyped with blanks, must read in a table cell to the
 * value read gives.
 */
#include "model/error.h"
#include "model/numeric.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

using namespace vkt;

// Display form and reading of amounts, with the Hungarian desktop settings
// (U+00A0 between thousands, "," before the fraction).
class TestNumeric : public QObject {
    Q_OBJECT
    const RegionalSettings hu = RegionalSettings::hungarian();

    // Turns the blanks in expected texts into U+00A0, the Hungarian group separator.
    static QString nb(QString s) { return s.replace(QLatin1Char(' '), QChar(0x00A0)); }

private slots:
    void displayForm_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("zero") << 0.0 << "0";
        // Minus zero, and a negative that rounds to nothing, show as '0' with no sign.
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("grouped") << 1234567.0 << "1 234 567";
        QTest::newRow("negative") << -2500.0 << "-2 500";
        QTest::newRow("three digits") << 999.0 << "999";
        QTest::newRow("fraction") << 1234.5 << "1 234,5";
        QTest::newRow("below one") << 0.25 << "0,25";
        QTest::newRow("negative fraction") << -0.5 << "-0,5";
        QTest::newRow("14 fraction digits") << 0.1 << "0,1";
        // 1/3 shows 14 fraction digits, and 1234567⅓ shows 7 integer and 8 fraction digits, 15 in
        // all. 123456789012345.4 already has 15 integer digits, so its fraction rounds away.
        QTest::newRow("third") << 1.0 / 3.0 << "0,33333333333333";
        QTest::newRow("15 significant digits") << 1234567.0 + 1.0 / 3.0 << "1 234 567,33333333";
        QTest::newRow("fraction rounds away") << 123456789012345.4 << "123 456 789 012 345";
        QTest::newRow("carry into integer") << 9.9999999999999999 << "10";
        QTest::newRow("tiny negative is zero") << -1e-20 << "0";
        // Whole numbers keep every digit: 1e20 shows all 21, and 2^53+2 shows exactly.
        QTest::newRow("whole number keeps all digits") << 1e20 << "100 000 000 000 000 000 000";
        QTest::newRow("2^53+2") << 9007199254740994.0 << "9 007 199 254 740 994";
        // clang-format on
    }
    void displayForm()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(numeric::displayForm(x, hu), nb(text));
    }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // clang-format off
        QTest::newRow("empty") << "" << 0.0;
        // A lone minus reads as minus zero, which the sign-bit check in read() tells apart from
        // plus zero.
        QTest::newRow("lone minus") << "-" << -0.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("grouped") << "1 234 567" << 1234567.0;
        QTest::newRow("ungrouped") << "1000" << 1000.0;
        // Group separators are dropped wherever they stand.
        QTest::newRow("separators anywhere") << "1 2 3" << 123.0;
        QTest::newRow("fraction") << "-1 234,5" << -1234.5;
        QTest::newRow("leading comma") << ",5" << 0.5;
        QTest::newRow("trailing comma") << "5," << 5.0;
        QTest::newRow("exponent") << "1E3" << 1000.0;
        QTest::newRow("small e, signed exponent") << "25e-1" << 2.5;
        QTest::newRow("exponent with plus") << "1,5E+2" << 150.0;
        // An exponent below the range reads as zero, while 1E6000 above the range is an error.
        QTest::newRow("underflow reads zero") << "1E-6000" << 0.0;
        // clang-format on
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const long double got = numeric::read(nb(text), hu);
        // Zero rows compare the sign bit as well, since 0.0 == -0.0.
        if (value == 0.0)
            QCOMPARE(std::signbit(got), std::signbit(value));
        QCOMPARE(double(got), value);
    }

    void conversionError_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // as %s: separators removed
        // clang-format off
        QTest::newRow("lone E") << "E" << "E";
        QTest::newRow("exponent without digits") << "12 345E" << "12345E";
        QTest::newRow("letters") << "abc" << "abc";
        QTest::newRow("dot is not the decimal separator") << "1.5" << "1.5";
        QTest::newRow("plain blank") << "1 000" << "1 000";
        QTest::newRow("two minus signs") << "--1" << "--1";
        QTest::newRow("lone comma") << "," << ",";
        QTest::newRow("overflow") << "1E6000" << "1E6000";
        // clang-format on
    }
    void conversionError()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // "plain blank" holds an ordinary blank, which is no separator
        const QString input = QTest::currentDataTag() == QByteArray("plain blank") ? text : nb(text);
        try {
            numeric::read(input, hu);
            QFAIL("no error");
        } catch (const Error &e) {
            // The message is fixed English text with the input between quotes, less its group
            // separators, e.g. '12 345E' shows as '12345E'.
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(shown));
        }
    }

    void longNumbers()
    {
        // 400 digits read as a number beyond double's range, and show again whole.
        const QString digits = QLatin1Char('1') + QString(399, QLatin1Char('0'));
        // Values beyond double's range are held as long double: 1 followed by 399 zeros equals
        // 1e399L.
        QCOMPARE(numeric::read(digits, hu), 1e399L);
        // 1e30 has 31 digits once its ten U+00A0 separators are removed.
        QCOMPARE(numeric::displayForm(1e30L, hu).remove(QChar(0x00A0)).size(), 31);
    }

    void truncation()
    {
        // readTruncated drops the fraction toward zero, so -2,9 gives -2, and a value beyond int64
        // gives the int64 maximum.
        QCOMPARE(numeric::readTruncated(QStringLiteral("2,9"), hu), 2);
        QCOMPARE(numeric::readTruncated(QStringLiteral("-2,9"), hu), -2);
        QCOMPARE(numeric::readTruncated(QStringLiteral("1E30"), hu), std::numeric_limits<std::int64_t>::max());
    }

    void otherSettings()
    {
        // The arguments are the group separator, the decimal separator and the short date format,
        // in that order.
        const RegionalSettings en{QLatin1Char(','), QLatin1Char('.'), QStringLiteral("M/d/yyyy")};
        QCOMPARE(numeric::displayForm(-1234567.25L, en), QStringLiteral("-1,234,567.25"));
        QCOMPARE(double(numeric::read(QStringLiteral("1,234.5"), en)), 1234.5);
    }

    // Amount cells of the tables: digit groups set off by a blank or U+00A0
    // read as a person means them; anything else does not read.
    void tableAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        const QString nbsp(QChar(0x00A0));
        auto yes = [](const char *name, const QString &text, double v) { QTest::newRow(name) << text << true << v; };
        auto no = [](const char *name, const QString &text) { QTest::newRow(name) << text << false << 0.0; };
        yes("plain", "1000", 1000);
        yes("blank groups", "1 000 000", 1000000);
        yes("no-break space groups", "1" + nbsp + "000" + nbsp + "000", 1000000);
        yes("mixed separators", "12 345" + nbsp + "678", 12345678);
        yes("one group", "999", 999);
        yes("two-digit front group", "12 345", 12345);
        yes("minus grouped", "-1 500", -1500);
        yes("plus grouped", "+2 000", 2000);
        yes("grouped fraction", "1 000,5", 1000.5);
        yes("decimal comma", "12,5", 12.5);
        yes("leading comma", ",5", 0.5);
        yes("trailing comma", "5,", 5);
        yes("blanks around", "  42 ", 42);
        yes("no-break spaces around", nbsp + "1 000" + nbsp, 1000);
        yes("exponent", "1E3", 1000);
        yes("signed exponent", "25e-1", 2.5);
        yes("grouped with exponent", "1 000e3", 1000000);
        yes("tiny", "1e-5000", 0);
        yes("leading zeros", "000", 0);
        no("empty", "");
        no("only blanks", "   ");
        no("word", "sok");
        no("trailing word", "1 000 x");
        no("currency", "12 Ft");
        // Every group after the first must have exactly three digits.
        no("short last group", "1 00");
        no("long last group", "1 0000");
        // The front group has one to three digits, so '1000 000' fails.
        no("long front group", "1000 000");
        no("short middle group", "1 00 000");
        // Exactly one blank or U+00A0 stands between groups; two blanks fail, and a tab does not
        // count as a separator.
        no("two blanks", "1  000");
        no("blank after sign", "- 1 000");
        no("blank before comma", "1 000 ,5");
        // Fraction digits are never grouped.
        no("grouped fraction digits", "0,123 456");
        no("decimal point", "1.5");
        no("two signs", "--1");
        no("bare exponent", "1e");
        no("lone comma", ",");
        no("lone sign", "-");
        // Unlike read, readTableAmount gives no value, instead of throwing, for text beyond any
        // amount and for empty or unreadable text.
        no("beyond any amount", "1e5000");
        no("tab between groups", "1\t000");
    }
    void tableAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const std::optional<Amount> x = numeric::readTableAmount(text, hu);
        QCOMPARE(x.has_value(), reads);
        if (reads)
            QCOMPARE(double(*x), value);
    }

    // With other regional settings the regional separators count as well.
    void tableAmountOtherSettings()
    {
        const RegionalSettings en{QLatin1Char(','), QLatin1Char('.'), QStringLiteral("M/d/yyyy")};
        // The regional separators work here, and blanks still group. '1,23' fails on its short
        // group, and '12,5' fails because ',' is the group separator here.
        QCOMPARE(double(numeric::readTableAmount(QStringLiteral("1,234.5"), en).value_or(-1)), 1234.5);
        QCOMPARE(double(numeric::readTableAmount(QStringLiteral("1 234 567"), en).value_or(-1)), 1234567.0);
        QVERIFY(!numeric::readTableAmount(QStringLiteral("1,23"), en));
        QVERIFY(!numeric::readTableAmount(QStringLiteral("12,5"), en));
    }

    // Every amount as the program shows it (and with ordinary blanks between
    // its groups, as a person copies it) reads as the same number as in a
    // numeric field.
    void tableAmountReadsDisplayForms()
    {
        // The fixed seed makes each run check the same 2000 amounts.
        QRandomGenerator random(20091231);
        for (int i = 0; i < 2000; ++i) {
            // The result lies between 1 and 18, so each amount has up to 18 digits before the
            // point. Half of the amounts are truncated to whole numbers and half are negated.
            const int digits = random.bounded(1, 19);
            long double x = random.bounded(1.0) * std::pow(10.0L, digits);
            if (random.bounded(2))
                x = std::trunc(x);
            if (random.bounded(2))
                x = -x;
            const QString shown = numeric::displayForm(x, hu);
            QString typed = shown;
            typed.replace(QChar(0x00A0), QLatin1Char(' '));
            // The expected value is what read gives, so a table cell must agree with a numeric
            // field exactly, including the rounding displayForm applied.
            const Amount expected = numeric::read(shown, hu);
            QCOMPARE(numeric::readTableAmount(shown, hu), std::optional<Amount>(expected));
            QCOMPARE(numeric::readTableAmount(typed, hu), std::optional<Amount>(expected));
        }
    }

    void integers()
    {
        QCOMPARE(numeric::readInteger(QStringLiteral("-1")), -1);
        QCOMPARE(numeric::readInteger(QStringLiteral("+12")), 12);
        // readInteger refuses blanks, signs without digits, fractions, letters and 99999999999;
        // the message quotes the text as given.
        for (const char *bad : {"", "-", "1.5", "x", "99999999999", " 1"}) {
            try {
                numeric::readInteger(QString::fromLatin1(bad));
                QFAIL(bad);
            } catch (const Error &e) {
                QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(bad)));
            }
        }
    }

    void boxMessage()
    {
        // boxMessage adds a final period only when the text does not already end in '.', '!' or
        // ')'; empty text stays empty.
        QCOMPARE(vkt::boxMessage(QStringLiteral("'E' is not a valid floating point value")),
                 QStringLiteral("'E' is not a valid floating point value."));
        QCOMPARE(vkt::boxMessage(QStringLiteral("Kész.")), QStringLiteral("Kész."));
        QCOMPARE(vkt::boxMessage(QStringLiteral("Hiba!")), QStringLiteral("Hiba!"));
        QCOMPARE(vkt::boxMessage(QStringLiteral("(1)")), QStringLiteral("(1)"));
        QCOMPARE(vkt::boxMessage(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
