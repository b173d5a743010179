// Text crossing the JNI bridge: UTF-8 on the game's side, UTF-16 on Java's.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sdk/jni/JavaText.h"

using namespace OrvenaSDK;

namespace {

/// The code units in hex, so that a failure shows which unit differs.
std::string Units(const std::u16string& text) {
    std::string out;
    // Four digits, a space and the closing NUL take 6 of the 8 characters.
    char buf[8];
    for (char16_t u : text) {
        std::snprintf(buf, sizeof(buf), "%04X ", static_cast<unsigned>(u));
        out += buf;
    }
    return out;
}
// The same for bytes. The cast matters where char is signed: 0xC3 would otherwise be widened to a
// negative int and print as FFFFFFC3.
std::string Bytes(const std::string& text) {
    std::string out;
    char buf[8];
    for (char c : text) {
        std::snprintf(buf, sizeof(buf), "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

// U+FFFD in UTF-8, the character that stands in for anything that cannot be converted.
const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(JavaText, WellFormedTextKeepsEveryCharacterBothWays) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII", "Ann {\"k\":1}", u"Ann {\"k\":1}"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"three bytes", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"last of the plane", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four bytes", "G\xF0\x9F\x98\x80", u"G\xD83D\xDE00"},
        {"last character", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"mixed", "t\xF0\x9F\x98\x80k\xC3\xA9\xE4\xB8\xAD", u"t\xD83D\xDE00k\u00E9\u4E2D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.utf16));
        EXPECT_EQ(Bytes(Utf16ToUtf8(c.utf16)), Bytes(c.utf8));
    }
}

TEST(JavaText, InvalidUtf8BecomesReplacementCharactersAndTheTextAroundIsKept) {
    const char16_t r = 0xFFFD;
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // A cut sequence counts as one error as far as it was valid: F0 9F 98 before a letter gives
    // one replacement. Where the second byte is already impossible, as 80 after E0, each byte gets
    // its own, so E0 80 AF gives three. The letters after the escapes are not hex digits, since \x
    // would swallow those.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", {u'a', r, u'z'}},
        {"byte never used", "a\xFFz", {u'a', r, u'z'}},
        {"lead above the range", "\xF5\x80\x80\x80", {r, r, r, r}},
        {"NUL in the two-byte form JNI uses", "x\xC0\x80y", {u'x', r, r, u'y'}},
        {"overlong three-byte slash", "\xE0\x80\xAF", {r, r, r}},
        {"encoded surrogate half", "\xED\xA0\xBD\xED\xB8\x80", {r, r, r, r, r, r}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {r, r, r, r}},
        {"four-byte cut by a letter", "\xF0\x9F\x98x", {r, u'x'}},
        {"three-byte cut at the end", "ok\xE4\xB8", {u'o', u'k', r}},
        {"lead after lead", "\xC3\xC3\xA9", {r, 0x00E9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.utf16));
    }
}

// Checked in one direction only, because a replacement does not lead back to the unit it stands
// for. With two highs and a low, the first high is replaced and the second still pairs up.
TEST(JavaText, ALoneSurrogateFromJavaBecomesOneReplacement) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"high at the end", u"G\xD83D", "G" + kReplacement},
        {"high before a letter", u"\xD83Dx", kReplacement + "x"},
        {"low alone", u"a\xDE00", "a" + kReplacement},
        {"pair in the wrong order", u"\xDE00\xD83D", kReplacement + kReplacement},
        {"two highs then a low", u"\xD83D\xD83D\xDE00", kReplacement + "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Bytes(Utf16ToUtf8(c.utf16)), Bytes(c.utf8));
    }
}
