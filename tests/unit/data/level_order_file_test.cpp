/*
 * Checks how the order of levels is saved, read back, refused and rebuilt. The file tests fill
 * levelConfigs, save, and reset DataManager so that the next load can draw on nothing but the
 * file. Damaged files and files of another record type must be refused with a logged reason. The
 * launch tests go through LevelOrder::LoadOrRebuild, whose result says whether a new order was
 * built from the player's settings. The last two tests cover file paths and small lookups.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::DataFolderTest;
using testing::LogCapture;
using LevelOrderFile = DataFolderTest;

TEST_F(LevelOrderFile, RoundTripKeepsEveryEntry) {
    // Keys are doubles, so the sample has a gap before 61 and the fraction 2.5; both must come
    // back exactly.
    DataManager::Instance().levelConfigs = {{1, 1}, {2, 6}, {3, 5}, {4, 97}, {61, 92}, {2.5, 90}};
    ASSERT_TRUE(DataManager::Instance().SaveLevelConfigs());
    const LevelOrderMap saved = DataManager::Instance().levelConfigs;
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadLevelConfigs());
    EXPECT_EQ(DataManager::Instance().levelConfigs, saved);
}

TEST_F(LevelOrderFile, AnEmptyStoredOrderCountsAsNoOrder) {
    // The order is still empty here. Saving it succeeds and creates a file, yet loading that file
    // reports false.
    ASSERT_TRUE(DataManager::Instance().SaveLevelConfigs());
    EXPECT_TRUE(std::filesystem::exists(DataPath::LevelConfigFilePath()));
    EXPECT_FALSE(DataManager::Instance().LoadLevelConfigs());
}

TEST_F(LevelOrderFile, UnreadableFileIsKeptAsideAndTheOrderLeftAlone) {
    const std::string path = DataPath::LevelConfigFilePath();
    DataManager::Instance().levelConfigs = {{1, 1}};
    // Plain text is not the record format. The file is moved aside under a .bad- name with its
    // bytes intact, and the order in memory keeps its one entry.
    WriteBytes(path, "1=1\n2=6\n");
    LogCapture log;
    EXPECT_FALSE(DataManager::Instance().LoadLevelConfigs());
    EXPECT_EQ(DataManager::Instance().levelConfigs, (LevelOrderMap{{1, 1}}));
    EXPECT_TRUE(log.Contains("LevelConfig.txt cannot be read"));
    auto aside = FilesStartingWith("LevelConfig.txt.bad-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), "1=1\n2=6\n");
}

TEST_F(LevelOrderFile, ARecordFileInItsPlaceIsRefused) {
    // This is a well-formed record of player data, so the refusal rests on its type alone.
    WriteBytes(DataPath::LevelConfigFilePath(), EncodePlayerDataBytes(PlayerData{}));
    LogCapture log;
    EXPECT_FALSE(DataManager::Instance().LoadLevelConfigs());
    EXPECT_TRUE(log.Contains("holds record type 1, expected 2"));
}

TEST_F(LevelOrderFile, AnOrderNamingOnePositionTwiceIsRefused) {
    RecordWriter w;
    // A count of 2, then pairs of position and level: 1 to 1 and 1 to 6. The bytes are written by
    // hand because a map cannot hold a key twice, so saving could not produce them.
    w.U32(2);
    w.F64(1);
    w.F64(1);
    w.F64(1);
    w.F64(6);
    WriteBytes(DataPath::LevelConfigFilePath(),
               RecordFile::Frame(RecordType::LevelOrder, 1, w.Bytes()));
    LogCapture log;
    EXPECT_FALSE(DataManager::Instance().LoadLevelConfigs());
    EXPECT_TRUE(log.Contains("position 01 twice"));
}

struct RebuildCase {
    const char* name;
    int gender;
    bool isOrganic;
    const char* fileContent;  // null: no file; "" : an empty order; else raw bytes
    bool rebuilt;
    size_t entries;
};

class LaunchOrder : public DataFolderTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(LaunchOrder, IsLoadedOrRebuiltFromTheBuiltInTable) {
    const RebuildCase& c = GetParam();
    DataManager& dm = DataManager::Instance();
    dm.playerData.Gender = c.gender;
    dm.playerData.isOrganic = c.isOrganic;
    if (c.fileContent != nullptr) {
        // levelConfigs is empty at this point, so saving it writes a valid file with no entries.
        if (std::string(c.fileContent).empty()) {
            ASSERT_TRUE(dm.SaveLevelConfigs());
        } else {
            WriteBytes(DataPath::LevelConfigFilePath(), c.fileContent);
        }
    }
    LogCapture log(spdlog::level::info);
    EXPECT_EQ(LevelOrder::LoadOrRebuild(), c.rebuilt);
    EXPECT_EQ(dm.levelConfigs.size(), c.entries);
    if (c.rebuilt) {
        EXPECT_TRUE(log.Contains("rebuilding"));
        // The rebuilt order was written and is what the next start reads.
        DataManager::ResetInstance();
        ASSERT_TRUE(DataManager::Instance().LoadLevelConfigs());
        EXPECT_EQ(DataManager::Instance().levelConfigs.size(), c.entries);
    }
}

// With Gender 0 nothing is rebuilt and the order stays empty. With 1 or 2, a missing, empty or
// unreadable file leads to a rebuild: 70 entries, or 61 for the organic male player.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchOrder,
    ::testing::Values(RebuildCase{"NoGenderNoFile", 0, true, nullptr, false, 0},
                      RebuildCase{"MaleMissingFile", 1, false, nullptr, true, 70},
                      RebuildCase{"OrganicMaleMissingFile", 1, true, nullptr, true, 61},
                      RebuildCase{"FemaleEmptyOrder", 2, false, "", true, 70},
                      RebuildCase{"MaleUnreadableFile", 1, false, "garbage", true, 70}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelOrderFile, AStoredOrderIsUsedAsItStands) {
    DataManager& dm = DataManager::Instance();
    // Two entries match neither size of a rebuilt order, so finding them unchanged shows that the
    // file was used, although Gender is set and would permit a rebuild.
    dm.levelConfigs = {{1, 90}, {2, 3}};
    ASSERT_TRUE(dm.SaveLevelConfigs());
    DataManager::ResetInstance();
    DataManager::Instance().playerData.Gender = 1;
    EXPECT_FALSE(LevelOrder::LoadOrRebuild());
    EXPECT_EQ(DataManager::Instance().levelConfigs, (LevelOrderMap{{1, 90}, {2, 3}}));
}

TEST(DataPathFolder, FilesLiveInTheGivenFolder) {
    // The trailing slash is not doubled in the path, and the root folder keeps its slash.
    DataPath::SetDataFolder("/data/app/files/");
    EXPECT_EQ(DataPath::PlayerDataFilePath(), "/data/app/files/PlayerData.txt");
    EXPECT_EQ(DataPath::LevelConfigFilePath(), "/data/app/files/LevelConfig.txt");
    DataPath::SetDataFolder("/");
    EXPECT_EQ(DataPath::PlayerDataFilePath(), "/PlayerData.txt");
}

TEST(DataManagerLookups, GetVerAndPictureHints) {
    DataManager::ResetInstance();
    DataManager& dm = DataManager::Instance();
    // The letter is M for Gender 1 and F for both 0 and 2. The part behind the dash is ver, which
    // reads as 0 until it is set.
    EXPECT_EQ(dm.GetVer(), "F-0");
    dm.playerData.Gender = 1;
    dm.ver = "12";
    EXPECT_EQ(dm.GetVer(), "M-12");
    dm.playerData.Gender = 2;
    EXPECT_EQ(dm.GetVer(), "F-12");
    EXPECT_TRUE(dm.GetImgTipsList(50).empty());
    EXPECT_TRUE(dm.dicImgTips.empty());  // looking up adds nothing
    dm.dicImgTips[50] = {"tip_a", "tip_b"};
    EXPECT_EQ(dm.GetImgTipsList(50), (std::vector<std::string>{"tip_a", "tip_b"}));
    // This test has no fixture to clean up after it, so it drops its changes to the shared
    // instance itself.
    DataManager::ResetInstance();
}

}  // namespace
}  // namespace tw
