#include "storage/cryptolibrary.h"

#include "model/error.h"

#include <QLibrary>

namespace vkt::storage::crypto {

namespace {

// Resolves one function into its pointer; throws when the library lacks it.
template <typename Pointer>
void resolve(QLibrary &library, const char *name, Pointer &into)
{
    into = reinterpret_cast<Pointer>(library.resolve(name));
    if (!into)
        throw Error(QStringLiteral("A titkosító könyvtárban (%1) nincs meg a(z) %2 függvény.")
                        .arg(library.fileName(), QString::fromLatin1(name)));
}

} // namespace

Functions load(const QString &name, int version)
{
    // Never unloaded: the functions stay valid until the program ends.
    QLibrary library(name, version);
    if (!library.load()) {
        qWarning("%s", qPrintable(library.errorString())); // the loader's own words, for whoever diagnoses it
        throw Error(QStringLiteral("A titkosító könyvtár (lib%1.so.%2) nem tölthető be, ezért a kitöltés nem "
                                   "menthető és nem tölthető be. Telepítse a könyvtárat (Debianon a libssl%2 "
                                   "csomag).")
                        .arg(name)
                        .arg(version));
    }
    Functions f{};
    resolve(library, "EVP_CIPHER_CTX_new", f.newCipherContext);
    resolve(library, "EVP_CIPHER_CTX_free", f.freeCipherContext);
    resolve(library, "EVP_CIPHER_CTX_set_padding", f.setPadding);
    resolve(library, "EVP_CipherInit_ex", f.cipherInit);
    resolve(library, "EVP_CipherUpdate", f.cipherUpdate);
    resolve(library, "EVP_CipherFinal_ex", f.cipherFinal);
    resolve(library, "EVP_aes_128_ecb", f.aes128Ecb);
    resolve(library, "OpenSSL_version", f.version);
    return f;
}

const Functions &functions()
{
    // A failed load leaves the static uninitialised, so a later call tries again.
    static const Functions loaded = load(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    return loaded;
}

QString versionText() { return QString::fromLatin1(functions().version(OPENSSL_VERSION)); }

} // namespace vkt::storage::crypto
