// The cipher envelope of the saved file: AES-128 ECB blocks with a counted
// final block, the password digest, and the lenient Base64 reader.

#include "model/error.h"
#include "storage/cipher.h"

#include "filling_fixture.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace vkt::storage;
using vkt::storage::test::errorOf;

namespace {

// Views the key's bytes as a byte array, so keys can be compared and printed as hex.
QByteArray bytesOf(const Key128 &k)
{
    return QByteArray(reinterpret_cast<const char *>(k.data()), qsizetype(k.size()));
}

Key128 keyFromHex(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    Key128 k{};
    // Copies exactly 16 bytes, so the hex text must give at least 16 bytes.
    std::copy_n(b.constData(), 16, reinterpret_cast<char *>(k.data()));
    return k;
}

// pi = 16 atan(1/5) - 4 atan(1/239) in fixed point: word 0 the integer part,
// then 32-bit fraction words, most significant first.
using Fixed = std::vector<std::uint32_t>;

// Long division by a 32-bit divisor, starting at the most significant word. Each step divides the
// remainder, shifted up 32 bits, plus the current word. The new remainder, always below d, carries
// into the next word. Bits past the last word are dropped, so the quotient is truncated.
void divide(Fixed &x, std::uint32_t d)
{
    std::uint64_t r = 0;
    for (auto &w : x) {
        const std::uint64_t cur = r << 32 | w;
        w = std::uint32_t(cur / d);
        r = cur % d;
    }
}

void addTo(Fixed &a, const Fixed &b, bool subtract)
{
    std::int64_t carry = 0;
    // Runs from the least significant word up to word 0, carrying or borrowing one unit into the
    // next more significant word; a carry out of word 0 is lost.
    for (size_t i = a.size(); i-- > 0;) {
        std::int64_t v = std::int64_t(a[i]) + (subtract ? -std::int64_t(b[i]) : std::int64_t(b[i])) + carry;
        carry = 0;
        while (v < 0) {
            v += std::int64_t(1) << 32;
            --carry;
        }
        if (v >= (std::int64_t(1) << 32)) {
            v -= std::int64_t(1) << 32;
            ++carry;
        }
        a[i] = std::uint32_t(v);
    }
}

bool isZero(const Fixed &x)
{
    return std::all_of(x.begin(), x.end(), [](std::uint32_t w) { return w == 0; });
}

// Sums factor * arctan(1/x) = factor/x - factor/(3x^3) + factor/(5x^5) - ... Here power holds
// factor/x^(2k+1), each term divides it by 2k+1, and odd k subtract. The loop stops once power
// truncates to zero at this precision. For factor 16 and x 5, power runs 3.2, 0.128, 0.00512, ...,
// and the sum starts 3.2 - 0.128/3 + 0.00512/5.
Fixed arctanInverse(std::uint32_t factor, std::uint32_t x, size_t words)
{
    Fixed sum(words, 0), power(words, 0);
    power[0] = factor;
    divide(power, x);
    for (std::uint32_t k = 0; !isZero(power); ++k) {
        Fixed term = power;
        divide(term, 2 * k + 1);
        addTo(sum, term, k % 2 == 1);
        // x * x must fit in 32 bits; 239 * 239 = 57121 does.
        divide(power, x * x);
    }
    return sum;
}

} // namespace

// QTest runs each slot ending in _data to build rows, then runs the slot of the same name once per
// row.
class TestCipher : public QObject {
    Q_OBJECT
private slots:
    void piTableIsPi();
    void aesKnownAnswer();
    void base64Rfc4648_data();
    void base64Rfc4648();
    void lenientDecoder_data();
    void lenientDecoder();
    void envelopeLengths_data();
    void envelopeLengths();
    void finalBlockCount();
    void decryptFailures_data();
    void decryptFailures();
    void passwordPadding();
    void longPasswords();
    void keyKnownAnswers_data();
    void keyKnownAnswers();
};

void TestCipher::piTableIsPi()
{
    // 69 words in all; the four guard words take the truncation error of the many divisions, so it
    // stays out of the 64 compared words.
    const size_t words = 1 + 64 + 4; // integer word, 2048 bits, guard words
    Fixed pi = arctanInverse(16, 5, words);
    // 16 atan(1/5) minus 4 atan(1/239).
    addTo(pi, arctanInverse(4, 239, words), true);
    // Word 0 holds the integer part.
    QCOMPARE(pi[0], 3u);
    QByteArray derived;
    // Fraction words 1 to 64 give four bytes each, most significant first: the 256 bytes of the
    // table.
    for (size_t i = 1; i <= 64; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            derived.append(char(pi[i] >> shift));
    const QByteArray table(reinterpret_cast<const char *>(cipher::piFraction.data()), 256);
    QCOMPARE(table.toHex(), derived.toHex());
    // Also pins the first eight bytes to a literal, independent of the fixed-point code above.
    QCOMPARE(table.left(8).toHex(), QByteArray("243f6a8885a308d3"));
}

void TestCipher::aesKnownAnswer()
{
    // FIPS-197 appendix C.1.
    const Key128 key = keyFromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray cipherText = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    // Checks both directions against one known block.
    QCOMPARE(cipher::aesEncryptBlocks(key, plain).toHex(), cipherText.toHex());
    QCOMPARE(cipher::aesDecryptBlocks(key, cipherText).toHex(), plain.toHex());
    // Electronic code book: equal blocks encipher equally, each on its own.
    QCOMPARE(cipher::aesEncryptBlocks(key, plain + plain).toHex(), (cipherText + cipherText).toHex());
}

void TestCipher::base64Rfc4648_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    // clang-format off
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    // The encoded side lists the whole alphabet in order, so each of the 64 characters is mapped
    // once.
    QTest::newRow("all alphabet") << QByteArray::fromHex("00108310518720928b30d38f41149351559761969b71d79f8218a39259a7a29aabb2dbafc31cb3d35db7e39ebbf3dfbf") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    // clang-format on
}

void TestCipher::base64Rfc4648()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);
    QCOMPARE(cipher::base64Encode(plain), encoded);
    // Both directions; the decoded bytes are compared as hex so a mismatch prints readably.
    QCOMPARE(cipher::base64Decode(encoded).toHex(), plain.toHex());
}

void TestCipher::lenientDecoder_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes"); // hex
    QTest::addColumn<QString>("error");
    const QString invalid = QStringLiteral("Invalid Base64 Character");
    // "-" and "," lie in range but outside the alphabet: value 127, no error.
    // clang-format off
    QTest::newRow("minus") << QByteArray("-AAA") << QByteArray("fc0000") << QString();
    // In the second slot, 127 << 12 is 0x7f000, read as the three bytes 07 f0 00.
    QTest::newRow("comma") << QByteArray("A,AA") << QByteArray("07f000") << QString();
    // '=' in the first two places acts like '-' and ',' and gives the same bytes.
    QTest::newRow("= first") << QByteArray("=AAA") << QByteArray("fc0000") << QString();
    QTest::newRow("= second") << QByteArray("A=AA") << QByteArray("07f000") << QString();
    // '=' in the third place ends the group after one byte, even when a character follows it.
    QTest::newRow("= third only") << QByteArray("QU=B") << QByteArray("41") << QString();
    QTest::newRow("= fourth") << QByteArray("QUI=") << QByteArray("4142") << QString();
    // Padding does not end the text; decoding goes on with the next group.
    QTest::newRow("padding mid-text") << QByteArray("QQ==QUJD") << QByteArray("41414243") << QString();
    QTest::newRow("trailing CR LF") << QByteArray("Zm9vYmFy\r\n") << QByteArray() << invalid;
    QTest::newRow("trailing LF") << QByteArray("Zm9vYmFy\n") << QByteArray() << invalid;
    QTest::newRow("blank") << QByteArray("Zm9v YmF") << QByteArray() << invalid;
    QTest::newRow("above z") << QByteArray("Zm9{") << QByteArray() << invalid;
    QTest::newRow("below +") << QByteArray("Zm9*") << QByteArray() << invalid;
    QTest::newRow("8-bit") << QByteArray("Zm9\xe9") << QByteArray() << invalid;
    // Six characters leave a group of two unfinished, and that is refused.
    QTest::newRow("incomplete group") << QByteArray("Zm9vYm") << QByteArray() << invalid;
    // clang-format on
}

void TestCipher::lenientDecoder()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QByteArray decoded;
    // The decode runs inside errorOf, so a thrown error becomes the compared text; the bytes are
    // checked only when no error is expected.
    QCOMPARE(errorOf([&] { decoded = cipher::base64Decode(text); }), error);
    if (error.isEmpty())
        QCOMPARE(decoded.toHex(), bytes);
}

void TestCipher::envelopeLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("base64Length");
    QTest::addColumn<QByteArray>("ending");
    // clang-format off
    QTest::newRow("0") << 0 << 24 << QByteArray("==");
    QTest::newRow("1") << 1 << 24 << QByteArray("==");
    QTest::newRow("15") << 15 << 24 << QByteArray("==");
    QTest::newRow("16") << 16 << 44 << QByteArray("=");
    QTest::newRow("17") << 17 << 44 << QByteArray("=");
    QTest::newRow("31") << 31 << 44 << QByteArray("=");
    QTest::newRow("32") << 32 << 64 << QByteArray();
    QTest::newRow("47") << 47 << 64 << QByteArray();
    QTest::newRow("48") << 48 << 88 << QByteArray("==");
    QTest::newRow("1000") << 1000 << 1344 << QByteArray();
    // clang-format on
}

void TestCipher::envelopeLengths()
{
    QFETCH(int, length);
    QFETCH(int, base64Length);
    QFETCH(QByteArray, ending);
    QByteArray plain;
    for (int i = 0; i < length; ++i)
        plain.append(char((i * 37 + 11) & 0xFF)); // any byte value, CR, LF and 0 included
    RijndaelEnvelope env;
    env.deriveKey("titok");
    const QByteArray text = env.encrypt(plain);
    QCOMPARE(text.size(), base64Length);
    // The envelope always adds one block: length / 16 whole blocks plus a final block, even when
    // length is a multiple of 16. For length 16, 32 bytes encode to 4 * (34 / 3) = 44 characters.
    // For 1000, 63 blocks give 1008 bytes and 1344 characters.
    QCOMPARE(text.size(), 4 * ((16 * (length / 16 + 1) + 2) / 3));
    // The padding is exactly the expected run: 32 bytes leave a remainder of 2 when divided by 3,
    // so one '=', and 16 bytes leave 1, so two.
    if (ending.isEmpty())
        QVERIFY(!text.endsWith('='));
    else
        QVERIFY(text.endsWith(ending) && !text.endsWith("=" + ending));
    const auto back = env.decrypt(text);
    QVERIFY(back.has_value());
    QCOMPARE(back->toHex(), plain.toHex());
    QCOMPARE(env.encrypt(plain), text); // no random element
}

void TestCipher::finalBlockCount()
{
    RijndaelEnvelope env;
    env.deriveKey("");
    const QByteArray plain("0123456789abcdefXYZ"); // 16 + 3
    // Undoes the Base64 and the block cipher but not the final-block handling, which exposes the
    // raw final block.
    const QByteArray raw = cipher::aesDecryptBlocks(env.key(), cipher::base64Decode(env.encrypt(plain)));
    QCOMPARE(raw.size(), 32);
    QCOMPARE(raw.left(16), plain.left(16));
    // The final block holds the 3 leftover bytes, then zeros, then the count 3 in its last byte.
    QCOMPARE(raw.mid(16).toHex(), QByteArray("58595a00000000000000000000000003"));

    // A count of 16 or more cannot come from enciphering: no plaintext.
    for (int count : {16, 17, 255}) {
        QByteArray block(16, 'x');
        block[15] = char(count);
        // Builds a well-formed two-block text whose final block claims count bytes.
        const QByteArray text = cipher::base64Encode(cipher::aesEncryptBlocks(env.key(), plain.left(16) + block));
        QVERIFY2(!env.decrypt(text).has_value(), qPrintable(QString::number(count)));
    }
    // Bytes after the last whole block are ignored.
    QCOMPARE(*env.decrypt(env.encrypt("abc") + "QUJD"), QByteArray("abc"));
}

void TestCipher::decryptFailures_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const QString format = QStringLiteral("Invalid file format");
    // clang-format off
    QTest::newRow("empty") << QByteArray() << format;
    // 20 Base64 characters give 15 bytes, short of one block.
    QTest::newRow("15 bytes") << QByteArray("AAAAAAAAAAAAAAAAAAAA") << format;
    // Whole blocks followed by CR LF raise the Base64 error rather than the format error, so the
    // Base64 check comes first.
    QTest::newRow("line break") << QByteArray("AAAAAAAAAAAAAAAAAAAAAA==\r\n") << QStringLiteral("Invalid Base64 Character");
    // clang-format on
}

void TestCipher::decryptFailures()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    RijndaelEnvelope env;
    env.deriveKey("x");
    const Key128 before = env.key();
    QCOMPARE(errorOf([&] { (void)env.decrypt(text); }), error);
    // A failed decrypt leaves the derived key unchanged.
    QCOMPARE(env.key(), before);
}

void TestCipher::passwordPadding()
{
    // A password whose length is a multiple of 8 gets a whole block of padding
    // 01 00 .. 00, so it never equals a shorter password plus that padding.
    const QByteArray seven("abcdefg");
    // Seven bytes plus the 01 that would pad them must not derive the same key as the seven bytes
    // alone.
    QVERIFY(cipher::passphraseKey(seven) != cipher::passphraseKey(seven + '\x01'));
    QVERIFY(cipher::passphraseKey(QByteArray()) != cipher::passphraseKey(QByteArray::fromHex("0100000000000000")));
    QVERIFY(cipher::passphraseKey(QByteArray()) != Key128{});
    // Deterministic, and every byte counts, the last ones included.
    QCOMPARE(cipher::passphraseKey("titok"), cipher::passphraseKey("titok"));
    QVERIFY(cipher::passphraseKey("titok") != cipher::passphraseKey("Titok"));
    QVERIFY(cipher::passphraseKey("titok") != cipher::passphraseKey("titoK"));
    QVERIFY(cipher::passphraseKey("abcdefgh") != cipher::passphraseKey("abcdefgi"));
}

void TestCipher::longPasswords()
{
    // Past 256 bytes the digest index wraps and the accumulator keeps taking
    // bytes: bytes beyond 256 still change the key.
    QByteArray base(300, 'a');
    QByteArray changed = base;
    changed[290] = 'b';
    QVERIFY(cipher::passphraseKey(base) != cipher::passphraseKey(changed));
    // The 257th byte alone still changes the key.
    QVERIFY(cipher::passphraseKey(base.left(256)) != cipher::passphraseKey(base.left(257)));
    changed = base;
    changed[256] = 'b';
    QVERIFY(cipher::passphraseKey(base) != cipher::passphraseKey(changed));
}

void TestCipher::keyKnownAnswers_data()
{
    // Keys derived once with this implementation and matched against a
    // separate re-implementation of the derivation; they guard it against
    // accidental change.
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("key");
    // clang-format off
    QTest::newRow("empty") << QByteArray() << QByteArray("0bd132aa831c56ac1f92e61084a342d2");
    QTest::newRow("titok") << QByteArray("titok") << QByteArray("773b36ddbc78879e4b10e814c3870cc0");
    QTest::newRow("7 bytes") << QByteArray("jelszo7") << QByteArray("857508d31e949c5187e479fd395dd92d");
    QTest::newRow("8 bytes") << QByteArray("jelszo78") << QByteArray("c918f2013a3ce20ea027043f808c589f");
    QTest::newRow("accented") << QByteArray("jelsz\xf3\xf5") << QByteArray("539cc33f1989c2a3bba71b36489c0d71");
    QTest::newRow("300 bytes") << QByteArray(300, 'z') << QByteArray("408ac07c7446f540e6c1cc8814c4ab24");
    // clang-format on
}

void TestCipher::keyKnownAnswers()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, key);
    // Compared as hex text against the expected column.
    QCOMPARE(bytesOf(cipher::passphraseKey(password)).toHex(), key);
}

// No application object is created; these tests only call the cipher functions.
QTEST_APPLESS_MAIN(TestCipher)
#include "tst_cipher.moc"
