#pragma once
// Text between the game (UTF-8) and Java strings (UTF-16). JNI's own "UTF"
// calls speak modified UTF-8, in which a character outside the Basic
// Multilingual Plane is two separately encoded surrogates and NUL is two bytes,
// so the bridge converts through UTF-16 itself, both ways.
//
// Neither direction fails or cuts the text short: a lone surrogate coming from
// Java and each maximal invalid byte sequence going to Java become U+FFFD.

#include <string>
#include <string_view>

namespace OrvenaSDK {

/// UTF-16 code units (a Java string) as UTF-8; lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
/// UTF-8 bytes as UTF-16 code units; invalid sequences (overlong forms, encoded
/// surrogates, values above U+10FFFF, stray or missing continuation bytes) become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace OrvenaSDK
