#pragma once
// The game's clock on a phone. Frame times are measured, but the clock stops
// while the app is in the background or has lost focus (another app, a
// notification shade, an advertisement's own screen): no frame is stepped, so
// no tween, routine or level timer advances. The first frame after the clock
// starts again counts as one nominal frame, however long the pause was.
//
// Focus comes back to the game both from the background and from a mere loss
// of focus; each return is reported once, for the controller's
// OnApplicationFocus(true).

#include <SDL_events.h>

namespace tw::android {

class PhoneClock {
public:
    static constexpr float kNominalFrame = 1.0f / 60.0f;
    static constexpr float kLongestFrame = 0.1f;

    enum class Change { None, Stopped, Started };

    /// Takes a lifecycle or window event; says whether the clock stopped or started.
    Change OnEvent(const SDL_Event& event);
    /// Whether frames are stepped.
    bool Running() const { return !background_ && focused_; }
    /// Whether the window may be drawn (not while the app is in the background).
    bool Visible() const { return !background_; }
    /// True once after each return of focus.
    bool TakeFocusReturn();

    /// The time of the frame that starts at `seconds` (a monotonic clock); 0 while the
    /// clock stands.
    float Frame(double seconds);

private:
    Change Update(bool wasRunning);

    bool background_ = false;
    bool focused_ = true;
    bool focusReturned_ = false;
    bool restart_ = true;
    double last_ = 0;
};

}  // namespace tw::android
