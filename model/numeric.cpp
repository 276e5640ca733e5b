/*
 * Converts forint amounts between long double and the text that fields show and take. displayForm
 * prints into an ASCII buffer with '.' as the decimal point and hands it to groupDigits, which
 * adds the regional separators. read, readTableAmount and readInteger go the other way: each
 * builds a C-syntax ASCII string from the regional text before a conversion that does not depend
 * on the process locale. read tries the allocation-free readWhole first and falls back to the
 * general grammar, and readTruncated builds on read. The only state kept is a process-wide C
 * locale object, created on the first general read.
 */
#include "numeric.h"

#include "error.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace vkt::numeric {

namespace {

// "-1234567.5" (ASCII, '.' as decimal point) -> grouped display text.
QString groupDigits(const char *ascii, const RegionalSettings &regional)
{
    std::string_view s(ascii);
    QString out;
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    const auto point = s.find('.');
    std::string_view integer = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // Trailing fraction zeros are dropped, so "1234.500" shows as "1234,5" and "7.000" as "7",
    // with no decimal separator.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);

    // A negative value that prints as all zeros, such as "-0" or a tiny negative rounded to
    // "-0.00000000000000", shows without a minus.
    const bool allZero = integer.find_first_not_of('0') == std::string_view::npos
        && fraction.find_first_not_of('0') == std::string_view::npos;
    if (negative && !allZero)
        out += QLatin1Char('-');
    for (size_t i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it. For
        // "1234567" (size 7) that is before index 1 and index 4, giving "1 234 567".
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += regional.thousandsSeparator;
        out += QLatin1Char(integer[i]);
    }
    if (!fraction.empty()) {
        out += regional.decimalSeparator;
        out += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
    return out;
}

} // namespace

QString displayForm(Amount x, const RegionalSettings &regional)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    char buffer[5100];
    if (x == std::trunc(x)) {
        // Whole numbers keep all their digits.
        if (std::fabs(x) < 9.0e18L) {
            // Below 9e18 the value fits a long long, so to_chars writes it exactly; one byte is
            // kept back for the terminator.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<long long>(x));
            *end = '\0';
        } else {
            // Larger whole values print with "%.0Lf", which writes every integer digit.
            std::snprintf(buffer, sizeof buffer, "%.0Lf", x);
        }
        return groupDigits(buffer, regional);
    }
    // At most 14 fraction digits, then at most 15 significant digits in all.
    std::snprintf(buffer, sizeof buffer, "%.14Lf", x);
    std::string_view s(buffer);
    const auto point = s.find('.');
    std::string_view fraction = s.substr(point + 1);
    // When the 14-digit print has a nonzero fraction, it is printed again with only as many
    // fraction digits as leave 15 significant digits. An all-zero fraction keeps the 14-digit
    // print, whose zeros groupDigits then drops.
    if (fraction.find_first_not_of('0') != std::string_view::npos) {
        const size_t integerDigits = point - (s.front() == '-' ? 1 : 0);
        // Example: 1234.5 has 4 integer digits, so it gets 11 fraction digits, "1234.50000000000",
        // shown as "1 234,5". With 15 or more integer digits no fraction digit is left, and the
        // value rounds to a whole number.
        const int digits = integerDigits >= 15 ? 0 : int(15 - integerDigits);
        std::snprintf(buffer, sizeof buffer, "%.*Lf", digits, x);
    }
    return groupDigits(buffer, regional);
}

namespace {

// The common case, a whole amount as the field shows it ("-1 234 567"):
// read without allocating. False when the text needs the general reading.
bool readWhole(const QString &text, QChar separator, Amount &value)
{
    // Separators are skipped wherever they stand, so "12 34" reads 1234 here. Any other character,
    // including the decimal separator or an exponent, sends the text to the general reading.
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    bool negative = false;
    if (p != end && *p == QLatin1Char('-')) {
        negative = true;
        ++p;
    }
    std::int64_t v = 0;
    int digits = 0;
    for (; p != end; ++p) {
        if (*p == separator)
            continue;
        const char16_t c = p->unicode();
        // A cap of 18 digits keeps v below 10^18, inside int64 and exactly representable as an
        // Amount.
        if (c < u'0' || c > u'9' || ++digits > 18)
            return false;
        v = v * 10 + (c - u'0');
    }
    if (digits == 0)
        return false; // empty, a lone minus: the general reading says what they are
    value = negative ? -Amount(v) : Amount(v);
    return true;
}

} // namespace

Amount read(const QString &text, const RegionalSettings &regional)
{
    Amount whole;
    // The fast path answers most field texts. For example, "-1 234 567" with U+00A0 as the
    // separator gives -1234567 here.
    if (readWhole(text, regional.thousandsSeparator, whole))
        return whole;
    QString t = text;
    t.remove(regional.thousandsSeparator);
    // Nothing, or only separators, reads 0; a lone minus reads negative zero.
    if (t.isEmpty())
        return 0.0L;
    if (t == QLatin1String("-"))
        return -0.0L;

    // [-] digits [sep digits] [E [+-] digits], at least one mantissa digit.
    std::string ascii;
    ascii.reserve(size_t(t.size()));
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (t[i] == QLatin1Char('-'))
        ascii += t[i++].toLatin1();
    int mantissaDigits = 0;
    while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        ascii += t[i++].toLatin1();
        ++mantissaDigits;
    }
    if (i < n && t[i] == regional.decimalSeparator) {
        ascii += '.';
        ++i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            ascii += t[i++].toLatin1();
            ++mantissaDigits;
        }
    }
    // A number needs at least one mantissa digit, before or after the decimal separator. So ",5"
    // reads 0.5, while "," and "-E5" throw.
    bool ok = mantissaDigits > 0;
    if (ok && i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ascii += t[i++].toLatin1();
        int exponentDigits = 0;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            ascii += t[i++].toLatin1();
            ++exponentDigits;
        }
        // An exponent mark must be followed by at least one digit: "1E" and "1E+" throw.
        ok = exponentDigits > 0;
    }
    // Any character left over, such as a second decimal separator or a blank, makes the text no
    // number.
    ok = ok && i == n;

    long double value = 0;
    if (ok) {
        // Correctly rounded, independent of the process's LC_NUMERIC.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        char *end = nullptr;
        value = strtold_l(ascii.c_str(), &end, cLocale);
        // Overflow is no number; underflow reads as (signed) zero or a tiny value.
        ok = end == ascii.c_str() + ascii.size() && std::isfinite(value);
    }
    if (!ok)
        throw floatConversionError(t);
    return value;
}

std::optional<Amount> readTableAmount(const QString &cell, const RegionalSettings &regional)
{
    // Blanks are every control character, the space and U+00A0. They are trimmed from both ends
    // only.
    auto isBlank = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x00A0; };
    auto isGroupSeparator = [&](QChar c) {
        return c == QLatin1Char(' ') || c.unicode() == 0x00A0 || c == regional.thousandsSeparator;
    };
    qsizetype i = 0, e = cell.size();
    while (i < e && isBlank(cell[i]))
        ++i;
    while (e > i && isBlank(cell[e - 1]))
        --e;
    auto isDigit = [&](qsizetype k) { return k < e && cell[k] >= QLatin1Char('0') && cell[k] <= QLatin1Char('9'); };

    std::string c; // the number in C syntax
    // A leading plus is accepted and dropped; only a minus reaches the C string.
    if (i < e && (cell[i] == QLatin1Char('+') || cell[i] == QLatin1Char('-'))) {
        if (cell[i] == QLatin1Char('-'))
            c += '-';
        ++i;
    }
    int digits = 0;
    int group = 0; // digits of the current group of the whole part
    bool grouped = false;
    // A separator counts only when a digit follows it; otherwise the loop stops, and what remains
    // must be the decimal part or the exponent. "1 000 000" passes, while "1000 000" fails with a
    // first group of four.
    while (i < e) {
        if (isDigit(i)) {
            c += char(cell[i++].unicode());
            ++digits;
            ++group;
        } else if (isGroupSeparator(cell[i]) && isDigit(i + 1)) {
            // The group before a separator: one to three digits at the
            // front, exactly three after an earlier separator.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    // The group after the last separator must also have exactly three digits, so "12 34" gives
    // nothing.
    if (grouped && group != 3)
        return std::nullopt;
    if (i < e && cell[i] == regional.decimalSeparator) {
        c += '.';
        ++i;
        while (isDigit(i)) {
            c += char(cell[i++].unicode());
            ++digits;
        }
    }
    // digits counts both whole and fraction digits, so ",5" is 0.5, but "," or "-" gives nothing.
    if (digits == 0)
        return std::nullopt;
    if (i < e && (cell[i] == QLatin1Char('e') || cell[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < e && (cell[i] == QLatin1Char('+') || cell[i] == QLatin1Char('-')))
            c += char(cell[i++].unicode());
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            c += char(cell[i++].unicode());
    }
    if (i != e)
        return std::nullopt;
    // from_chars reads the C syntax whatever the process locale is.
    Amount x = 0;
    const char *last = c.data() + c.size();
    const auto [end, error] = std::from_chars(c.data(), last, x);
    // An exponent so negative that from_chars reports out of range reads as zero. The same report
    // without "e-" is an overflow and gives no value.
    if (error == std::errc::result_out_of_range && c.find("e-") != std::string::npos)
        return Amount(0);                    // too small to tell from zero
    if (error != std::errc() || end != last) // overflow included
        return std::nullopt;
    return x;
}

std::int64_t readTruncated(const QString &text, const RegionalSettings &regional)
{
    // An exception from read() propagates. An Amount's 64-bit significand holds both int64 limits
    // exactly, so the comparisons clamp before the cast could leave the range; "99 999 999 999 999
    // 999 999" gives the int64 maximum.
    const Amount v = std::trunc(read(text, regional));
    constexpr Amount lo = static_cast<Amount>(std::numeric_limits<std::int64_t>::min());
    constexpr Amount hi = static_cast<Amount>(std::numeric_limits<std::int64_t>::max());
    if (v <= lo)
        return std::numeric_limits<std::int64_t>::min();
    if (v >= hi)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

int readInteger(const QString &text)
{
    bool ok = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    // An optional sign is consumed first. An empty text or a lone sign leaves ok false and throws.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    if (i < n) {
        ok = true;
        for (; i < n; ++i) {
            const QChar c = text[i];
            // Stopping once value passes 2^32 keeps value*10+digit far below the long long limit,
            // and any such value is outside the int range anyway.
            if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > (1LL << 32)) {
                ok = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
    }
    if (negative)
        value = -value;
    // The range check runs after negation, so "-2147483648" reads while "2147483648" throws.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw integerConversionError(text);
    return int(value);
}

} // namespace vkt::numeric
