// Every level at rest, drawn with the software renderer, allocates nothing per
// frame. The levels are the ones found on disk (a screen and a scripted
// solution), so a new level is held to it without an edit here.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "app/BenchSuite.h"
#include "data/Tool.h"

namespace tw::bench {

void PrintTo(const LevelUnderTest& level, std::ostream* os) {
    *os << "level " << Tool::PlainNumber(level.number);
}

namespace {

class SteadyFrames : public ::testing::TestWithParam<LevelUnderTest> {};

TEST_P(SteadyFrames, ALevelAtRestAllocatesNothingPerFrame) {
    if (!alloc::Available())
        GTEST_SKIP() << "this build keeps its own allocator (sanitizers)";
    RunOptions options;
    options.playSolution = false;
    options.restFrames = 300;  // the opening tweens settle, looping ones make their copies
    options.countedRest = 120;
    // The debug read-out's numbers change a few times a second; the game's own
    // frames are what is counted here.
    options.drawDebug = false;
    LevelRun run = PlayLevel(GetParam(), options);
    ASSERT_TRUE(run.opened) << run.error;
    EXPECT_EQ(run.allocationsPerSteadyFrame, 0);
}

std::vector<LevelUnderTest> Levels() {
    alloc::CountSdlAllocations();
    return DiscoverLevels();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SteadyFrames, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<LevelUnderTest>& info) {
                             return "UILevel" + Tool::PlainNumber(info.param.number);
                         });

TEST(SteadyFramesLevels, EveryLevelScreenWithASolutionIsFound) {
    std::vector<LevelUnderTest> levels = DiscoverLevels();
    ASSERT_GE(levels.size(), 34u);
    for (const LevelUnderTest& l : levels) EXPECT_FALSE(l.solveScript.empty()) << l.number;
}

}  // namespace
}  // namespace tw::bench
