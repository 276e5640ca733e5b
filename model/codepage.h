#pragma once

// Windows-1250, the code page of the saved filling and of the print
// identifier: which characters it holds and the conversion both ways.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace vkt::codepage {

// The byte of a character in Windows-1250, or nothing when the code page
// lacks it (a character beyond U+FFFF, a lone surrogate, Cyrillic, …).
std::optional<unsigned char> byteOf(char32_t c);

// Whether every character of the text can be written in Windows-1250.
bool canEncode(QStringView text);

// The first character of the text that Windows-1250 cannot encode, as a
// code point (a surrogate pair counts as one character, a lone surrogate as
// itself); nothing when the whole text can be encoded.
std::optional<char32_t> firstUnencodable(QStringView text);

// The Hungarian message that refuses a character: "Ez a karakter nem
// használható: „Ж” (U+0416). A kitöltés csak Windows-1250 kódolású
// karaktereket tárolhat." (a character that cannot be shown is named by its
// code alone).
QString refusalMessage(char32_t c);

// Throws vkt::Error with the refusal message of the first character that
// Windows-1250 cannot encode; returns when the whole text can be encoded.
void requireEncodable(QStringView text);

// The text as Windows-1250 bytes; a character that the code page lacks
// becomes "?" (callers that must not lose text refuse such texts first).
QByteArray encode(QStringView text);

// Windows-1250 bytes as text; the five bytes without a character
// (0x81, 0x83, 0x88, 0x90, 0x98) become U+FFFD.
QString decode(const QByteArray &bytes);

} // namespace vkt::codepage
