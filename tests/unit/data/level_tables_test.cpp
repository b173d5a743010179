/*
 * Pins down the two built-in level tables and the link between them. One table has a row for each
 * level with its text ids and hint type; the other gives, for each position, the level for male
 * and for female players. The tests check that keys run without gaps, that both columns hold the
 * same levels once each, and that the levels placed there have a row in the first table.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/LevelTables.h"

namespace tw {
namespace {

// The expected levels are written out apart from the table, so a level lost from or added to both
// columns alike is still noticed. The counts add up to 17 + 9 + 5 + 2 + 3 + 5 + 1 + 12 + 16 = 70.
std::set<double> LevelsInTheOrder() {
    std::set<double> s;
    for (double n = 1; n <= 17; ++n) s.insert(n);
    for (double n : {22, 23, 29, 33, 36, 38, 41, 44, 48}) s.insert(n);
    for (double n = 50; n <= 54; ++n) s.insert(n);
    for (double n : {57, 58}) s.insert(n);
    for (double n = 60; n <= 62; ++n) s.insert(n);
    for (double n = 65; n <= 69; ++n) s.insert(n);
    s.insert(75);
    for (double n = 78; n <= 89; ++n) s.insert(n);
    for (double n = 91; n <= 106; ++n) s.insert(n);
    return s;
}

TEST(AllLevelConfigTable, HasOneRowPerLevelOneTo106KeyedByItsLevel) {
    const auto& rows = AllLevelConfig::list();
    ASSERT_EQ(rows.size(), 106u);
    double expected = 1;
    for (const auto& [key, row] : rows) {
        // Rows come in rising key order, so counting along from 1 finds a gap as well as a wrong
        // key.
        EXPECT_EQ(key, expected);
        EXPECT_EQ(row.level, key);
        EXPECT_TRUE(row.tipType == 1 || row.tipType == 2) << key;
        ++expected;
    }
    EXPECT_EQ(AllLevelConfig::Find(107), nullptr);
    EXPECT_EQ(AllLevelConfig::Find(0), nullptr);
}

TEST(AllLevelConfigTable, RowsHoldTheirTextIds) {
    struct Row {
        double level, tipType, TitleId, tipID, PassId;
    };
    // The rows that break the plain running pattern of ids, and its ends.
    const Row rows[] = {
        {1, 1, 7, 8, 9},        {3, 1, 13, 15, 16},     {4, 1, 17, 20, 21},
        {5, 1, 22, 24, 25},     {8, 1, 33, 32, 34},     {19, 1, 65, 70, 71},
        {48, 1, 156, 157, 158}, {49, 2, 159, 0, 160},   {50, 2, 161, 0, 162},
        {80, 1, 250, 251, 252}, {81, 1, 267, 268, 269}, {87, 1, 285, 287, 288},
        {90, 1, 295, 296, 297}, {97, 2, 316, 0, 317},   {98, 2, 318, 0, 319},
        {99, 2, 316, 0, 320},   {100, 2, 318, 0, 321},  {101, 1, 324, 325, 326},
        {102, 1, 81, 328, 83},  {103, 1, 329, 328, 83}, {106, 1, 329, 328, 83},
    };
    for (const Row& r : rows) {
        const Class_AllLevelConfig* row = AllLevelConfig::Find(r.level);
        // ASSERT ends the test here, because the checks below read through the pointer.
        ASSERT_NE(row, nullptr) << r.level;
        EXPECT_EQ(row->tipType, r.tipType) << r.level;
        EXPECT_EQ(row->TitleId, r.TitleId) << r.level;
        EXPECT_EQ(row->tipID, r.tipID) << r.level;
        EXPECT_EQ(row->PassId, r.PassId) << r.level;
    }
}

TEST(AllLevelConfigTable, OnlyTheSixPictureLevelsHaveHintType2) {
    std::set<double> pictureLevels;
    for (const auto& [level, row] : AllLevelConfig::list()) {
        if (row.tipType == 2) {
            pictureLevels.insert(level);
            // A picture level has no hint text, which is stored as id 0.
            EXPECT_EQ(row.tipID, 0) << level;
        }
    }
    EXPECT_EQ(pictureLevels, (std::set<double>{49, 50, 97, 98, 99, 100}));
}

TEST(LevelConfigTable, Has70PositionsAndBothColumnsUseTheSameLevels) {
    const auto& rows = LevelConfig::list();
    ASSERT_EQ(rows.size(), 70u);
    // Multisets keep duplicates, so a level used twice in a column shows up instead of being
    // merged away.
    std::multiset<double> male;
    std::multiset<double> female;
    double expected = 1;
    for (const auto& [id, row] : rows) {
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(row.id, id);
        male.insert(row.LevelMale);
        female.insert(row.LevelFemale);
    }
    const std::set<double> levels = LevelsInTheOrder();
    ASSERT_EQ(levels.size(), 70u);
    EXPECT_EQ(std::set<double>(male.begin(), male.end()), levels);
    EXPECT_EQ(male.size(), 70u);
    // Equal multisets mean that each level occurs exactly once in the male column; the next check
    // carries that over to the female one.
    EXPECT_EQ(std::multiset<double>(levels.begin(), levels.end()), male);
    EXPECT_EQ(female, male);
    EXPECT_EQ(levels.count(90), 0u);  // has a screen, but no place in the built-in order
    for (double level : levels) {
        EXPECT_NE(AllLevelConfig::Find(level), nullptr) << level;
    }
}

TEST(LevelConfigTable, SpotRows) {
    struct Row {
        double id, male, female;
    };
    // Most of these rows differ between the columns, so swapped columns would be noticed;
    // positions 1, 45 and 70 hold the same level in both.
    const Row rows[] = {{1, 1, 1},      {2, 2, 5},    {6, 97, 11},    {14, 57, 97},
                        {23, 105, 67},  {41, 106, 2}, {45, 104, 104}, {54, 87, 3},
                        {60, 101, 106}, {65, 85, 8},  {66, 58, 22},   {70, 92, 92}};
    for (const Row& r : rows) {
        const auto& row = LevelConfig::list().at(r.id);
        EXPECT_EQ(row.LevelMale, r.male) << r.id;
        EXPECT_EQ(row.LevelFemale, r.female) << r.id;
    }
}

}  // namespace
}  // namespace tw
