// The desktop stand-ins: a second finger mirrored about the press point,
// fingers pinned down so that the next press is another, tilt from the arrow
// keys, and a shake.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/sdl/StandIns.h"

namespace tw::sdl {
namespace {

// Hands over the events queued on in since the last call by starting its next frame. The tests
// therefore call it before they read touchCount or GetTouch, and call it again to separate the
// events of one step from those of the next.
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

// The mirrored finger sits at twice the press point minus the mouse: with a press at (200, 300)
// and the mouse at (260, 340) it is at (400 - 260, 600 - 340) = (140, 260). Each mouse action
// queues finger 0 first and finger 1 second, so events 1 and 3 belong to the mirror.
TEST(StandIns, ShiftAddsASecondFingerMirroredAboutThePress) {
    Input in;
    StandIns s;
    s.MouseDown({200, 300}, true, in);
    s.MouseMove({260, 340}, in);
    auto events = Take(in);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].finger, 1);
    EXPECT_EQ(events[1].screen, Vec2(200, 300));
    EXPECT_EQ(events[3].finger, 1);
    EXPECT_EQ(events[3].screen, Vec2(140, 260));
    EXPECT_EQ(in.touchCount(), 2);
    // The two fingers move apart by twice the drag: a spread.
    Vec2 d = in.GetTouch(0).position - in.GetTouch(1).position;
    EXPECT_FLOAT_EQ(d.Length(), 2 * Vec2(60, 40).Length());
    // One button release has to lift both fingers, or the mirrored one would stay down as a touch
    // that nothing ends.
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
    // This press has no Shift, so it adds one down to the two downs and two ups before it, five in
    // all. The ups come first so that finger 0 never gets two downs in a row.
    s.MouseDown({50, 50}, false, in);
    auto events = Take(in);
    ASSERT_EQ(events.size(), 5u);  // down 0, down 1, up 0, up 1, down 0
    EXPECT_EQ(events[2].action, PointerAction::Up);
    EXPECT_EQ(events[3].action, PointerAction::Up);
    EXPECT_EQ(events[4].action, PointerAction::Down);
}

TEST(StandIns, APinnedFingerStaysDownAndTheNextPressIsAnotherFinger) {
    Input in;
    StandIns s;
    s.MouseDown({100, 100}, false, in);
    s.MouseMove({120, 100}, in);
    // Pinning ends the mouse's hold on the finger, so the release that follows has nothing to
    // lift.
    s.Pin(in);  // P during the drag
    s.MouseUp({120, 100}, in);
    Take(in);
    EXPECT_EQ(in.touchCount(), 1) << "the pinned finger was lifted with the button";
    EXPECT_EQ(s.pinned(), 1);
    s.MouseDown({300, 300}, true, in);  // with Shift: the next two free fingers
    s.MouseMove({310, 300}, in);
    auto events = Take(in);
    // Two downs, then two moves. The numbering skips finger 0, which is still held by the pin.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].finger, 1);
    EXPECT_EQ(events[1].finger, 2);
    EXPECT_EQ(in.touchCount(), 3);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(120, 100)) << "the pinned finger moved";
    s.MouseUp({310, 300}, in);
    s.Pin(in);  // P with no drag: the pinned finger lifts where it was
    events = Take(in);
    // The first two are the ups of fingers 1 and 2 from the button release. The pinned finger
    // comes last and lifts at (120, 100), not at the mouse's latest place.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].action, PointerAction::Up);
    EXPECT_EQ(events[2].finger, 0);
    EXPECT_EQ(events[2].screen, Vec2(120, 100));
    EXPECT_EQ(s.pinned(), 0);
    s.MouseDown({50, 50}, false, in);
    EXPECT_EQ(Take(in)[0].finger, 0) << "a lifted finger is free again";
}

TEST(StandIns, WithEveryFingerPinnedAPressSendsNothing) {
    Input in;
    StandIns s;
    // No release is needed between rounds: once pinned, a finger no longer belongs to the drag, so
    // the next press does not end it but takes a free one.
    for (int i = 0; i < StandIns::kFingers; ++i) {
        s.MouseDown({10.0f * i, 10}, false, in);
        s.Pin(in);
    }
    // Drops the downs of the loop, so that the empty check below sees only what the refused press,
    // move and release send.
    Take(in);
    EXPECT_EQ(s.pinned(), StandIns::kFingers);
    s.MouseDown({500, 500}, true, in);
    s.MouseMove({510, 500}, in);
    s.MouseUp({510, 500}, in);
    EXPECT_TRUE(Take(in).empty());
    // The refused press left no drag behind, so this call lifts the pinned fingers, with one up
    // for each.
    s.Pin(in);
    EXPECT_EQ(Take(in).size(), static_cast<size_t>(StandIns::kFingers));
}

TEST(StandIns, ArrowKeysTiltAndReleasingReturnsToRest) {
    struct Case {
        StandIns::Tilt key;
        float x, z;
    };
    // The y part is left out of the table: with a length of 1 and 0.7 on one axis, its size must
    // be about 0.71.
    const Case cases[] = {{StandIns::Tilt::Left, -0.7f, 0},
                          {StandIns::Tilt::Right, 0.7f, 0},
                          {StandIns::Tilt::Up, 0, -0.7f},
                          {StandIns::Tilt::Down, 0, 0.7f}};
    for (const Case& c : cases) {
        StandIns s;
        EXPECT_EQ(s.NextAcceleration(), StandIns::kRest);
        s.SetTilt(c.key, true);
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
    Vec3 previous = s.NextAcceleration();
    EXPECT_GT(previous.Length(), 2.5f);
    // Starts at 1 because the first shaken frame was read above. The shake thus lasts exactly
    // kShakeFrames calls, and the next call is already at rest.
    for (int i = 1; i < StandIns::kShakeFrames; ++i) {
        Vec3 a = s.NextAcceleration();
        EXPECT_GT(a.Length(), 2.5f);
        EXPECT_LT(a.x * previous.x, 0);  // the direction flips every frame
        previous = a;
    }
    EXPECT_EQ(s.NextAcceleration(), StandIns::kRest);
}

}  // namespace
}  // namespace tw::sdl
