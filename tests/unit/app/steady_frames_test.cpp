// Every level at rest, drawn with the software renderer, allocates nothing per
// frame. The levels are the ones found on disk (a screen and a scripted
// solution), so a new level is held to it without an edit here. Nor does the
// input path allocate while fingers move.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "app/BenchSuite.h"
#include "data/Tool.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "unit/engine/engine_fixture.h"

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

TEST(SteadyFramesInput, FingersMovingOverTargetsAllocateNothing) {
    if (!alloc::Available())
        GTEST_SKIP() << "this build keeps its own allocator (sanitizers)";
    Engine engine;
    // A row of targets to pass over, and one that is dragged across them.
    for (int i = 0; i < 6; ++i) {
        Element* e = engine.Root()->CreateChild("target");
        e->SetLocalPosition({-300.0f + 120 * i, 200, 0});
        e->SetSize({100, 100});
        e->AddComponent<test::Box>();
        e->AddComponent<test::Recorder>();
    }
    Element* dragged = engine.Root()->CreateChild("dragged");
    dragged->SetSize({100, 100});
    dragged->AddComponent<test::Box>();
    dragged->AddComponent<test::Recorder>();
    Input& input = engine.input();
    auto at = [&](float x, float y) { return input.mapping().WorldToScreen({x, y}); };
    auto step = [&](int frame) {
        const float t = static_cast<float>(frame % 120) / 120;
        input.QueuePointer({PointerAction::Move, 0, at(-350 + 700 * t, 0)});
        input.QueuePointer({PointerAction::Move, 1, at(350 - 700 * t, 200)});
        engine.Step(1.0f / 60);
    };
    input.QueuePointer({PointerAction::Down, 0, at(0, 0)});
    input.QueuePointer({PointerAction::Down, 1, at(350, 200)});
    for (int frame = 0; frame < 10; ++frame) step(frame);  // the tables make room once
    const uint64_t before = alloc::Count();
    for (int frame = 10; frame < 250; ++frame) step(frame);
    EXPECT_EQ(alloc::Count() - before, 0u) << "in 240 frames of two fingers moving";
    EXPECT_EQ(engine.input().touchCount(), 2);
    EXPECT_NE(engine.events().Pointer(0), nullptr);
    EXPECT_TRUE(engine.events().Pointer(0)->dragging);
}

TEST(SteadyFramesLevels, EveryLevelScreenWithASolutionIsFound) {
    std::vector<LevelUnderTest> levels = DiscoverLevels();
    ASSERT_GE(levels.size(), 34u);
    for (const LevelUnderTest& l : levels) EXPECT_FALSE(l.solveScript.empty()) << l.number;
}

}  // namespace
}  // namespace tw::bench
