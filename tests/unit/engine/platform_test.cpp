// Platform values: the stored preference file and vibration.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Trace.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class PlatformPrefs : public ::testing::Test {
protected:
    // Platform's state is static and outlives a test, so it is reset before the folder is set. The
    // folder's name can repeat between runs, as GoogleTest's seed is 0 unless tests are shuffled;
    // leftovers from a run that broke off are therefore deleted first.
    void SetUp() override {
        Platform::Reset();
        dir_ = fs::temp_directory_path() /
               ("tw_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Platform::SetDataFolder(dir_.string());
    }
    // Platform lets go of the folder before it is deleted.
    void TearDown() override {
        Platform::Reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(PlatformPrefs, AStoredValueSurvivesARestart) {
    EXPECT_FALSE(Platform::HasPreference("guest"));
    EXPECT_EQ(Platform::GetPreference("guest", "none"), "none");
    Platform::SetPreference("guest", "1");
    // Setting the same folder again after the reset means that the value has to come from the file
    // and not from memory.
    Platform::Reset();  // a new run
    Platform::SetDataFolder(dir_.string());
    EXPECT_TRUE(Platform::HasPreference("guest"));
    EXPECT_EQ(Platform::GetPreference("guest"), "1");
}

TEST_F(PlatformPrefs, TabsNewlinesAndBackslashesRoundTrip) {
    // Tab and newline separate keys, values and entries in the file, so they have to be escaped.
    // The text also holds a real backslash followed by the letter t, which must not come back as a
    // tab, and ends in a carriage return, which trimming the line would lose.
    const std::string tricky = "a\tb\nc\\d\\t\r";
    Platform::SetPreference("key\twith tab", tricky);
    Platform::Reset();
    Platform::SetDataFolder(dir_.string());
    EXPECT_EQ(Platform::GetPreference("key\twith tab"), tricky);
}

TEST_F(PlatformPrefs, ABrokenLineIsSkippedAndTheRestKept) {
    // SetUp has already named the folder, so this passes only if the file is read at the first
    // request and not when the folder is set. The temporary stream closes at the end of the
    // statement, which puts the text on disk before that read.
    std::ofstream(dir_ / "prefs.tsv") << "guest\t1\nno tab here\nname\tAnna\n";
    EXPECT_EQ(Platform::GetPreference("guest"), "1");
    EXPECT_EQ(Platform::GetPreference("name"), "Anna");
    EXPECT_FALSE(Platform::HasPreference("no tab here"));
}

TEST_F(PlatformPrefs, EachDataFolderHasItsOwnValues) {
    Platform::SetPreference("guest", "1");
    fs::path other = dir_ / "other";
    fs::create_directories(other);
    Platform::SetDataFolder(other.string());
    EXPECT_FALSE(Platform::HasPreference("guest"));
    Platform::SetDataFolder(dir_.string() + "/");  // a trailing slash names the same folder
    EXPECT_EQ(Platform::GetPreference("guest"), "1");
}

TEST(PlatformVibration, APatternReachesTheHandlerAndTheTrace) {
    Platform::Reset();
    std::vector<std::string> lines;
    // Both lambdas write to locals of this test, so the sink is taken out and Platform reset
    // before those go out of scope.
    Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    std::vector<long> got;
    Platform::SetVibrationHandler([&](const std::vector<long>& p) { got = p; });
    Platform::VibratePattern({100, 20, 100, 30});
    Trace::SetSink({});
    Platform::Reset();
    EXPECT_EQ(got, (std::vector<long>{100, 20, 100, 30}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("vibrate 100,20,100,30"), std::string::npos) << lines[0];
}

TEST(PlatformPacing, TheTargetRateAndVSyncKeepSaneValues) {
    Platform::Reset();
    EXPECT_EQ(Platform::VSyncCount(), 1);
    EXPECT_EQ(Platform::TargetFrameRate(), -1);
    Platform::SetVSyncCount(0);
    Platform::SetTargetFrameRate(60);
    EXPECT_EQ(Platform::VSyncCount(), 0);
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
    // Zero is no usable rate and is stored as -1, the same value as after a reset.
    Platform::SetTargetFrameRate(0);
    EXPECT_EQ(Platform::TargetFrameRate(), -1);
    Platform::Reset();
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// QueueKey stores the change and BeginFrame applies it, so the answers change at the frame step
// and stay the same in between.
TEST(InputKeys, AKeyIsDownForTheOneFrameAfterItWasPressed) {
    Input in;
    in.QueueKey(KeyCode::Backspace, true);
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Backspace));  // not before the frame step
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(in.GetKey(KeyCode::Backspace));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Backspace));  // held, no longer new
    EXPECT_TRUE(in.GetKey(KeyCode::Backspace));
    in.QueueKey(KeyCode::Backspace, false);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(KeyCode::Backspace));
    // A press and release between two frames still counts as a press.
    in.QueueKey(KeyCode::Space, true);
    // Both changes fall into one frame: the press is still reported by GetKeyDown, while GetKey
    // gives the state at the end, released.
    in.QueueKey(KeyCode::Space, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
    in.QueueKey(KeyCode::None, true);  // ignored
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::None));
}

TEST(PlatformClock, RealTimeComesFromTheSourceATestSets) {
    Platform::SetRealtimeSource([] { return 12.5; });
    EXPECT_EQ(Platform::RealtimeSinceStartup(), 12.5);
    // An empty source brings back the real clock. Two readings can be equal, so the second is only
    // required not to be smaller.
    Platform::SetRealtimeSource({});
    double a = Platform::RealtimeSinceStartup();
    EXPECT_GT(a, 0);
    EXPECT_GE(Platform::RealtimeSinceStartup(), a);
    Platform::Reset();
}

}  // namespace
}  // namespace tw
