/*
 * Checks how the order of levels, a map from position to level number, is built, stored and
 * walked. An order comes either from the built-in table or from a server's answer; in both cases
 * the gender picks the column, and for an organic player the shielded levels drop out and the rest
 * close up. The tests on CurrentOrder go through the DataManager singleton, whose gender and
 * organic flag must be set before an order is built. They reset the singleton before loading, so
 * that what they compare can only have come from the file.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <vector>

#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::DataFolderTest;
using testing::LogCapture;
using Order = LevelOrder::Order;

// Takes the gender and the organic flag as arguments instead of reading the player's record, so
// its result can serve as the expected value for orders built from that record.
Order Built(int gender, bool isOrganic) {
    Order order;
    LevelOrder::AddBuiltIn(order, gender, isOrganic);
    return order;
}

// Drops the positions and keeps the levels in rising order of position.
std::vector<double> Levels(const Order& order) {
    std::vector<double> out;
    for (const auto& [position, level] : order) {
        out.push_back(level);
    }
    return out;
}

TEST(BuiltInOrder, NonOrganicPlayersGetEveryPositionOfTheirColumn) {
    for (int gender : {1, 2}) {
        const Order order = Built(gender, false);
        ASSERT_EQ(order.size(), 70u);
        for (const auto& [id, row] : LevelConfig::list()) {
            // Without shielding, the row's id is the position itself, so gaps or renumbering would
            // show here.
            EXPECT_EQ(order.at(id), gender == 1 ? row.LevelMale : row.LevelFemale);
        }
    }
    const Order female = Built(2, false);
    EXPECT_EQ(female.at(2), 5);
    EXPECT_EQ(female.at(70), 92);
}

TEST(BuiltInOrder, OrganicMaleLeavesOutTheNineShieldedLevelsAndRenumbers) {
    const Order order = Built(1, true);
    // The table has 70 rows and nine levels are shielded, which leaves 61.
    ASSERT_EQ(order.size(), 61u);
    const std::vector<double> levels = Levels(order);
    EXPECT_EQ(std::vector<double>(levels.begin(), levels.begin() + 6),
              (std::vector<double>{1, 6, 5, 97, 11, 8}));
    // Positions must run from 1 to 61 without a hole, because each shielded level hands its place
    // to the next one kept.
    double expected = 1;
    for (const auto& [position, level] : order) {
        EXPECT_EQ(position, expected++);
        EXPECT_FALSE(LevelOrder::IsShielded(level)) << level;
    }
    EXPECT_EQ(order.at(61), 92);
}

TEST(BuiltInOrder, OrganicFemaleAlsoHas61Entries) {
    const Order order = Built(2, true);
    ASSERT_EQ(order.size(), 61u);
    EXPECT_EQ(order.at(1), 1);
    EXPECT_EQ(order.at(2), 5);  // 5, 6, 7 → 7 is shielded
    EXPECT_EQ(order.at(4), 9);
}

TEST(BuiltInOrder, NoGenderAddsNothing) {
    EXPECT_TRUE(Built(0, false).empty());
}

TEST(AddLevelConfigRule, ShieldingAndPositions) {
    Order organic;
    LevelOrder::AddLevelConfig(organic, true, 40, 2);  // shielded
    LevelOrder::AddLevelConfig(organic, true, 40, 3);  // goes in at 1, whatever the id
    LevelOrder::AddLevelConfig(organic, true, 7, 90);  // at 2
    EXPECT_EQ(organic, (Order{{1, 3}, {2, 90}}));

    // For a player who is not organic the id is the position and shielded level 2 stays in. The
    // map sorts by position, so 7 comes before 40 although it was added later.
    Order paid;
    LevelOrder::AddLevelConfig(paid, false, 40, 2);
    LevelOrder::AddLevelConfig(paid, false, 7, 3);
    EXPECT_EQ(paid, (Order{{7, 3}, {40, 2}}));
}

TEST(AddLevelConfigRule, ARepeatedPositionKeepsItsFirstLevelAndIsLogged) {
    LogCapture log;
    Order paid;
    LevelOrder::AddLevelConfig(paid, false, 3, 11);
    // The first entry wins, so the outcome depends on the order in which rows are added.
    LevelOrder::AddLevelConfig(paid, false, 3, 12);
    EXPECT_EQ(paid, (Order{{3, 11}}));
    EXPECT_TRUE(log.Contains("position 3 is already level 11; level 12 is left out"));
}

TEST(ShieldLevel, IsTheNineLevels) {
    // Comparing vectors pins the sequence of the list as well as its members.
    EXPECT_EQ(LevelOrder::shieldLevel(), (std::vector<double>{2, 4, 7, 10, 15, 29, 36, 105, 106}));
}

using CurrentOrder = DataFolderTest;

TEST_F(CurrentOrder, SavaLocalLevelConfigBuildsFromTheRecordAndWritesTheFile) {
    DataManager& dm = DataManager::Instance();
    dm.playerData.Gender = 1;
    dm.playerData.isOrganic = true;
    LevelOrder::SavaLocalLevelConfig();
    EXPECT_EQ(dm.levelConfigs, Built(1, true));
    // Drops the order held in memory. From here the test asks for Instance() again instead of
    // using dm.
    DataManager::ResetInstance();
    ASSERT_TRUE(LevelOrder::LoadLocalLevelConfig());
    EXPECT_EQ(DataManager::Instance().levelConfigs, Built(1, true));
}

// Turns a JSON literal into the value that the server handler takes. A text that does not parse
// fails the test but still returns a value, since EXPECT does not stop it.
Json::Value Answer(const char* text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string s(text);
    EXPECT_TRUE(r->parse(s.data(), s.data() + s.size(), &v, &errors)) << errors;
    return v;
}

TEST_F(CurrentOrder, ServerAnswerReplacesTheOrderForTheRecordsGender) {
    // Each item carries two levels: lvid is used for gender 1 and lvid2 for gender 2.
    const char* answer = R"({"code":1,"ver":"7","list":[
        {"id":1,"lvid":1,"lvid2":5},{"id":2,"lvid":2,"lvid2":90},{"id":3,"lvid":90,"lvid2":6}]})";
    DataManager& dm = DataManager::Instance();
    // Position 9 is absent from the answer, so it must be gone afterwards: the answer replaces the
    // order and is not merged into it.
    dm.levelConfigs = {{1, 50}, {9, 9}};
    dm.playerData.isOrganic = false;
    dm.playerData.Gender = 1;
    LevelOrder::ApplyServerLevelConfig(Answer(answer));
    EXPECT_EQ(dm.levelConfigs, (Order{{1, 1}, {2, 2}, {3, 90}}));
    EXPECT_EQ(dm.GetVer(), "M-7");

    dm.playerData.Gender = 2;
    dm.playerData.isOrganic = true;
    LevelOrder::ApplyServerLevelConfig(Answer(answer));
    // This player is organic too, but 5, 90 and 6 are not shielded, so all three stay.
    EXPECT_EQ(dm.levelConfigs, (Order{{1, 5}, {2, 90}, {3, 6}}));

    dm.playerData.Gender = 1;
    LevelOrder::ApplyServerLevelConfig(Answer(answer));  // organic: level 2 shielded
    // With level 2 left out, level 90 moves up from position 3 to position 2, and the stored file
    // holds the renumbered order.
    EXPECT_EQ(dm.levelConfigs, (Order{{1, 1}, {2, 90}}));
    DataManager::ResetInstance();
    ASSERT_TRUE(LevelOrder::LoadLocalLevelConfig());
    EXPECT_EQ(DataManager::Instance().levelConfigs, (Order{{1, 1}, {2, 90}}));
}

TEST_F(CurrentOrder, AnEmptyListGivesAnEmptyStoredOrder) {
    DataManager& dm = DataManager::Instance();
    dm.playerData.Gender = 2;
    dm.levelConfigs = {{1, 1}};
    // The version comes as a number here and as a string elsewhere; both end up as text. An empty
    // list still replaces the old order and is written to disk.
    LevelOrder::ApplyServerLevelConfig(Answer(R"({"code":1,"ver":3,"list":[]})"));
    EXPECT_TRUE(dm.levelConfigs.empty());
    EXPECT_EQ(dm.ver, "3");
    EXPECT_TRUE(std::filesystem::exists(DataPath::LevelConfigFilePath()));
}

TEST_F(CurrentOrder, MalformedItemsAreSkippedAndLogged) {
    DataManager& dm = DataManager::Instance();
    dm.playerData.Gender = 1;
    dm.playerData.isOrganic = false;
    LogCapture log;
    // Items count from 0 in the log. Item 1 has a word as its id, item 2 is not an object and item
    // 3 lacks lvid; item 0 is still used.
    LevelOrder::ApplyServerLevelConfig(
        Answer(R"({"ver":"1","list":[{"id":1,"lvid":3},{"id":"x","lvid":4},5,{"id":2}]})"));
    EXPECT_EQ(dm.levelConfigs, (Order{{1, 3}}));
    EXPECT_TRUE(log.Contains("item 1 has no numeric"));
    EXPECT_TRUE(log.Contains("item 2 has no numeric"));
    EXPECT_TRUE(log.Contains("item 3 has no numeric"));
}

// Walking the order passes over a position missing from it and over one whose level has
// no screen in this build (18 and 19 have none) alike.
TEST(OrderWalk, PositionsWithoutAScreenArePassedOverLikeGaps) {
    // Position 4 is missing, and positions 2 and 6 hold levels without a screen, so only 1, 3 and
    // 5 can be played.
    const Order order{{1, 1}, {2, 18}, {3, 6}, {5, 5}, {6, 19}};
    EXPECT_EQ(LevelOrder::NextPosition(order, 1), 3);
    EXPECT_EQ(LevelOrder::NextPosition(order, 2), 3);
    EXPECT_EQ(LevelOrder::NextPosition(order, 3), 5);
    EXPECT_EQ(LevelOrder::NextPosition(order, 5), std::nullopt) << "6 cannot be played";
    // The search looks strictly after the given position, so 0 finds the first playable one.
    EXPECT_EQ(LevelOrder::NextPosition(order, 0), 1);
    EXPECT_EQ(LevelOrder::LastPosition(order), 5);
    EXPECT_TRUE(LevelOrder::Playable(order, 3));
    EXPECT_FALSE(LevelOrder::Playable(order, 2));
    EXPECT_FALSE(LevelOrder::Playable(order, 4));
    EXPECT_EQ(LevelOrder::LastPosition(Order{{1, 18}, {2, 19}}), std::nullopt);
    EXPECT_EQ(LevelOrder::LastPosition(Order{}), std::nullopt);
}

TEST_F(CurrentOrder, AServerOrderNamingALevelWithoutAScreenSaysSoOnce) {
    DataManager& dm = DataManager::Instance();
    dm.playerData.Gender = 1;
    dm.playerData.isOrganic = false;
    LogCapture log;
    LevelOrder::ApplyServerLevelConfig(
        Answer(R"({"ver":"1","list":[{"id":1,"lvid":1},{"id":2,"lvid":18},{"id":3,"lvid":6}]})"));
    EXPECT_EQ(dm.levelConfigs, (Order{{1, 1}, {2, 18}, {3, 6}})) << "the order is kept as sent";
    int lines = 0;
    for (const auto& line : log.Lines()) {
        // The comparison adds 1 for each matching line, so a repeated message would make the count
        // 2.
        lines += line.find("position 2 names level 18, which has no screen") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace tw
