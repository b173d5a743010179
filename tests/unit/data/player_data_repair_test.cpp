// A stored record whose positions, brain power, language or gender the game
// cannot use is read as a record it can play with: positions whole and in range,
// brain power a number, a gender it knows, each repair logged once however often
// the record is read.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/PlayerData.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::LogCapture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

PlayerData ReadBack(const PlayerData& stored) {
    std::string error;
    auto read = DecodePlayerDataBytes(EncodePlayerDataBytes(stored), &error);
    EXPECT_TRUE(read.has_value()) << error;
    return read.value_or(PlayerData{});
}

TEST(PlayerDataRepair, PositionsAreReadWholeAndInRange) {
    struct Case {
        double stored;
        double unlocked;  // as UnlockHightestLevel
        double entered;   // as EnterHightestLevel
    };
    const Case
        cases[] =
            {
                {kNaN, 1, 0},
                {kInf, 1, 0},
                {-kInf, 1, 0},
                {-7, 1, 0},
                {0, 1, 0},
                {0.5, 1, 0},
                {3.7, 3, 3},
                {12, 12, 12},
                {1e300, 1e300, 1e300},  // past the end of any order: kept for a longer one
            };
    for (const Case& c : cases) {
        PlayerData stored;
        stored.UnlockHightestLevel = c.stored;
        stored.EnterHightestLevel = c.stored;
        const PlayerData read = ReadBack(stored);
        EXPECT_EQ(read.UnlockHightestLevel.Get(), c.unlocked) << c.stored;
        EXPECT_EQ(read.EnterHightestLevel.Get(), c.entered) << c.stored;
    }
}

TEST(PlayerDataRepair, BrainPowerThatIsNoNumberReadsAsNoneWhileOtherValuesStay) {
    struct Case {
        double stored;
        double read;
    };
    const Case cases[] = {{kNaN, 0}, {kInf, 0}, {-kInf, 0}, {-30, -30}, {1e300, 1e300}};
    for (const Case& c : cases) {
        PlayerData stored;
        stored.brainPower = c.stored;
        EXPECT_EQ(ReadBack(stored).brainPower.Get(), c.read) << c.stored;
    }
}

TEST(PlayerDataRepair, AnUnknownLanguageIsKeptAndTheRestOfTheRecordToo) {
    PlayerData stored;
    stored.curLanguage = static_cast<Language>(9);
    stored.UserName = "someone";
    stored.UnlockHightestLevel = 5;
    const PlayerData read = ReadBack(stored);
    EXPECT_EQ(static_cast<int32_t>(read.curLanguage.Get()), 9);
    EXPECT_TRUE(read == stored);
}

// A gender the game does not know selects no level order (the one built for it is
// empty, and the title screen's start then leads nowhere): it reads as not chosen,
// so the game asks for it again.
TEST(PlayerDataRepair, AGenderTheGameDoesNotKnowReadsAsNotChosen) {
    struct Case {
        int32_t stored;
        int32_t read;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {1 << 30, 0}};
    for (const Case& c : cases) {
        PlayerData stored;
        stored.Gender = c.stored;
        stored.UnlockHightestLevel = 4;
        const PlayerData read = ReadBack(stored);
        EXPECT_EQ(read.Gender.Get(), c.read) << c.stored;
        EXPECT_EQ(read.UnlockHightestLevel.Get(), 4) << "the rest of the record stays";
    }
}

TEST(PlayerDataRepair, EachRepairIsLoggedOnceHoweverOftenTheRecordIsRead) {
    PlayerData stored;
    stored.UnlockHightestLevel = 41.25;  // a value no other test of this run stores
    LogCapture log;
    ReadBack(stored);
    ReadBack(stored);  // the launch reads the record twice
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("UnlockHightestLevel 41.25") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

TEST(PlayerDataRepair, AUsableRecordReadsUnchangedAndLogsNothing) {
    PlayerData stored;
    stored.UnlockHightestLevel = 7;
    stored.EnterHightestLevel = 7;
    stored.brainPower = 12.5;
    LogCapture log;
    EXPECT_TRUE(ReadBack(stored) == stored);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace tw
