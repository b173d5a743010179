// The desktop stand-ins: a second finger mirrored about the press point,
// tilt from the arrow keys, and a shake.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/sdl/StandIns.h"

namespace tw::sdl {
namespace {

// Starts a new input frame and returns the pointer events queued since the previous one, so a
// second call shows only what came after the first.
std::vector<PointerInput> Take(Input& in) {
    return in.BeginFrame();
}

TEST(StandIns, TheMouseAloneIsFingerZero) {
    Input in;
    StandIns s;
    s.MouseMove({5, 5}, in);  // moving without a press sends nothing
    s.MouseDown({100, 200}, false, in);
    s.MouseMove({120, 210}, in);
    s.MouseUp({130, 220}, in);
    auto events = Take(in);
    ASSERT_EQ(events.size(), 3u);
    for (auto& e : events) EXPECT_EQ(e.finger, 0);
    EXPECT_EQ(events[0].action, PointerAction::Down);
    EXPECT_EQ(events[2].action, PointerAction::Up);
    EXPECT_EQ(events[2].screen, Vec2(130, 220));
}

TEST(StandIns, ShiftAddsASecondFingerMirroredAboutThePress) {
    Input in;
    StandIns s;
    // The true asks for the second finger. Both fingers go down at the press point, finger 0
    // first.
    s.MouseDown({200, 300}, true, in);
    s.MouseMove({260, 340}, in);
    auto events = Take(in);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].finger, 1);
    EXPECT_EQ(events[1].screen, Vec2(200, 300));
    EXPECT_EQ(events[3].finger, 1);
    // The press point is the midpoint of the two fingers: 2 * (200, 300) - (260, 340) = (140,
    // 260).
    EXPECT_EQ(events[3].screen, Vec2(140, 260));
    EXPECT_EQ(in.touchCount(), 2);
    // The two fingers move apart by twice the drag: a spread.
    Vec2 d = in.GetTouch(0).position - in.GetTouch(1).position;
    EXPECT_FLOAT_EQ(d.Length(), 2 * Vec2(60, 40).Length());
    // One release lifts both fingers, otherwise finger 1 would stay in the touch table.
    s.MouseUp({260, 340}, in);
    events = Take(in);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].action, PointerAction::Up);
    EXPECT_EQ(events[1].finger, 1);
    EXPECT_FALSE(s.twoFingers());
}

TEST(StandIns, ASecondPressWithoutReleaseEndsTheFirst) {
    Input in;
    StandIns s;
    s.MouseDown({10, 10}, true, in);
    // Arrives while two fingers are still down. Both must be lifted before the new press, or
    // finger 0 would go down twice and finger 1 would never come up.
    s.MouseDown({50, 50}, false, in);
    auto events = Take(in);
    ASSERT_EQ(events.size(), 5u);  // down 0, down 1, up 0, up 1, down 0
    EXPECT_EQ(events[2].action, PointerAction::Up);
    EXPECT_EQ(events[3].action, PointerAction::Up);
    EXPECT_EQ(events[4].action, PointerAction::Down);
}

TEST(StandIns, ArrowKeysTiltAndReleasingReturnsToRest) {
    struct Case {
        StandIns::Tilt key;
        float x, z;
    };
    const Case cases[] = {{StandIns::Tilt::Left, -0.7f, 0},
                          {StandIns::Tilt::Right, 0.7f, 0},
                          {StandIns::Tilt::Up, 0, -0.7f},
                          {StandIns::Tilt::Down, 0, 0.7f}};
    for (const Case& c : cases) {
        // A new object for each row, so no key held in one row can affect the next.
        StandIns s;
        EXPECT_EQ(s.NextAcceleration(), StandIns::kRest);
        s.SetTilt(c.key, true);
        // With 0.7 on one axis and 0 on the other, a length of 1 leaves sqrt(1 - 0.49), about
        // 0.714, for y.
        Vec3 a = s.NextAcceleration();
        EXPECT_FLOAT_EQ(a.x, c.x);
        EXPECT_FLOAT_EQ(a.z, c.z);
        EXPECT_NEAR(a.Length(), 1.0f, 1e-5f);  // still 1 g, only tilted
        s.SetTilt(c.key, false);
        EXPECT_EQ(s.NextAcceleration(), StandIns::kRest);
    }
}

TEST(StandIns, AShakeIsAFewFramesOfStrongJumpsThenRest) {
    StandIns s;
    s.Shake();
    // Every call uses up one frame of the shake. This one takes the first, so the loop starts at 1
    // and kShakeFrames calls are made in all.
    Vec3 previous = s.NextAcceleration();
    EXPECT_GT(previous.Length(), 2.5f);
    for (int i = 1; i < StandIns::kShakeFrames; ++i) {
        Vec3 a = s.NextAcceleration();
        EXPECT_GT(a.Length(), 2.5f);
        // A negative product means the two x values have opposite signs; it also rules out zero.
        EXPECT_LT(a.x * previous.x, 0);  // the direction flips every frame
        previous = a;
    }
    EXPECT_EQ(s.NextAcceleration(), StandIns::kRest);
}

}  // namespace
}  // namespace tw::sdl
