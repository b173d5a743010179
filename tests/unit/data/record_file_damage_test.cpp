/*
 * Puts damaged, foreign or leftover files where the player record is stored and checks what the
 * next load and save make of them. A file that cannot be read is moved aside with its bytes
 * intact, and the game goes on with a fresh record that can be saved. A save writes a temporary
 * file first and then renames it over the record, so a stop before the rename leaves the old
 * record and one after it the new. The tests play this through by writing the temporary file
 * themselves or by replacing the rename step with a hook.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/PlayerData.h"
#include "data/Tool.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::DataFolderTest;
using testing::LogCapture;

// Only the brain power varies between calls, so this one number tells an old record from a new one
// after a load.
PlayerData SomeRecord(double brainPower) {
    PlayerData d;
    d.UserName = "player-1";
    d.Password = "player-1";
    d.brainPower = brainPower;
    d.Gender = 1;
    d.UnlockHightestLevel = 12;
    return d;
}

std::string GoodRecordBytes() {
    return EncodePlayerDataBytes(SomeRecord(150.5));
}

struct BadFile {
    const char* name;
    // A function rather than finished bytes, so the encoders run when a test asks for the content
    // and not while the static table below is being set up.
    std::function<std::string()> bytes;
};

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (auto& c : out) {
        c = static_cast<char>(rng() & 0xFF);
    }
    return out;
}

const BadFile kBadRecordFiles[] = {
    {"cut in half",
     [] {
         std::string b = GoodRecordBytes();
         return b.substr(0, b.size() / 2);
     }},
    {"empty", [] { return std::string(); }},
    {"random bytes", [] { return RandomBytes(300, 7); }},
    {"random bytes behind the right magic", [] { return "TWRF" + RandomBytes(200, 9); }},
    {"a text file", [] { return std::string("{\"brainPower\": 100}\n"); }},
    {"a level order",
     [] {
         LevelOrderMap order{{1, 1}, {2, 5}};
         using Codec = RecordCodec<LevelOrderMap>;
         // This is a valid file of another record type; the type in the frame must be compared, or
         // the payload would be decoded as a player record.
         return RecordFile::Frame(Codec::kType, Codec::kVersion, Codec::Encode(order));
     }},
    {"another version",
     [] {
         return RecordFile::Frame(RecordType::PlayerData, 99,
                                  RecordCodec<PlayerData>::Encode(SomeRecord(1)));
     }},
    {"one flipped payload byte",
     [] {
         std::string b = GoodRecordBytes();
         // The XOR flips a single bit and leaves the length as it was, so a check of sizes alone
         // would not notice it.
         b[20] = static_cast<char>(b[20] ^ 0x10);
         return b;
     }},
    {"a well-framed payload that is too short",
     [] {
         // The frame matches its five payload bytes, so it is the record decoder that has to
         // notice that the data runs out.
         return RecordFile::Frame(RecordType::PlayerData, RecordCodec<PlayerData>::kVersion,
                                  "short");
     }},
};

class UnreadableRecordFile : public DataFolderTest,
                             public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableRecordFile, IsKeptAsideLoggedAndTheGameStartsFresh) {
    const std::string path = DataPath::PlayerDataFilePath();
    const std::string bad = GetParam().bytes();
    // The bad content must be in place before the load, since it is the load that finds it and
    // moves it aside.
    WriteBytes(path, bad);

    LogCapture log;
    EXPECT_FALSE(DataManager::Instance().LoadPlayerData());
    EXPECT_TRUE(DataManager::Instance().playerData == PlayerData{});
    EXPECT_TRUE(log.Contains("PlayerData.txt cannot be read")) << GetParam().name;

    EXPECT_FALSE(std::filesystem::exists(path));
    auto aside = FilesStartingWith("PlayerData.txt.bad-");
    // ASSERT guards the use of aside[0] below; with no file found, the index would be out of
    // range.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bad);
    EXPECT_TRUE(log.Contains(aside[0]));

    // The fresh record is saved and read back normally.
    DataManager::Instance().playerData.brainPower = 3.25;
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), 3.25);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableRecordFile, ::testing::ValuesIn(kBadRecordFiles),
                         [](const auto& info) {
                             std::string n;
                             for (char c : std::string(info.param.name)) {
                                 // GoogleTest allows only letters, digits and underscores in these
                                 // names, so "cut in half" becomes "cut_in_half". The cast is
                                 // needed because isalnum is undefined for negative char values.
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return n;
                         });

TEST_F(DataFolderTest, AFolderWhereTheRecordShouldBeIsMovedAside) {
    const std::string path = DataPath::PlayerDataFilePath();
    // A folder cannot be read as a record or replaced by renaming a file over it, so it has to be
    // out of the way before the save at the end can work.
    std::filesystem::create_directory(path);
    LogCapture log;
    EXPECT_FALSE(DataManager::Instance().LoadPlayerData());
    EXPECT_TRUE(log.Contains("not a regular file"));
    EXPECT_EQ(FilesStartingWith("PlayerData.txt.bad-").size(), 1u);
    EXPECT_TRUE(DataManager::Instance().SavePlayerData());
}

TEST_F(DataFolderTest, TwoBadFilesInOneSecondAreBothKept) {
    const std::string path = DataPath::PlayerDataFilePath();
    LogCapture log;
    WriteBytes(path, "first bad file");
    EXPECT_FALSE(DataManager::Instance().LoadPlayerData());
    WriteBytes(path, "second bad file");
    // The second file needs a name of its own even if the clock has not moved on; otherwise it
    // would replace the first one.
    EXPECT_FALSE(DataManager::Instance().LoadPlayerData());
    auto aside = FilesStartingWith("PlayerData.txt.bad-");
    ASSERT_EQ(aside.size(), 2u);
    // A set is used because it does not matter which of the two files is listed first.
    std::set<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first bad file", "second bad file"}));
}

// A crash can stop a save after any number of bytes of the temporary file were
// written, before the rename. Whatever was left, the next start reads the old
// record and tidies the leftover away.
TEST_F(DataFolderTest, CrashBeforeRenameAtAnyByteLeavesTheOldRecord) {
    const std::string path = DataPath::PlayerDataFilePath();
    DataManager::Instance().playerData = SomeRecord(100);
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    const std::string newBytes = EncodePlayerDataBytes(SomeRecord(200));

    LogCapture log;
    // The range includes both ends: cut 0 leaves an empty temporary file, and the last pass a
    // complete one. Even the complete one is not taken over, because without the rename that save
    // never counted.
    for (size_t cut = 0; cut <= newBytes.size(); ++cut) {
        WriteBytes(RecordFile::TempPathFor(path), newBytes.substr(0, cut));
        DataManager::ResetInstance();
        ASSERT_TRUE(DataManager::Instance().LoadPlayerData()) << cut;
        EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), 100) << cut;
        // The load itself tidies the leftover, so each pass starts without a temporary file.
        EXPECT_FALSE(std::filesystem::exists(RecordFile::TempPathFor(path))) << cut;
    }
    // An unfinished temporary file is no damaged record, so nothing may be set aside for it.
    EXPECT_TRUE(FilesStartingWith("PlayerData.txt.bad-").empty());
}

TEST_F(DataFolderTest, CrashAtTheRenameStepKeepsTheOldRecordAndNewSavesStillWork) {
    const std::string path = DataPath::PlayerDataFilePath();
    DataManager::Instance().playerData = SomeRecord(100);
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());

    // The process "dies" at the rename: the temporary file is complete, the
    // rename never happens.
    std::string leftover;
    // The hook stands in for rename and reports failure as rename does, with -1 and errno. It
    // copies the temporary file while it is there, so the test does not rely on the file outliving
    // the failed save.
    RecordFile::SetRenameHook([&](const char* from, const char*) {
        leftover = ReadBytes(from);
        errno = EIO;
        return -1;
    });
    DataManager::Instance().playerData = SomeRecord(200);
    {
        LogCapture log;
        EXPECT_FALSE(DataManager::Instance().SavePlayerData());
        EXPECT_TRUE(log.Contains("cannot replace"));
    }
    // The whole new record was already in the temporary file when the rename was called. This also
    // relies on equal records encoding to equal bytes.
    EXPECT_EQ(leftover, EncodePlayerDataBytes(SomeRecord(200)));
    WriteBytes(RecordFile::TempPathFor(path), leftover);  // as a dead process leaves it

    // The real rename has to be back before the save of 300 below, or that save would fail as
    // well.
    RecordFile::SetRenameHook({});
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), 100);

    DataManager::Instance().playerData = SomeRecord(300);
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), 300);
}

// Whatever a crash or a stray tool left beside the record under a temporary
// name, later saves get through and the leftover files of saves are tidied.
TEST_F(DataFolderTest, LeftoversUnderTemporaryNamesNeverBlockASave) {
    namespace fs = std::filesystem;
    const std::string path = DataPath::PlayerDataFilePath();
    struct Leftover {
        const char* what;
        const char* suffix;  // after the record file's name
        std::function<void(const fs::path&)> make;
        // A leftover file is tidied by the next load, while a folder under that name stays; in
        // both cases the save must get through.
        bool removedOnRead;
    };
    const Leftover cases[] = {
        {"a folder under the old fixed name", ".tmp",
         [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
        {"a read-only file under the old fixed name", ".tmp",
         [](const fs::path& p) {
             // The unnamed stream is closed at the end of this statement, so the text is written
             // before the file becomes read-only.
             std::ofstream(p) << "half";
             fs::permissions(p, fs::perms::owner_read);
         },
         true},
        {"a half-written save of this build", ".tmp-dead01",
         [](const fs::path& p) { std::ofstream(p) << "h"; }, true},
    };
    double brainPower = 10;
    for (const Leftover& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path leftover = path + c.suffix;
        c.make(leftover);
        // Each case saves another number, 11, 12 and 13, so a value left from an earlier pass
        // cannot make the check below succeed.
        brainPower += 1;
        DataManager::Instance().playerData.brainPower = brainPower;
        EXPECT_TRUE(DataManager::Instance().SavePlayerData());
        DataManager::ResetInstance();
        ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
        EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), brainPower);
        EXPECT_EQ(fs::exists(leftover), !c.removedOnRead);
        // Two cases use the same name, so the folder has to be gone before the file can be made.
        fs::remove_all(leftover);
    }
    // No save leaves a temporary file behind.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(DataFolderTest, CrashRightAfterTheRenameLeavesTheNewRecord) {
    DataManager::Instance().playerData = SomeRecord(100);
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    RecordFile::SetRenameHook([](const char* from, const char* to) {
        // The call is passed on to the real rename, so the save succeeds and the load below must
        // find 200 instead of 100.
        return std::rename(from, to);  // the rename lands; nothing after it runs
    });
    DataManager::Instance().playerData = SomeRecord(200);
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), 200);
}

TEST_F(DataFolderTest, LoadOutcomeTellsMissingLoadedAndKeptAside) {
    const std::string path = DataPath::PlayerDataFilePath();
    // It starts as Loaded so that the first check fails if a load of a missing file leaves the
    // variable untouched.
    LoadOutcome outcome = LoadOutcome::Loaded;
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path, &outcome));
    EXPECT_EQ(outcome, LoadOutcome::Missing);
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, SomeRecord(5)));
    EXPECT_TRUE(Tool::UniversalLoadDataByBF<PlayerData>(path, &outcome));
    EXPECT_EQ(outcome, LoadOutcome::Loaded);
    LogCapture log;
    // Writing over the good file shows that the outcome follows the present content, not the
    // earlier successful load.
    WriteBytes(path, "junk");
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path, &outcome));
    EXPECT_EQ(outcome, LoadOutcome::KeptAside);
}

}  // namespace
}  // namespace tw
