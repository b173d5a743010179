/*
 * Turns SDL lifecycle and window events into a running or stopped clock and measures frame times
 * while it runs. OnEvent updates the background and focus flags, and Update compares the state
 * before and after to report a change and arm a restart. Frame uses that restart to begin a fresh
 * measurement.
 */
#include "engine/android/PhoneClock.h"

#include <algorithm>

namespace tw::android {

PhoneClock::Change PhoneClock::OnEvent(const SDL_Event& event) {
    const bool wasRunning = Running();
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            break;  // not drawable yet: the surface comes back with DIDENTERFOREGROUND
        case SDL_APP_DIDENTERFOREGROUND:
            // Back with focus kept (no focus events came): that too is a return.
            if (background_ && focused_)
                focusReturned_ = true;
            background_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focused_ = false;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // focused_ starts true, so a first gain with no loss before it is not a return.
                if (!focused_)
                    focusReturned_ = true;
                focused_ = true;
            }
            break;
        default:
            break;
    }
    return Update(wasRunning);
}

PhoneClock::Change PhoneClock::Update(bool wasRunning) {
    // Losing focus and then entering the background reports Stopped once: the second event finds
    // the clock already stopped.
    if (wasRunning == Running())
        return Change::None;
    if (Running()) {
        restart_ = true;
        return Change::Started;
    }
    return Change::Stopped;
}

bool PhoneClock::TakeFocusReturn() {
    bool returned = focusReturned_;
    focusReturned_ = false;
    return returned;
}

float PhoneClock::Frame(double seconds) {
    if (!Running())
        return 0;
    if (restart_) {
        restart_ = false;
        last_ = seconds;
        return kNominalFrame;
    }
    double dt = seconds - last_;
    last_ = seconds;
    // A step of 0.5 s is cut to 0.1, and a time that runs backwards gives 0.
    return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(kLongestFrame)));
}

}  // namespace tw::android
