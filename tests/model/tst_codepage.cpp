/*
 * Tests the Windows-1250 code page helpers by checking them against one another. Decode is checked
 * against encode and byteOf, firstUnencodable against canEncode and the '?' that encode writes,
 * and the refusal message against canEncode itself.
 */
#include "model/codepage.h"

#include <QTest>

using namespace vkt;

// Windows-1250: which characters the saved filling can hold.
class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    // Every byte that has a character decodes to it and encodes back to the
    // same byte; the five bytes without one decode to U+FFFD, which the code
    // page cannot hold.
    void everyByteRoundTrips()
    {
        // These bytes have no character in the code page. Their count, 5, is what the next test
        // subtracts from 256.
        const QList<int> holes = {0x81, 0x83, 0x88, 0x90, 0x98};
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString text = codepage::decode(byte);
            // Each single byte must give exactly one UTF-16 unit, so no byte decodes to nothing or
            // to a pair.
            QCOMPARE(text.size(), 1);
            if (holes.contains(b)) {
                QCOMPARE(text[0], QChar(QChar::ReplacementCharacter));
                QVERIFY(!codepage::canEncode(text));
                continue;
            }
            // On failure the byte is printed in hex, e.g. 'a5' for 0xA5.
            QVERIFY2(codepage::canEncode(text), qPrintable(QString::number(b, 16)));
            QCOMPARE(codepage::encode(text), byte);
        }
    }

    // Every character that encodes comes from exactly one byte.
    void encodableCharactersAreTheDecodedBytes()
    {
        int encodable = 0;
        // Only the Basic Multilingual Plane is scanned, as QChar(c) holds one UTF-16 unit.
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (codepage::byteOf(c)) {
                ++encodable;
                QCOMPARE(codepage::decode(QByteArray(1, char(*codepage::byteOf(c)))), QString(QChar(c)));
            }
        // 251 characters, one per byte that has a character, so with the round trip above, byteOf
        // and decode are exact inverses.
        QCOMPARE(encodable, 256 - 5);
    }

    void firstUnencodable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: none
        // clang-format off
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("Hungarian") << QStringLiteral("Árvíztűrő tükörfúrógép ŐŰőű €") << -1;
        QTest::newRow("Cyrillic after Latin") << QStringLiteral("Kft. Жук") << 0x0416;
        QTest::newRow("Chinese") << QStringLiteral("税") << 0x7A0E;
        // The whole code point U+1F600 is reported, not the high surrogate of its UTF-16 pair.
        QTest::newRow("emoji is one character") << QStringLiteral("a😀b") << 0x1F600;
        // A surrogate with no partner is reported as the surrogate unit itself.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u'x' << 0xD83D;
        QTest::newRow("lone low surrogate") << u'x' + QString(QChar(0xDE00)) << 0xDE00;
        // The leftmost offending character is the one reported, here ÿ.
        QTest::newRow("first of two") << QStringLiteral("ÿ ő") << 0x00FF;
        QTest::newRow("replacement character") << QString(QChar(0xFFFD)) << 0xFFFD;
        // U+00A0 has a byte of its own, so the no-break space that groups digits in amounts can be
        // saved.
        QTest::newRow("no-break space is held") << QString(QChar(0x00A0)) << -1;
        // clang-format on
    }
    void firstUnencodable()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<char32_t> c = codepage::firstUnencodable(text);
        // A missing result is mapped to -1, so that one int column covers both outcomes.
        QCOMPARE(c ? int(*c) : -1, expected);
        // canEncode must agree with firstUnencodable on every row.
        QCOMPARE(codepage::canEncode(text), expected < 0);
        // Even when a character is refused, encode still returns bytes, with '?' in its place.
        if (expected >= 0)
            QVERIFY(codepage::encode(text).contains('?'));
    }

    void refusalNamesTheCharacter_data()
    {
        QTest::addColumn<uint>("c");
        QTest::addColumn<QString>("named");
        // clang-format off
        QTest::newRow("letter") << 0x0416u << QStringLiteral("„Ж” (U+0416)");
        QTest::newRow("emoji") << 0x1F600u << QStringLiteral("„😀” (U+1F600)");
        // For a lone surrogate, only its U+ code is required in the message.
        QTest::newRow("lone surrogate") << 0xD83Du << QStringLiteral("U+D83D");
        // clang-format on
    }
    void refusalNamesTheCharacter()
    {
        QFETCH(uint, c);
        QFETCH(QString, named);
        const QString message = codepage::refusalMessage(char32_t(c));
        QVERIFY2(message.contains(named), qPrintable(message));
        // With the named character removed, the rest of the message, including the „ and ”
        // quotation marks, must itself be encodable.
        QVERIFY(codepage::canEncode(QString(message).remove(named)));
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
