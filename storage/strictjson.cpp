/*
 * Checks a JSON text byte by byte against RFC 8259 and collects the literal text of each number,
 * keyed by its JSON path. requireStrict first refuses text that is not UTF-8 or that starts with a
 * BOM. It then hands the bytes to a Scanner, whose recursive value, object, array, string and
 * number methods move one shared cursor, m_at, forward through the text, building each value's
 * path with member and element as they descend. The first mismatch throws a Refusal carrying that
 * path and a Hungarian reason with the byte position. wholePartLongerThan later reads one
 * collected literal on its own to tell how many digits its whole part has.
 */
#include "storage/strictjson.h"

#include <QSet>
#include <QStringDecoder>

namespace vkt::storage::json {

// Uses the dotted form when the key is a plain identifier and the bracket form otherwise. Path "$"
// with key "osszeg" gives $.osszeg, while key "922" starts with a digit and gives $["922"]. An
// empty key, or one holding a space or a hyphen, also takes the bracket form.
QString member(const QString &path, const QString &key)
{
    bool plain = !key.isEmpty() && !key.front().isDigit();
    for (const QChar c : key)
        plain = plain && (c.isLetterOrNumber() || c == u'_');
    return plain ? path + u'.' + key : path + QStringLiteral("[\"%1\"]").arg(key);
}

// Appends the zero-based index in brackets, so "$.G" and 2 give $.G[2].
QString element(const QString &path, qsizetype index) { return path + QStringLiteral("[%1]").arg(index); }

namespace {

// The root value sits at depth 0 and each enclosing object or array adds one, so a value at depth
// 65 is refused.
constexpr int kDeepest = 64;

// Only the ASCII digits '0' to '9' count, whatever the locale or Unicode digit class.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Holds only a reference to the text, so the text must outlive the scanner; requireStrict uses it
// as a temporary within one expression.
class Scanner {
public:
    explicit Scanner(const QByteArray &text) : m_text(text) {}

    // Parses exactly one value with optional blanks on either side, and refuses at "$" anything
    // left after it. The literals are moved out on return, so run is meant to be called once.
    NumberLiterals run()
    {
        blanks();
        value(QStringLiteral("$"), 0);
        blanks();
        if (m_at < m_text.size())
            fail(QStringLiteral("$"), QStringLiteral("a JSON érték után még szöveg áll"));
        return std::move(m_numbers);
    }

private:
    // The position reported is m_at + 1, the one-based byte at which the scan stopped.
    [[noreturn]] void fail(const QString &path, const QString &what) const
    {
        throw Refusal{path, QStringLiteral("%1 (a(z) %2. bájtnál).").arg(what).arg(m_at + 1)};
    }

    // Past the end it yields '\0', so a check at the end of the text finds none of the characters
    // the scanner looks for.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool atEnd() const { return m_at >= m_text.size(); }

    void blanks()
    {
        // Only the four blanks that RFC 8259 allows are skipped; any other whitespace, such as a
        // form feed, stays and is refused by whatever comes next.
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    void expect(const QString &path, char c, const QString &what)
    {
        if (peek() != c || atEnd())
            fail(path, what);
        ++m_at;
    }

    // Dispatches on the first byte. Anything that does not open an object, array, string or word
    // goes to number, which refuses what is not a number, so "+1", ".5" and "NaN" all fail there.
    void value(const QString &path, int depth)
    {
        if (depth > kDeepest)
            fail(path, QStringLiteral("túl mélyen egymásba ágyazott érték"));
        if (atEnd())
            fail(path, QStringLiteral("a fájl itt véget ér, érték kellene"));
        switch (peek()) {
        case '{':
            object(path, depth);
            return;
        case '[':
            array(path, depth);
            return;
        case '"':
            string(path);
            return;
        case 't':
            word(path, "true");
            return;
        case 'f':
            word(path, "false");
            return;
        case 'n':
            word(path, "null");
            return;
        default:
            number(path);
            return;
        }
    }

    // The cursor is on '{' when this is called. An empty object is accepted and adds nothing.
    void object(const QString &path, int depth)
    {
        ++m_at; // '{'
        blanks();
        if (peek() == '}' && !atEnd()) {
            ++m_at;
            return;
        }
        QSet<QString> keys;
        for (;;) {
            blanks();
            if (peek() != '"' || atEnd())
                fail(path, QStringLiteral("kulcs (idézőjeles szöveg) kellene"));
            const QString key = string(path);
            const QString at = member(path, key);
            if (keys.contains(key))
                fail(at, QStringLiteral("a(z) „%1” kulcs kétszer szerepel ebben az objektumban").arg(key));
            keys.insert(key);
            blanks();
            expect(at, ':', QStringLiteral("kettőspont kellene a kulcs után"));
            blanks();
            value(at, depth + 1);
            blanks();
            // A comma always leads to another key, so a trailing comma before '}' is refused by
            // the key check above.
            if (peek() == ',' && !atEnd()) {
                ++m_at;
                continue;
            }
            expect(path, '}', QStringLiteral("vessző vagy „}” kellene"));
            return;
        }
    }

    // Each element's path comes from element() with its index. After a comma, value() is always
    // called, so a trailing comma before ']' falls into number and is refused.
    void array(const QString &path, int depth)
    {
        ++m_at; // '['
        blanks();
        if (peek() == ']' && !atEnd()) {
            ++m_at;
            return;
        }
        for (qsizetype i = 0;; ++i) {
            blanks();
            value(element(path, i), depth + 1);
            blanks();
            if (peek() == ',' && !atEnd()) {
                ++m_at;
                continue;
            }
            expect(path, ']', QStringLiteral("vessző vagy „]” kellene"));
            return;
        }
    }

    // Accumulates exactly four hex digits, upper or lower case: "00e9" steps through 0, 0, 14,
    // then 14·16+9 = 233.
    int hex4(const QString &path)
    {
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            int d = -1;
            if (isDigit(c))
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0 || atEnd())
                fail(path, QStringLiteral("a \\u után négy hexadecimális jegy kell"));
            v = v * 16 + d;
            ++m_at;
        }
        return v;
    }

    // The string's text, escapes resolved; the bytes are UTF-8 (checked before).
    QString string(const QString &path)
    {
        // Raw bytes are gathered and decoded only at an escape or at the closing quote, so decoded
        // escapes land between the text pieces in order. Segments split only at an ASCII quote or
        // backslash, which never occur inside a multibyte UTF-8 sequence, so each flush decodes
        // whole characters.
        ++m_at; // '"'
        QByteArray raw;
        QString text;
        const auto flush = [&] {
            text += QString::fromUtf8(raw);
            raw.clear();
        };
        for (;;) {
            if (atEnd())
                fail(path, QStringLiteral("a szöveg záró idézőjele hiányzik"));
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++m_at;
                flush();
                return text;
            }
            // Bytes below 0x20 must be escaped. The reason shows the byte as four uppercase hex
            // digits, so a raw tab, 0x09, is named U+0009.
            if (c < 0x20)
                fail(path,
                     QStringLiteral("nyers vezérlőkarakter (U+%1) áll a szövegben; JSON-ban csak "
                                    "\\u-val írható")
                         .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0')));
            if (c != '\\') {
                raw += char(c);
                ++m_at;
                continue;
            }
            flush();
            // The escape letter is consumed before the switch. At the end of the text peek gives
            // '\0', which lands in the default case.
            ++m_at;
            const char e = peek();
            ++m_at;
            switch (e) {
            case '"':
                text += u'"';
                break;
            case '\\':
                text += u'\\';
                break;
            case '/':
                text += u'/';
                break;
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                const int unit = hex4(path);
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    fail(path, QStringLiteral("magányos UTF-16 pótlókarakter (\\u%1)").arg(unit, 4, 16));
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (peek() != '\\' || m_at + 1 >= m_text.size() || m_text[m_at + 1] != 'u')
                        fail(path, QStringLiteral("magányos UTF-16 pótlókarakter (\\u%1)").arg(unit, 4, 16));
                    // Skips the backslash and the 'u' of the second escape before reading its
                    // digits.
                    m_at += 2;
                    const int low = hex4(path);
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail(path, QStringLiteral("magányos UTF-16 pótlókarakter (\\u%1)").arg(unit, 4, 16));
                    text += QChar(char16_t(unit));
                    text += QChar(char16_t(low));
                } else {
                    text += QChar(char16_t(unit));
                }
                break;
            }
            default:
                // Steps back so that the reported byte is the unknown escape letter itself.
                --m_at;
                fail(path, QStringLiteral("ismeretlen \\ jelsorozat a szövegben"));
            }
        }
    }

    // Compares only the word's own bytes. Whatever follows, as in "truex", is left to the caller,
    // whose next check refuses it.
    void word(const QString &path, const char *w)
    {
        const QByteArray expected(w);
        if (m_text.mid(m_at, expected.size()) != expected)
            fail(path, QStringLiteral("nem JSON érték"));
        m_at += expected.size();
    }

    void digits()
    {
        while (!atEnd() && isDigit(peek()))
            ++m_at;
    }

    // Follows the grammar quoted in notNumber. "01" fails because the leading 0 is taken alone and
    // then '1' fails the separator check; "1." fails because a digit must follow the point; "-"
    // alone fails because a digit must follow the sign.
    void number(const QString &path)
    {
        const qsizetype start = m_at;
        const QString notNumber =
            QStringLiteral("nem JSON szám (RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?)");
        if (peek() == '-' && !atEnd())
            ++m_at;
        if (atEnd() || !isDigit(peek()))
            fail(path, notNumber);
        if (peek() == '0')
            ++m_at;
        else
            digits();
        if (!atEnd() && peek() == '.') {
            ++m_at;
            if (atEnd() || !isDigit(peek()))
                fail(path, notNumber);
            digits();
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++m_at;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++m_at;
            if (atEnd() || !isDigit(peek()))
                fail(path, notNumber);
            digits();
        }
        // A number runs into the next token only through a blank or a separator.
        if (!atEnd() && !QByteArrayView(" \t\r\n,]}").contains(peek()))
            fail(path, notNumber);
        // Stored under the value's path. Each path occurs once, because duplicate keys are refused
        // before their values are read.
        m_numbers.insert(path, m_text.mid(start, m_at - start));
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
    NumberLiterals m_numbers;
};

} // namespace

// UTF-8 is checked over the whole text first, because string() decodes its pieces as UTF-8. The
// BOM is checked afterwards, because a BOM is itself valid UTF-8 and would pass the first check.
NumberLiterals requireStrict(const QByteArray &text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(text).operator QString();
    if (utf8.hasError())
        throw Refusal{QStringLiteral("$"), QStringLiteral("a fájl nem UTF-8 szöveg.")};
    if (text.startsWith("\xEF\xBB\xBF"))
        throw Refusal{QStringLiteral("$"),
                      QStringLiteral("a fájl elején bájtsorrend-jel (BOM) áll; JSON-ban nem lehet.")};
    return Scanner(text).run();
}

// Counts the digits before the decimal point once the exponent is applied and leading zeros are
// dropped. It expects a literal shaped as requireStrict accepts.
bool wholePartLongerThan(const QByteArray &literal, int digits)
{
    QByteArrayView rest(literal);
    if (rest.startsWith('-'))
        rest = rest.sliced(1);
    // An accepted literal holds at most one exponent marker, and the max of the two searches picks
    // whichever was found, or -1 if there is none.
    const qsizetype e = std::max(rest.indexOf('e'), rest.indexOf('E'));
    const QByteArrayView mantissa = e < 0 ? rest : rest.first(e);
    // The exponent, held back from overflowing: beyond a few thousand it
    // says the same.
    qint64 exponent = 0;
    if (e >= 0) {
        QByteArrayView ex = rest.sliced(e + 1);
        const bool negative = ex.startsWith('-');
        if (ex.startsWith('-') || ex.startsWith('+'))
            ex = ex.sliced(1);
        for (const char c : ex)
            exponent = std::min<qint64>(exponent * 10 + (c - '0'), 100000);
        if (negative)
            exponent = -exponent;
    }
    const qsizetype point = mantissa.indexOf('.');
    const QByteArrayView whole = point < 0 ? mantissa : mantissa.first(point);
    const QByteArrayView fraction = point < 0 ? QByteArrayView() : mantissa.sliced(point + 1);
    // The significant digits and where the decimal point stands among them.
    QByteArray significant = whole.toByteArray() + fraction.toByteArray();
    // For "0.00123e5": whole is "0", fraction is "00123", significant is "000123", and pointAfter
    // is 1+5 = 6. The three leading zeros bring it to 3, matching the three whole digits of 123.
    // For "1e400", pointAfter is 401.
    qint64 pointAfter = whole.size() + exponent;
    qsizetype lead = 0;
    while (lead < significant.size() && significant[lead] == '0')
        ++lead;
    // An all-zero literal such as "0.000e9" has no whole digits, so the answer is false.
    if (lead == significant.size())
        return false; // zero
    pointAfter -= lead;
    // A value below one gives zero or less: "0.001" has pointAfter 1 and three leading zeros, so
    // it ends at -2.
    return pointAfter > digits;
}

} // namespace vkt::storage::json
