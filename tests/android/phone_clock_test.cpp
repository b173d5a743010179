// The phone's game clock: it stands while the app is away or without focus,
// starts again with one nominal frame, and reports each return of focus once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/PhoneClock.h"

namespace {

using tw::android::PhoneClock;

// Feeds hand-made SDL events and chosen times to a PhoneClock, so no window or real waiting is
// needed. The clock runs only while the app is in front and has focus; events change that state,
// and Frame turns absolute seconds into the length of a frame. The tests cover the state after
// whole event sequences, the change each event reports, and the frame lengths around a pause.
SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

const SDL_Event kFocusLost = Window(SDL_WINDOWEVENT_FOCUS_LOST);
const SDL_Event kFocusGained = Window(SDL_WINDOWEVENT_FOCUS_GAINED);
const SDL_Event kWillBackground = App(SDL_APP_WILLENTERBACKGROUND);
const SDL_Event kDidBackground = App(SDL_APP_DIDENTERBACKGROUND);
const SDL_Event kWillForeground = App(SDL_APP_WILLENTERFOREGROUND);
const SDL_Event kDidForeground = App(SDL_APP_DIDENTERFOREGROUND);

TEST(PhoneClock, StandsWhileAwayOrUnfocusedAndSaysWhenFocusCameBack) {
    // One row is a sequence played into a new clock, with the state expected after its last event.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool running, visible, focusReturned;
    };
    // Visibility follows the background and foreground events alone, while running also needs
    // focus: the shade leaves the game visible but stopped. A return counts after a focus loss or
    // a time in the background, so the very first focus gain is none, and coming back without any
    // focus events is one.
    const Case cases[] = {
        {"fresh start", {}, true, true, false},
        {"the first focus of the run is no return", {kFocusGained}, true, true, false},
        {"notification shade down", {kFocusLost}, false, true, false},
        {"shade up again", {kFocusLost, kFocusGained}, true, true, true},
        {"home key", {kFocusLost, kWillBackground, kDidBackground}, false, false, false},
        {"back, surface not yet there",
         {kFocusLost, kWillBackground, kDidBackground, kWillForeground},
         false,
         false,
         false},
        {"back, focus still to come",
         {kFocusLost, kWillBackground, kDidBackground, kWillForeground, kDidForeground},
         false,
         true,
         false},
        {"back with focus",
         {kFocusLost, kWillBackground, kDidBackground, kWillForeground, kDidForeground,
          kFocusGained},
         true,
         true,
         true},
        {"back, no focus events at all",
         {kWillBackground, kDidBackground, kWillForeground, kDidForeground},
         true,
         true,
         true},
        {"focus while still away", {kWillBackground, kFocusLost, kFocusGained}, false, false, true},
    };
    for (const Case& c : cases) {
        PhoneClock clock;
        for (const SDL_Event& e : c.events) clock.OnEvent(e);
        EXPECT_EQ(clock.Running(), c.running) << c.name;
        EXPECT_EQ(clock.Visible(), c.visible) << c.name;
        EXPECT_EQ(clock.TakeFocusReturn(), c.focusReturned) << c.name;
        // Taking the return clears it, so a second call finds nothing.
        EXPECT_FALSE(clock.TakeFocusReturn()) << c.name << ": reported twice";
    }
}

TEST(PhoneClock, SaysWhenItStopsAndStartsOnlyOnChanges) {
    PhoneClock clock;
    EXPECT_EQ(clock.OnEvent(kFocusGained), PhoneClock::Change::None);
    EXPECT_EQ(clock.OnEvent(kFocusLost), PhoneClock::Change::Stopped);
    // The lost focus had already stopped the clock, so a second reason to stand is no change.
    EXPECT_EQ(clock.OnEvent(kWillBackground), PhoneClock::Change::None);
    // In front again but still without focus; only the gain that follows starts the clock.
    EXPECT_EQ(clock.OnEvent(kDidForeground), PhoneClock::Change::None);
    EXPECT_EQ(clock.OnEvent(kFocusGained), PhoneClock::Change::Started);
}

TEST(PhoneClock, FramesAreMeasuredClampedAndStopForThePause) {
    PhoneClock clock;
    // There is no earlier time to measure from, so the nominal length stands in.
    EXPECT_FLOAT_EQ(clock.Frame(100.0), PhoneClock::kNominalFrame);  // the first frame
    EXPECT_FLOAT_EQ(clock.Frame(100.02), 0.02f);
    // 100.5 - 100.02 is 0.48 seconds, which is cut to the longest frame.
    EXPECT_FLOAT_EQ(clock.Frame(100.5), PhoneClock::kLongestFrame);  // a stall
    // The difference is -0.01; a frame is never negative, so it gives zero.
    EXPECT_FLOAT_EQ(clock.Frame(100.49), 0.0f);                      // a clock going back

    clock.OnEvent(kWillBackground);
    EXPECT_FLOAT_EQ(clock.Frame(101.0), 0.0f);
    EXPECT_FLOAT_EQ(clock.Frame(160.0), 0.0f);
    clock.OnEvent(kDidForeground);
    // A minute away is one nominal frame, then the clock is measured from there on.
    EXPECT_FLOAT_EQ(clock.Frame(161.0), PhoneClock::kNominalFrame);
    // Measured from 161.0, the time of the restart frame: 161.03 - 161.0 = 0.03.
    EXPECT_FLOAT_EQ(clock.Frame(161.03), 0.03f);
}

}  // namespace
