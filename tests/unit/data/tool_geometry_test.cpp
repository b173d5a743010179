/*
 * Checks Tool's text measuring, segment geometry and language lookup. The measuring helpers take
 * the glyph width as a function, so the tests pass FakeAdvance and can work out widths by hand
 * without loading a font. The geometry tests use points whose crossings are plain to see. The
 * language test goes through the shared DataManager record and resets it before and after, so the
 * chosen language does not leak into other tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/DataManager.h"
#include "data/LanguageTable.h"
#include "data/Tool.h"

namespace tw {
namespace {

// A stand-in font: ASCII glyphs advance 10, every other character 20.
float FakeAdvance(std::string_view glyph) {
    // In UTF-8 only ASCII characters take a single byte, so the length of the glyph tells the two
    // widths apart.
    return glyph.size() == 1 ? 10.0f : 20.0f;
}

TEST(ToolMeasure, GetTextLengSumsTheGlyphAdvances) {
    EXPECT_EQ(Tool::GetTextLeng("abc", "", FakeAdvance), 30);
    // A second text that is not empty is measured in place of the first: 20 + 20 + 10 = 50,
    // without the 30 of abc.
    EXPECT_EQ(Tool::GetTextLeng("abc",
                                "\xE8\x84\x91\xE5\x8A\x9B"
                                "x",
                                FakeAdvance),
              50);
    EXPECT_EQ(Tool::GetTextLeng("", "", FakeAdvance), 0);
}

TEST(ToolMeasure, StripLengthKeepsWholeCharacters) {
    const std::string text =
        "ab\xE8\x84\x91\xE5\x8A\x9B"
        "c";  // a b 脑 力 c: 10 10 20 20 10
    EXPECT_EQ(Tool::StripLength(text, 0, FakeAdvance), "");
    EXPECT_EQ(Tool::StripLength(text, 20, FakeAdvance), "ab");
    // The first ideograph would end at 40, so a limit of 39 drops it whole, while a limit of
    // exactly 40 keeps it.
    EXPECT_EQ(Tool::StripLength(text, 39, FakeAdvance), "ab");
    EXPECT_EQ(Tool::StripLength(text, 40, FakeAdvance), "ab\xE8\x84\x91");
    EXPECT_EQ(Tool::StripLength(text, 1000, FakeAdvance), text);
}

TEST(ToolMeasure, StringEllipsisShortensOnlyWhatDoesNotFit) {
    EXPECT_EQ(Tool::StringEllipsis("short", 50, "...", FakeAdvance), "short");
    // The text is 110 wide. The dots take 30 of the 80, which leaves 50 for five letters.
    EXPECT_EQ(Tool::StringEllipsis("longer text", 80, "...", FakeAdvance), "longe...");
    // The dots come back whole even though their 30 exceeds the limit of 20.
    EXPECT_EQ(Tool::StringEllipsis("abc", 20, "...", FakeAdvance), "...");
}

TEST(ToolGeometry, GetIntersection) {
    struct Case {
        const char* name;
        ToolPoint a, b, c, d;
        // 1 when the point lies on both segments, ends included; -1 when only their extended lines
        // meet, with the point still filled in; 0 when there is no single crossing.
        int result;
        float x, y;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, 1, 5, 5},
        {"touching at an end", {0, 0, 0}, {10, 0, 0}, {10, -5, 0}, {10, 5, 0}, 1, 10, 0},
        {"lines cross outside", {0, 0, 0}, {1, 1, 0}, {0, 10, 0}, {10, 0, 0}, -1, 5, 5},
        {"z is ignored", {0, 0, 5}, {10, 10, -3}, {0, 10, 1}, {10, 0, 9}, 1, 5, 5},
    };
    for (const Case& c : cases) {
        ToolPoint hit{-1, -1, -1};
        EXPECT_EQ(Tool::GetIntersection(c.a, c.b, c.c, c.d, hit), c.result) << c.name;
        EXPECT_FLOAT_EQ(hit.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(hit.y, c.y) << c.name;
    }
    // A segment without length and a parallel pair both give 0 and must leave the output point as
    // it was.
    ToolPoint untouched{7, 7, 7};
    EXPECT_EQ(Tool::GetIntersection({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, untouched), 0);
    EXPECT_EQ(Tool::GetIntersection({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, untouched), 0);
    EXPECT_EQ(untouched.x, 7);
}

TEST(ToolGeometry, GetRectLineIntersect) {
    const std::vector<ToolPoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<ToolPoint> overlapping = {{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}};
    const std::vector<ToolPoint> apart = {{20, 20, 0}, {30, 20, 0}, {30, 30, 0}, {20, 30, 0}};
    const std::vector<ToolPoint> inside = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}};
    EXPECT_TRUE(Tool::GetRectLineIntersect(square, overlapping));
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, apart));
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, inside));  // edges never cross
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, {}));
}

TEST(ToolLanguage, GetLanguageStrFollowsTheRecordsLanguage) {
    DataManager::ResetInstance();
    const auto& rows = LanguageTable::list();
    if (rows.empty()) {
        GTEST_SKIP() << "no language table in this tree";
    }
    // A row whose Chinese and English texts differ.
    double id = 0;
    // With equal texts, a lookup that ignored the language would pass unnoticed.
    for (const auto& [rowId, row] : rows) {
        if (!row.CN.empty() && !row.EN.empty() && row.CN != row.EN) {
            id = rowId;
            break;
        }
    }
    ASSERT_NE(id, 0);
    DataManager::Instance().playerData.curLanguage = Language::CN;
    EXPECT_EQ(Tool::GetLanguageStr(id), rows.at(id).CN);
    DataManager::Instance().playerData.curLanguage = Language::EN;
    EXPECT_EQ(Tool::GetLanguageStr(id), rows.at(id).EN);
    DataManager::ResetInstance();
}

}  // namespace
}  // namespace tw
