// The rounding of rows 923 and 926 and of sheet "E".
#include "rules/rounding.h"

#include <QTest>
#include <limits>

using namespace vkt;
using namespace vkt::rules;

// Qt Test case for the rounding helpers. Each slot ending in _data fills the table that the slot
// of the same name without the suffix reads with QFETCH.
class Rounding : public QObject {
    Q_OBJECT
private slots:
    void halfToEven_data();
    void halfToEven();
    void percentagesMatchExactWholeForintArithmetic();
    void payableTax_data();
    void payableTax();
    void payableBaseSaturates();
};

void Rounding::halfToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");
    // Exact halves go to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2), and anything else goes
    // to the nearest whole. The last pair lies just below 2^52, where doubles still hold halves,
    // so its odd whole part rounds up.
    const std::pair<double, double> cases[] = {{0.5, 0},
                                               {1.5, 2},
                                               {2.5, 2},
                                               {3.5, 4},
                                               {-0.5, -0.0},
                                               {-1.5, -2},
                                               {-2.5, -2},
                                               {0.49999, 0},
                                               {0.50001, 1},
                                               {2.4, 2},
                                               {-2.6, -3},
                                               {1e18 + 0, 1e18},
                                               {4503599627370495.5, 4503599627370496}};
    // Rows are named by x with 17 significant digits, so close inputs such as 0.49999 and 0.50001
    // get distinct names.
    for (const auto &[x, rounded] : cases)
        QTest::newRow(qPrintable(QString::number(x, 'g', 17))) << x << rounded;
}

void Rounding::halfToEven()
{
    QFETCH(double, x);
    QFETCH(double, rounded);
    QCOMPARE(double(roundHalfEven(Amount(x))), rounded);
}

// For whole forints the binary products equal the exact decimal ones,
// rounded half to even: 922 x 2 / 100, x 2 / 10, x 8 / 10, x / 2.
void Rounding::percentagesMatchExactWholeForintArithmetic()
{
    // Integer reference: it divides the magnitude and rounds up when twice the remainder exceeds
    // the denominator, or equals it with an odd quotient, then restores the sign. Example
    // exact(350, 100): q = 3, twice = 100, q is odd, so 4. exact(-150, 100): q = 1, odd, so 2,
    // returned as -2.
    auto exact = [](long long numerator, long long denominator) {
        const bool negative = numerator < 0;
        const long long a = negative ? -numerator : numerator;
        long long q = a / denominator;
        const long long twice = 2 * (a % denominator);
        if (twice > denominator || (twice == denominator && q % 2 != 0))
            ++q;
        return negative ? -q : q;
    };
    // Every whole value in the range is checked, and the first mismatch fails the test and names
    // v.
    for (long long v = -200000; v <= 3000000; ++v) {
        const Amount a = Amount(v);
        // The four helpers are checked against 2/100, 2/10, 8/10 and 1/2 of v.
        if (twoPercent(a) != exact(2 * v, 100) || fifthOf(a) != exact(2 * v, 10) || fourFifthsOf(a) != exact(8 * v, 10)
            || halfOf(a) != exact(v, 2))
            QFAIL(qPrintable(QStringLiteral("differs at %1").arg(v)));
    }
    // Large spot values. The largest still keeps 2 * v inside long long, so the reference cannot
    // overflow.
    for (long long v : {1234567LL, 99999999999LL, 123456789012345LL, 4611686018427387LL})
        QCOMPARE(double(twoPercent(Amount(v))), double(exact(2 * v, 100)));
}

void Rounding::payableTax_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("tax");
    // Values under 50, negatives and the qint64 minimum give 0, while 50 itself gives 100. Others
    // go to the nearest hundred, and a remainder of exactly 50 above 100 goes to the even hundred:
    // 150 → 200, 250 → 200, 1050 → 1000, 12350 → 12400. The qint64 maximum ends in 07 and so goes
    // down to ...800.
    const std::pair<qint64, qint64> cases[] = {{0, 0},
                                               {49, 0},
                                               {-500, 0},
                                               {std::numeric_limits<qint64>::min(), 0},
                                               {50, 100},
                                               {100, 100},
                                               {101, 100},
                                               {149, 100},
                                               {150, 200},
                                               {250, 200},
                                               {950, 1000},
                                               {1050, 1000},
                                               {12034, 12000},
                                               {12250, 12200},
                                               {12350, 12400},
                                               {19951, 20000},
                                               {999950, 1000000},
                                               {2147483647, 2147483600},
                                               {2147483650LL, 2147483600LL},
                                               {2147483750LL, 2147483800LL},
                                               {std::numeric_limits<qint64>::max(), 9223372036854775800LL}};
    for (const auto &[n, tax] : cases)
        QTest::newRow(qPrintable(QString::number(n))) << n << tax;
}

void Rounding::payableTax()
{
    QFETCH(qint64, n);
    QFETCH(qint64, tax);
    // Qualified because the slot payableTax would otherwise hide the rule of the same name.
    QCOMPARE(qint64(rules::payableTax(n)), tax);
}

void Rounding::payableBaseSaturates()
{
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    // The first case shows the result is the first argument less the other two. The rest push that
    // difference past either end of int64, and it is clamped to the nearest limit, e.g. 0 - min -
    // min gives max.
    QCOMPARE(payableBase(1000, 10, 20), std::int64_t(970));
    QCOMPARE(payableBase(0, lo, lo), hi);
    QCOMPARE(payableBase(hi, lo, 0), hi);
    QCOMPARE(payableBase(lo, hi, hi), lo);
    QCOMPARE(payableBase(hi, hi, lo), hi);
}

QTEST_GUILESS_MAIN(Rounding)
#include "tst_rounding.moc"
