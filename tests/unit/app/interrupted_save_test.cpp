// A save of the player record cut off at any moment: stopped at each of its
// steps and then killed, or killed at a random moment while the game saves
// again and again. The next start of the game reads the old record or the new
// one, whole (never a mix of two, never a fresh record), and tidies away what
// the dead save left.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/PlayerData.h"
#include "data/RecordFile.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

/// Record number n: every field follows from n, and the texts grow with it, so
/// two records differ in size and in every field, and a mix of two shows.
PlayerData Numbered(int n) {
    PlayerData d;
    std::string name;
    for (int i = 0; i <= n % 9; ++i) name += "player-" + std::to_string(n);
    d.UserId = n;
    d.adid = "adid-" + std::to_string(n);
    d.isOrganic = n % 2 == 0;
    d.UserName = name;
    d.Password = name;
    d.setUpTime = 1767225600 + n;
    d.brainPower = n * 25.5;
    d.curLanguage = static_cast<Language>(n % 8);
    d.UnlockHightestLevel = n + 1;
    d.EnterHightestLevel = n;
    d.isVip = n % 3 == 0;
    d.Gender = 1 + n % 2;
    return d;
}

/// The number of a record that is exactly Numbered(n), or -1.
int NumberOf(const PlayerData& d) {
    const int n = d.UserId;
    return n >= 0 && d == Numbered(n) ? n : -1;
}

/// What lies beside the two data files under names of their own: a save's temporary
/// files, or files kept aside because they could not be read.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("PlayerData.txt.", 0) == 0 || name.rfind("LevelConfig.txt.", 0) == 0) {
            out.push_back(name);
        }
    }
    return out;
}

struct GameStart {
    bool freshRecord = false;  ///< the gender dialog opened: no record was read
    std::vector<std::string> recordLines;
    std::string trace;
};

/// Starts the real game on the folder, lets its launch sequence run and prints the record.
GameStart StartTheGame(const fs::path& folder) {
    std::ofstream(folder / "script") << "frames 2\nrecord\n";
    const std::string cmd = std::string(TINKERWIT_BIN) + " --headless --data-dir " +
                            folder.string() + " --script " + (folder / "script").string() +
                            " --locale en-US --server http://127.0.0.1:9/ 2>" +
                            (folder / "log").string();
    GameStart start;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) start.trace.append(buf.data(), n);
    pclose(p);
    std::istringstream lines(start.trace);
    for (std::string line; std::getline(lines, line);) {
        const std::string text = line.substr(line.find(' ') + 1);  // without the frame
        if (text == "open UIGender") {
            start.freshRecord = true;
        }
        if (text.rfind("record ", 0) == 0) {
            start.recordLines.push_back(text);
        }
    }
    return start;
}

std::vector<std::string> RecordLines(const PlayerData& d) {
    std::vector<std::string> out;
    for (const auto& [name, value] : d.DescribeFields())
        out.push_back("record " + name + "=" + value);
    return out;
}

class InterruptedSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tw-interrupted-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        DataPath::SetDataFolder(folder_.string());
    }
    void TearDown() override {
        DataManager::ResetInstance();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    /// A folder as a player's device has it: record `n` and its level order, both saved.
    void Saved(int n) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        DataManager::ResetInstance();
        DataManager& data = DataManager::Instance();
        data.AdoptRecord(Numbered(n));
        LevelOrder::AddBuiltIn(data.levelConfigs, data.playerData.Gender, true);
        ASSERT_TRUE(data.SavePlayerData());
        ASSERT_TRUE(data.SaveLevelConfigs());
        DataManager::ResetInstance();
    }
    /// Runs body in a child process that ends when body returns (or dies inside it).
    static pid_t Child(const std::function<void()>& body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        return pid;
    }
    fs::path folder_;
};

// The save stops (SIGSTOP) right after one of its steps, the folder is looked at
// in that state, and the process is killed there (SIGKILL). Up to the rename the
// old record is in force; from the rename on, the new one.
TEST_F(InterruptedSave, StoppedAtEachStepAndKilledItLeavesTheOldOrTheNewRecord) {
    struct Case {
        SaveStep step;
        const char* name;
        bool newRecord;  ///< the new record is in force once the save dies here
    } cases[] = {
        {SaveStep::TempWritten, "after the temporary write, before the flush", false},
        {SaveStep::TempFlushed, "after the flush", false},
        {SaveStep::TempClosed, "before the rename", false},
        {SaveStep::Renamed, "after the rename", true},
        {SaveStep::FolderSynced, "after the folder sync", true},
    };
    for (const Case& c : cases) {
        for (const int oldNumber : {3, 8}) {
            const int newNumber = oldNumber + 1;  // one name longer than the old record
            SCOPED_TRACE(std::string(c.name) + ", record " + std::to_string(oldNumber) + " to " +
                         std::to_string(newNumber));
            Saved(oldNumber);
            const pid_t pid = Child([&] {
                RecordFile::SetStepHook([&](SaveStep step) {
                    if (step == c.step) {
                        ::raise(SIGSTOP);
                    }
                });
                DataManager::Instance().AdoptRecord(Numbered(newNumber));
                DataManager::Instance().SavePlayerData();
            });
            ASSERT_GT(pid, 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the save never reached its step";

            // Stopped mid-save: a temporary file beside the record until the rename.
            const bool leftover = !Leftovers(folder_).empty();
            EXPECT_EQ(leftover, !c.newRecord);
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status));

            const GameStart start = StartTheGame(folder_);
            EXPECT_FALSE(start.freshRecord) << start.trace;
            EXPECT_EQ(start.recordLines, RecordLines(Numbered(c.newRecord ? newNumber : oldNumber)))
                << start.trace;
            EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{})
                << "the start left what the dead save wrote";
        }
    }
}

// A process that saves one record after another is killed at random moments;
// the record on disk is then one of those it saved, whole. The pipe tells the
// last save that finished, so the record is that one or the one after it.
TEST_F(InterruptedSave, KilledAtRandomMomentsWhileSavingTheRecordIsOneThatWasSaved) {
    constexpr int kTrials = 120;
    std::mt19937 rng(20260101);
    // From the end of the child's first save: a few saves' time, so kills land all
    // over the saves that follow.
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int midSave = 0;  // trials whose kill left a temporary file: the kill hit a save
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Saved(0);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = Child([&] {
            ::close(pipeFds[0]);
            for (int n = 1;; ++n) {
                DataManager::Instance().AdoptRecord(Numbered(n));
                if (DataManager::Instance().SavePlayerData()) {
                    if (::write(pipeFds[1], &n, sizeof n) != sizeof n) {
                        ::_exit(1);
                    }
                }
            }
        });
        ASSERT_GT(pid, 0);
        ::close(pipeFds[1]);
        int lastDone = 0;
        ASSERT_EQ(::read(pipeFds[0], &lastDone, sizeof lastDone), sizeof lastDone);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        for (int n = 0; ::read(pipeFds[0], &n, sizeof n) == sizeof n;) lastDone = n;
        ::close(pipeFds[0]);
        midSave += Leftovers(folder_).empty() ? 0 : 1;

        int found = -1;
        if (trial % 20 == 0) {
            // Now and then the real game starts on it.
            const GameStart start = StartTheGame(folder_);
            ASSERT_FALSE(start.freshRecord) << start.trace;
            for (int n : {lastDone, lastDone + 1}) {
                if (start.recordLines == RecordLines(Numbered(n))) {
                    found = n;
                }
            }
        } else {
            // The loader the game's start uses.
            DataManager::ResetInstance();
            ASSERT_TRUE(DataManager::Instance().LoadPlayerData()) << "no record after the kill";
            found = NumberOf(DataManager::Instance().playerData);
        }
        EXPECT_TRUE(found == lastDone || found == lastDone + 1)
            << "the record is " << found << ", the last finished save wrote " << lastDone;
        EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{})
            << "the start left what the dead save wrote";
    }
    // The delays are meant to land inside saves; say so when they stopped doing that.
    RecordProperty("kills_during_a_save", midSave);
    EXPECT_GT(midSave, kTrials / 10) << "too few kills landed during a save to show anything";
}

}  // namespace
}  // namespace tw
