#pragma once

// libcrypto, for the AES of the cipher alone, loaded when a filling is first
// enciphered or deciphered (or its version is asked for), not with the
// program: its loading and relocation took about 3 ms of every start, before
// the window could open, for a library that only saving and loading use.
// Private to storage/: the rest of the program asks storage/cipher.h.

#include <QString>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace vkt::storage::crypto {

// The functions of libcrypto that the program calls, with the library's own
// signatures.
struct Functions {
    decltype(&EVP_CIPHER_CTX_new) newCipherContext;
    decltype(&EVP_CIPHER_CTX_free) freeCipherContext;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding;
    decltype(&EVP_CipherInit_ex) cipherInit;
    decltype(&EVP_CipherUpdate) cipherUpdate;
    decltype(&EVP_CipherFinal_ex) cipherFinal;
    decltype(&EVP_aes_128_ecb) aes128Ecb;
    decltype(&OpenSSL_version) version;
};

// The library of the major version the program was built against
// (libcrypto.so.3), loaded on the first call. Throws vkt::Error naming the
// library or the function when it cannot be loaded; the next call tries
// again.
const Functions &functions();

// The functions from the library NAME of the major VERSION (QLibrary's
// naming: "crypto", 3 is libcrypto.so.3). Throws vkt::Error naming the
// library, or the first function it lacks.
Functions load(const QString &name, int version);

// The loaded library's own version text ("OpenSSL 3.0.…").
QString versionText();

} // namespace vkt::storage::crypto
