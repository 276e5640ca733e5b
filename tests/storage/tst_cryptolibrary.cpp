// libcrypto is loaded when the first block is enciphered, not with the
// program, and a library that cannot serve is refused with a message that
// names what is missing.

#include "model/error.h"
#include "storage/cipher.h"
#include "storage/cryptolibrary.h"

#include <QFile>
#include <QTest>

using namespace vkt;
using namespace vkt::storage;

namespace {

// Whether a libcrypto is mapped into this process.
bool libcryptoMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    return maps.readAll().contains("/libcrypto.so");
}

} // namespace

class TestCryptoLibrary : public QObject {
    Q_OBJECT

private slots:
    void loadedOnFirstUse()
    {
        // Nothing of this test has touched the cipher yet.
        QVERIFY2(!libcryptoMapped(), "libcrypto is loaded with the program");
        // FIPS-197, appendix C.1: the first use loads the library and gives AES.
        Key128 key;
        for (int i = 0; i < 16; ++i)
            key[size_t(i)] = std::uint8_t(i);
        const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        QCOMPARE(cipher::aesEncryptBlocks(key, plain).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
        QVERIFY(libcryptoMapped());
        QVERIFY(crypto::versionText().startsWith(QLatin1String("OpenSSL ")));
    }

    void unusableLibraryRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("named");
        // clang-format off
        QTest::newRow("no such library") << "vkt-no-such-crypto" << 3 << "libvkt-no-such-crypto.so.3";
        QTest::newRow("a library without the cipher") << "Qt6Core" << 6 << "EVP_CIPHER_CTX_new";
        // clang-format on
    }
    void unusableLibraryRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, version);
        QFETCH(QString, named);
        try {
            crypto::load(name, version);
            QFAIL("loaded");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }
};

QTEST_APPLESS_MAIN(TestCryptoLibrary)
#include "tst_cryptolibrary.moc"
