/*
 * Checks the number, text, shuffle and date helpers of Tool against fixed inputs, mostly through
 * tables that pair an input with the exact result. The number, text and shuffle tests are plain
 * calls that share no state. The date tests run on ToolTime because local time hangs on the
 * process-wide TZ variable: the fixture remembers it, a test calls Zone before it converts
 * anything, and the old value comes back afterwards. Where bad input should be reported in the
 * log, a LogCapture has to exist before the call, since it replaces the default logger only while
 * it lives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>

#include "data/Tool.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::LogCapture;

// Only the whole part is padded to two digits, so 1.5 becomes 01.5 while 106 stays as it is.
TEST(ToolNumbers, NumberFormat) {
    const std::pair<double, const char*> cases[] = {
        {7, "07"}, {0, "00"}, {9, "09"}, {10, "10"}, {12, "12"}, {106, "106"}, {1.5, "01.5"}};
    for (auto [num, expected] : cases) {
        EXPECT_EQ(Tool::NumberFormat(num), expected) << num;
    }
}

TEST(ToolNumbers, PlainNumberIsShortestAndExact) {
    EXPECT_EQ(Tool::PlainNumber(57), "57");
    EXPECT_EQ(Tool::PlainNumber(-0.0), "0");
    EXPECT_EQ(Tool::PlainNumber(0.1), "0.1");
    EXPECT_EQ(Tool::PlainNumber(1234567), "1234567");
}

// Digits from separate runs are joined, so 12 and 3 give 123, and leading zeros stay. Text without
// a digit yields 0 instead of an empty string; RemoveNumber has no such fallback.
TEST(ToolNumbers, DigitFilters) {
    EXPECT_EQ(Tool::RemoveNotNumber("Pass-level12x3"), "123");
    EXPECT_EQ(Tool::RemoveNotNumber("no digits"), "0");
    EXPECT_EQ(Tool::RemoveNotNumber(""), "0");
    EXPECT_EQ(Tool::RemoveNotNumber("007"), "007");
    EXPECT_EQ(Tool::RemoveNumber("UILevel57"), "UILevel");
    EXPECT_EQ(Tool::RemoveNumber("123"), "");
}

TEST(ToolNumbers, GetRewardFormat) {
    struct Case {
        double reward;
        int places;
        const char* expected;
    };
    // The unit follows the raw value: 999999 is still below a million, so it is divided by 1000
    // and 999.999 then rounds to 1000K, not 1M.
    const Case cases[] = {
        {999.6, 0, "1000"},  // the suffix is chosen before rounding
        {1500, 1, "1.5K"},  {999, 0, "999"},       {12.345, 2, "12.35"},
        {1000, 0, "1K"},    {999999, 0, "1000K"},  {2'500'000, 1, "2.5M"},
        {3e9, 0, "3B"},     {4.25e12, 2, "4.25T"}, {0, 2, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tool::GetRewardFormat(c.reward, c.places), c.expected) << c.reward;
    }
}

// Hours are neither padded nor wrapped at a day: 360061 seconds are 100 hours and 61 seconds,
// hence 100:01:01.
TEST(ToolNumbers, GetTimeFormat) {
    const std::pair<int64_t, const char*> cases[] = {
        {59, "0:00:59"}, {3725, "1:02:05"},   {0, "0:00:00"},
        {60, "0:01:00"}, {36000, "10:00:00"}, {360000 + 61, "100:01:01"}};
    for (auto [s, expected] : cases) {
        EXPECT_EQ(Tool::GetTimeFormat(s), expected) << s;
    }
}

TEST(ToolNumbers, GetRewardCoin) {
    // Both edges of the bands are listed, as with 4 and 10 for 1500 coins, so a bound that slips
    // by one rank shows. Ranks of zero and below are paid like rank 3.
    const std::pair<int, int> cases[] = {{1, 10000}, {2, 5000},  {3, 3000},  {0, 3000},  {-5, 3000},
                                         {4, 1500},  {10, 1500}, {11, 1000}, {20, 1000}, {21, 700},
                                         {50, 700},  {51, 400},  {100, 400}, {101, 200}, {200, 200},
                                         {201, 100}, {500, 100}, {501, 50},  {1000, 50}, {1001, 0}};
    for (auto [rank, coins] : cases) {
        EXPECT_EQ(Tool::GetRewardCoin(rank), coins) << rank;
    }
}

TEST(ToolText, GetStringSplitDropsEmptyPieces) {
    // Each character of the second argument separates on its own. The expected vector stands in
    // parentheses because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Tool::GetStringSplit("a,b;;c,", ",;"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Tool::GetStringSplit(",,,", ",").empty());
    EXPECT_EQ(Tool::GetStringSplit("whole", ","), (std::vector<std::string>{"whole"}));
}

TEST(ToolText, CheckEmail) {
    // The whole text has to match, so a leading space or trailing words refuse an otherwise good
    // address. x@y fails for want of a dot in the domain.
    const std::pair<const char*, bool> cases[] = {
        {"player@example.com", true},
        {"a.b-c_d@mail.example.org", true},
        {"no-at-sign.com", false},
        {"x@y", false},
        {"", false},
        {"name@example.com trailing", false},
        {" name@example.com", false},
        {"name@example.toolongtld", true},
    };
    for (auto [email, ok] : cases) {
        EXPECT_EQ(Tool::CheckEmail(email), ok) << email;
    }
}

TEST(ToolText, CheckNickName) {
    // In the second name the 7 is a literal of its own, because a hex escape takes in as many hex
    // digits as follow and would swallow it.
    const std::pair<const char*, bool> cases[] = {
        {"Player01", true},
        {"\xE7\x8E\xA9\xE5\xAE\xB6"
         "7",
         true},                   // CJK ideographs and a digit
        {"\xE4\xB8\x80", true},   // U+4E00, the first allowed
        {"\xE9\xBE\xA5", true},   // U+9FA5, the last allowed
        {"\xE9\xBE\xA6", false},  // U+9FA6
        {"\xE3\x81\x82", false},  // a kana
        {"with space", false},
        {"under_score", false},
        {"", false},
        {"\xC3\xA9", false},  // é
        {"\xFF", false},      // not UTF-8
    };
    for (auto [name, ok] : cases) {
        EXPECT_EQ(Tool::CheckNickName(name), ok) << name;
    }
}

TEST(ToolText, GetPathPoint) {
    auto m = Tool::GetPathPoint("M10,20 L30,40", R"(\d+)");
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, (std::vector<std::string>{"10", "20", "30", "40"}));
    EXPECT_FALSE(Tool::GetPathPoint("   ", R"(\d+)"));
    EXPECT_FALSE(Tool::GetPathPoint("abc", R"(\d+)"));
    // Captured only from here on, so the line found below must come from the broken pattern and
    // not from the texts without a match.
    LogCapture log;
    EXPECT_FALSE(Tool::GetPathPoint("abc", "(unclosed"));
    EXPECT_TRUE(log.Contains("not a valid regular expression"));
}

TEST(ToolShuffle, RandomSortListIsAPermutationAndFollowsTheSeed) {
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) {
        items[i] = i;
    }
    // Generators a and b start from the same seed and must give the same order; c starts from
    // another.
    std::mt19937 a(1);
    std::mt19937 b(1);
    std::mt19937 c(2);
    auto first = Tool::RandomSortList(items, a);
    EXPECT_EQ(first, Tool::RandomSortList(items, b));
    EXPECT_NE(first, Tool::RandomSortList(items, c));
    EXPECT_NE(first, items);
    // Sorting undoes the shuffle, so equality with the untouched input proves that no item was
    // lost or doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, items);
    EXPECT_TRUE(Tool::RandomSortList(std::vector<int>{}, a).empty());
}

TEST(ToolShuffle, EveryItemReachesEveryPlace) {
    // Three items, many shuffles: each of the 6 orders turns up, none dominates.
    std::mt19937 rng(42);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        ++counts[Tool::RandomSortList(std::vector<int>{1, 2, 3}, rng)];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) {
        // An even shuffle gives each order about 6000 / 6 = 1000 times. The standard deviation is
        // near 29, so a margin of 200 leaves out chance but catches a biased shuffle.
        EXPECT_GT(n, 800);
        EXPECT_LT(n, 1200);
    }
}

// Each test sets the time zone it needs and puts the old one back.
class ToolTime : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string since setenv may invalidate the pointer, and hadTz_
        // tells an unset variable from an empty one.
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        oldTz_ = tz ? tz : "";
    }
    void TearDown() override {
        if (hadTz_) {
            ::setenv("TZ", oldTz_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // The C library reads TZ again on tzset, so changing the variable alone might not reach
    // localtime_r.
    static void Zone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(ToolTime, ConvertLongToDateTimeUsesLocalTime) {
    Zone("UTC0");
    EXPECT_EQ(Tool::ConvertLongToDateTime(0), "1970-01-01 00:00:00");
    EXPECT_EQ(Tool::ConvertLongToDateTime(1'700'000'000), "2023-11-14 22:13:20");
    // POSIX zone strings count hours west of UTC, so JST-9 is nine hours ahead and EST5 five hours
    // behind.
    Zone("JST-9");
    EXPECT_EQ(Tool::ConvertLongToDateTime(0), "1970-01-01 09:00:00");
    Zone("EST5");
    EXPECT_EQ(Tool::ConvertLongToDateTime(1'700'000'000), "2023-11-14 17:13:20");
}

TEST_F(ToolTime, GetDaysDifferenceIsTheDayOfMonthDifference) {
    Zone("UTC0");
    const int64_t jan31 = 1'706'659'200;                               // 2024-01-31 00:00:00 UTC
    // Only the days of the month are subtracted, so one day forward over the month's end gives
    // -30, not 1.
    EXPECT_EQ(Tool::GetDaysDifference(jan31, jan31 + 86400), 1 - 31);  // Feb 1
    EXPECT_EQ(Tool::GetDaysDifference(jan31 - 86400, jan31), 1);
    // 06:00 and 16:00 UTC on Jan 31 are one day in UTC, Jan 31 and Feb 1 in Tokyo.
    EXPECT_EQ(Tool::GetDaysDifference(jan31 + 6 * 3600, jan31 + 16 * 3600), 0);
    Zone("JST-9");
    EXPECT_EQ(Tool::GetDaysDifference(jan31 + 6 * 3600, jan31 + 16 * 3600), 1 - 31);
}

// Writes a time in the form the date checks parse, in whichever zone is set at the moment of the
// call; call Zone first.
std::string LocalStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H:%M:%S", &tm);
    return buf;
}

TEST_F(ToolTime, IsTodayAndIsToMonthCompareWithTheLocalDate) {
    for (const char* zone : {"UTC0", "JST-9", "HST10"}) {
        Zone(zone);
        const std::time_t now = std::time(nullptr);
        EXPECT_TRUE(Tool::IsToday(LocalStamp(now))) << zone;
        EXPECT_TRUE(Tool::IsToMonth(LocalStamp(now))) << zone;
        // Two days leave room for midnight passing between reading the clock and the check: the
        // stamp is still not today.
        EXPECT_FALSE(Tool::IsToday(LocalStamp(now - 2 * 86400))) << zone;
        EXPECT_FALSE(Tool::IsToday(LocalStamp(now + 2 * 86400))) << zone;
        // 40 days is longer than any month, so this stamp falls in another month whatever the
        // current date.
        EXPECT_FALSE(Tool::IsToday(LocalStamp(now - 40 * 86400))) << zone;
        EXPECT_FALSE(Tool::IsToMonth(LocalStamp(now - 40 * 86400))) << zone;
    }
}

TEST_F(ToolTime, MalformedDatesAreNotTodayAndAreLogged) {
    LogCapture log;
    EXPECT_FALSE(Tool::IsToday(""));
    EXPECT_TRUE(log.Lines().empty());  // empty text is simply no date
    // Each entry breaks one rule: unpadded month, space for the dash, month 13, February 29
    // outside a leap year, hour 24, no date at all, and a trailing character.
    const char* bad[] = {"2024-1-05-10:00:00",  "2024-01-05 10:00:00", "2024-13-05-10:00:00",
                         "2023-02-29-10:00:00", "2024-01-05-24:00:00", "garbage",
                         "2024-01-05-10:00:00x"};
    for (const char* d : bad) {
        EXPECT_FALSE(Tool::IsToday(d)) << d;
        EXPECT_FALSE(Tool::IsToMonth(d)) << d;
    }
    EXPECT_TRUE(log.Contains("is not a date of the form yyyy-MM-dd-HH:mm:ss"));
}

}  // namespace
}  // namespace tw
