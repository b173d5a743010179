// The phone's main loop without a window: fingers, the accelerometer, the
// back key, focus and the game's clock, fed as SDL's events would come.

#include <gtest/gtest.h>

#include <vector>

#include "app/android/PhoneLoop.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

namespace {

// Drives a PhoneLoop and a real Engine with hand-built SDL events, then looks at the pointer
// queue, the platform values, the engine's time and three callback counters. Events go in through
// OnEvent, which says whether the app goes on; Step takes the time in seconds and says whether a
// frame ran. Fingers and sensor readings end up in the engine's input, while the back key, a
// return of focus and a renderer reset reach the callbacks. A standing clock blocks both frames
// and touches.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// For a size change, a and b are the new width and height; the focus events leave them at zero.
SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e = Of(SDL_WINDOWEVENT);
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e = Of(SDL_KEYDOWN);
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The engine and the counters are declared before the loop because members are built in that
// order, and the loop refers to all of them.
struct Phone : ::testing::Test {
    tw::Engine engine;
    int backs = 0, focusReturns = 0, resets = 0;
    tw::PhoneLoop loop{engine,
                       {[this] { ++backs; }, [this] { ++focusReturns; }, [this] { ++resets; }}};

    // The finger positions expected below follow from this size: SDL gives 0 to 1, and 0.5 of 540
    // is 270.
    void SetUp() override { loop.SetScreen(540, 960, 320); }
    // Platform holds static values, which would otherwise carry over into later tests.
    void TearDown() override { tw::Platform::Reset(); }

    /// The pointer input the next frame step takes.
    std::vector<tw::PointerInput> Queued() { return engine.input().BeginFrame(); }
};

TEST_F(Phone, FingersBecomePointersInScreenPixelsWithTheLowestFreeIndex) {
    loop.OnEvent(Finger(SDL_FINGERDOWN, 71, 0.5f, 0.25f));
    loop.OnEvent(Finger(SDL_FINGERDOWN, 72, 0.1f, 0.1f));
    loop.OnEvent(Finger(SDL_FINGERUP, 71, 0.5f, 0.5f));
    // Finger 71 has lifted and freed index 0, while 72 still holds 1. SDL's ids may be any number;
    // the game sees only these small indexes.
    loop.OnEvent(Finger(SDL_FINGERDOWN, 73, 1.0f, 1.0f));  // takes index 0 again
    loop.OnEvent(Finger(SDL_FINGERMOTION, 72, 0.2f, 0.1f));
    loop.OnEvent(Finger(SDL_FINGERMOTION, 99, 0.2f, 0.1f));  // never went down: dropped
    auto q = Queued();
    ASSERT_EQ(q.size(), 5u);
    struct Want {
        tw::PointerAction action;
        int finger;
        float x, y;
    };
    const Want want[] = {{tw::PointerAction::Down, 0, 270, 240},
                         {tw::PointerAction::Down, 1, 54, 96},
                         {tw::PointerAction::Up, 0, 270, 480},
                         {tw::PointerAction::Down, 0, 540, 960},
                         {tw::PointerAction::Move, 1, 108, 96}};
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i].action, want[i].action) << i;
        EXPECT_EQ(q[i].finger, want[i].finger) << i;
        EXPECT_FLOAT_EQ(q[i].screen.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(q[i].screen.y, want[i].y) << i;
    }
    // Fingers 72 and 73 are still down; the unknown 99 was not added by its motion.
    EXPECT_EQ(loop.HeldFingers(), 2u);
}

TEST_F(Phone, TheScreenSizeSetsPlatformAndTheInputMapping) {
    loop.OnEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 2400));
    EXPECT_FLOAT_EQ(tw::Platform::ScreenSize().x, 1080);
    EXPECT_FLOAT_EQ(tw::Platform::ScreenSize().y, 2400);
    // The event carries no density, so the value from SetScreen stays.
    EXPECT_FLOAT_EQ(tw::Platform::Dpi(), 320);
    EXPECT_FLOAT_EQ(engine.input().mapping().screenHeight, 2400);
    loop.OnEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));  // nonsense is ignored
    EXPECT_FLOAT_EQ(tw::Platform::ScreenSize().y, 2400);
}

TEST_F(Phone, TheAccelerometerGivesGPullingTheDevice) {
    SDL_Event reading = Of(SDL_SENSORUPDATE);
    reading.sensor.which = 4;
    reading.sensor.data[0] = 0;
    reading.sensor.data[1] = 9.80665f;  // upright at rest: the reaction to gravity is up
    reading.sensor.data[2] = 0;
    loop.OnEvent(reading);
    // No accelerometer has been chosen yet, so the reading from sensor 4 is not used.
    EXPECT_FLOAT_EQ(engine.input().acceleration().y, -1) << "the default before any sensor";
    loop.SetAccelerometer(5);
    loop.OnEvent(reading);  // another sensor
    reading.sensor.data[1] = 0;
    loop.SetAccelerometer(4);
    // The reading is divided by standard gravity and its sign turned: -2 g measured on x becomes
    // +2 pulling.
    reading.sensor.data[0] = -2 * 9.80665f;
    loop.OnEvent(reading);
    EXPECT_FLOAT_EQ(engine.input().acceleration().x, 2);
    EXPECT_FLOAT_EQ(engine.input().acceleration().y, 0);
}

TEST_F(Phone, TheBackKeySendsTheAppAwayOncePerPress) {
    loop.OnEvent(Key(SDLK_AC_BACK));
    // A held key repeats; only the first press counts, and Escape is not a back key here.
    loop.OnEvent(Key(SDLK_AC_BACK, true));
    loop.OnEvent(Key(SDLK_ESCAPE));
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(loop.OnEvent(Key(SDLK_AC_BACK))) << "the back key never ends the app";
    EXPECT_EQ(backs, 2);
}

TEST_F(Phone, TheGameTimeStandsWhileTheAppIsAway) {
    loop.Step(10.0);
    loop.Step(10.5);
    double before = engine.Time();
    // Shows that time did move, or the standing check below would prove nothing.
    EXPECT_GT(before, 0);
    loop.OnEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    loop.OnEvent(Of(SDL_APP_WILLENTERBACKGROUND));
    for (double t = 11; t < 70; t += 1) EXPECT_FALSE(loop.Step(t));
    EXPECT_DOUBLE_EQ(engine.Time(), before);
    // The app is in front but the clock still waits for focus, so the return is counted once, with
    // the gain.
    loop.OnEvent(Of(SDL_APP_DIDENTERFOREGROUND));
    loop.OnEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(focusReturns, 1);
    EXPECT_TRUE(loop.Step(70.0));
    // The step from 10.5 to 70 adds one nominal frame, not 59.5 seconds.
    EXPECT_NEAR(engine.Time() - before, tw::android::PhoneClock::kNominalFrame, 1e-6);
}

TEST_F(Phone, ADragUnderWayEndsWhereItWasWhenTheAppGoesAway) {
    loop.OnEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    loop.OnEvent(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    // Drains the press and the move, so that what is queued next comes from the focus loss alone.
    Queued();
    loop.OnEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    auto q = Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].action, tw::PointerAction::Up);
    // The release is made by the loop at the last known position, 0.25 of 540, so the game does
    // not keep a finger that SDL may never lift.
    EXPECT_FLOAT_EQ(q[0].screen.x, 135);
    EXPECT_EQ(loop.HeldFingers(), 0u);
    // Touches while the clock stands, and the late lift of the old finger, are dropped.
    loop.OnEvent(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    // Finger 7 was forgotten with its release; its late lift must not queue a second Up.
    loop.OnEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(Phone, QuitAndTerminationEndTheLoopAndALostRendererIsReported) {
    // True means go on: low memory and a renderer reset do not end the app.
    EXPECT_TRUE(loop.OnEvent(Of(SDL_APP_LOWMEMORY)));
    EXPECT_TRUE(loop.OnEvent(Of(SDL_RENDER_DEVICE_RESET)));
    EXPECT_EQ(resets, 1);
    // Either of the two events ends the loop by itself.
    EXPECT_FALSE(loop.OnEvent(Of(SDL_APP_TERMINATING)));
    EXPECT_FALSE(loop.OnEvent(Of(SDL_QUIT)));
}

}  // namespace
