#include "sdk/jni/JavaText.h"

#include "engine/Utf8.h"

namespace OrvenaSDK {

namespace {

using tw::AppendUtf8;

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// Well-formed sequences as the Unicode standard tabulates them: the lead byte
// fixes the length and the range of the second byte (which excludes overlong
// forms, encoded surrogates and values above U+10FFFF); later bytes are 80..BF.
// A sequence that breaks off is replaced as a whole by one U+FFFD and decoding
// resumes at the byte that broke it.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            cp = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            cp = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            out += kReplacement;  // a continuation byte, C0, C1 or F5..FF in lead position
            ++i;
            continue;
        }
        ++i;
        bool whole = true;
        for (int k = 0; k < follow; ++k) {
            if (i >= text.size()) {
                whole = false;
                break;
            }
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < low || c > high) {
                whole = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            ++i;
            low = 0x80;
            high = 0xBF;
        }
        if (whole) {
            AppendUtf16(out, cp);
        } else {
            out += kReplacement;
        }
    }
    return out;
}

}  // namespace OrvenaSDK
