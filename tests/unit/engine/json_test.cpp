/*
 * Drives ParseJsonText with tables of texts under several rule sets and checks both halves of its
 * contract: a refusal returns false, leaves the value null and gives a reason, while an accepted
 * text returns true with a value that is not null. The nesting limit is tried from both sides,
 * exactly at it and just past it, and with brackets that must not count because they stand in
 * strings or comments. The last test feeds large but shallow texts, since size alone is no ground
 * for refusal.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// Nested(3, "1") gives [[[1]]]. With no inner text the innermost array is empty but still counts
// as a level, so Nested(4) is refused under a limit of 3.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

const JsonRules kPlain{};
// Designated initializers must follow the order in which JsonRules declares its members.
const JsonRules kLayout{.comments = true, .rejectDuplicateKeys = true, .rejectTrailingText = true};
// Unlike kLayout, this takes single quotes and lets a repeated name through, so the same text can
// get opposite answers under the two.
const JsonRules kWire{.comments = true, .singleQuotes = true, .rejectTrailingText = true};

TEST(ParseJsonText, HostileTextIsAFalseAnswerWithAReasonAndANullValue) {
    struct Case {
        const char* what;
        std::string text;
        JsonRules rules;
        const char* reason;  // a piece of the reason, or "" for any
    };
    // The explicit length of 11 in the binary case, four raw bytes and seven letters, keeps what
    // follows the embedded zero; a plain conversion from the literal would stop there.
    const Case cases[] = {
        {"a thousand open brackets", std::string(1000, '['), kPlain, "nested deeper than 256"},
        {"a thousand balanced brackets", Nested(1000), kWire, "nested deeper than 256"},
        {"objects nested past the limit",
         [] {
             // The 300 objects are balanced and hold a value, so depth is the only thing wrong
             // with this text.
             std::string s;
             for (int i = 0; i < 300; ++i) s += "{\"a\":";
             return s + "1" + std::string(300, '}');
         }(),
         kLayout, "nested deeper than 256"},
        {"one past a small limit", Nested(4), JsonRules{.maxDepth = 3}, "nested deeper than 3"},
        {"a million open brackets", std::string(1000000, '['), kWire, "nested deeper"},
        {"truncated object", R"({"format": 1, "root": {"name": "R")", kLayout, ""},
        {"truncated string", R"(["abc)", kPlain, ""},
        {"truncated escape", "[\"\\", kPlain, ""},
        {"empty text", "", kPlain, ""},
        {"white space only", " \n\t ", kPlain, ""},
        {"binary garbage", std::string("\xff\xfe\x00\x01garbage", 11), kPlain, ""},
        {"a bare word", "nul", kPlain, ""},
        {"NaN is not JSON", "[NaN]", kWire, ""},
        {"single quotes where they are not allowed", "{'a': 1}", kLayout, ""},
        {"a comment where they are not allowed", "// note\n{}", kPlain, ""},
        {"a name twice where that is refused", R"({"a": 1, "a": 2})", kLayout, ""},
        {"text after the value where that is refused", "{} {}", kWire, ""},
        {"an unclosed comment", "{} /*", kLayout, ""},
    };
    for (const auto& c : cases) {
        // A value is put in first so that the null check proves a failure clears it, not just that
        // nothing was written.
        Json::Value out = "left over from before";
        std::string error;
        EXPECT_FALSE(ParseJsonText(c.text, &out, &error, c.rules)) << c.what;
        EXPECT_TRUE(out.isNull()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Searching for an empty reason succeeds at position 0, so for those cases the check that
        // the error is not empty does the work.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ParseJsonText, EachDialectReadsWhatItsCallersHaveAlwaysWritten) {
    struct Case {
        const char* what;
        std::string text;
        JsonRules rules;
    };
    const Case cases[] = {
        {"comments in a layout", "// header\n{ /* note */ \"a\": [1, 2] }", kLayout},
        {"single-quoted names and strings on the wire", "{'code': 1, 't': 'say \"hi\"'}", kWire},
        {"a name twice on the wire, the later wins", "{'a': 1, 'a': 2}", kWire},
        {"text after the value where that is allowed", "{} trailing", kPlain},
        {"a trailing comma", "[1, 2,]", kPlain},
        {"a byte order mark", "\xef\xbb\xbf{}", kPlain},
        {"exactly the default depth", Nested(JsonRules::kDefaultMaxDepth, "1"), kPlain},
        {"exactly a small limit", Nested(3, "1"), JsonRules{.maxDepth = 3}},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\"]", kPlain},
        {"brackets inside quoted text do not count", "['" + std::string(1000, '{') + "']", kWire},
        {"brackets inside comments do not count", "/* " + std::string(1000, '[') + " */ [1]",
         kLayout},
        {"an escaped quote does not end a string", R"(["\"[[[[", 1])", JsonRules{.maxDepth = 1}},
    };
    for (const auto& c : cases) {
        Json::Value out;
        std::string error;
        EXPECT_TRUE(ParseJsonText(c.text, &out, &error, c.rules)) << c.what << ": " << error;
        EXPECT_FALSE(out.isNull()) << c.what;
    }
}

TEST(ParseJsonText, HugeButShallowTextIsReadInFull) {
    // 8 << 20 is 8388608 characters, used below both as a string value and as a member name.
    const std::string longText(8 << 20, 'x');
    std::string manyItems = "[";
    for (int i = 0; i < 200000; ++i)
        manyItems += (i ? ",{\"k\":" : "{\"k\":") + std::to_string(i) + "}";
    manyItems += "]";
    Json::Value out;
    std::string error;

    ASSERT_TRUE(ParseJsonText("[\"" + longText + "\"]", &out, &error, kWire)) << error;
    EXPECT_EQ(out[0].asString().size(), longText.size());

    // The same value object is reused, so the size check also shows that the earlier result was
    // replaced.
    ASSERT_TRUE(ParseJsonText(manyItems, &out, &error, kLayout)) << error;
    ASSERT_EQ(out.size(), 200000u);
    EXPECT_EQ(out[199999]["k"].asInt(), 199999);

    ASSERT_TRUE(ParseJsonText("{\"" + longText + "\": 1}", &out, &error, kPlain)) << error;
    EXPECT_TRUE(out.isMember(longText));
}

}  // namespace
}  // namespace tw
