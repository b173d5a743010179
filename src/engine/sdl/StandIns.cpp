/*
 * Turns mouse calls into queued pointer events, and held keys plus a shake countdown into one
 * acceleration per call; the two halves share no state. Moves and releases without a press are
 * dropped, so a finger's Down and Up events alternate.
 */
#include "engine/sdl/StandIns.h"

#include <algorithm>
#include <cmath>

namespace tw::sdl {

void StandIns::MouseDown(Vec2 screen, bool shift, Input& input) {
    if (down_)
        MouseUp(screen, input);  // a press without its release: end the old one first
    down_ = true;
    press_ = screen;
    // Shift is read only here, so letting it go mid-drag cannot leave finger 1 without its Up.
    twoFingers_ = shift;
    input.QueuePointer({PointerAction::Down, 0, screen});
    if (twoFingers_)
        input.QueuePointer({PointerAction::Down, 1, screen});
}

void StandIns::MouseMove(Vec2 screen, Input& input) {
    if (!down_)
        return;
    input.QueuePointer({PointerAction::Move, 0, screen});
    // Pressed at x 100 and now at 130, finger 1 is at 70.
    if (twoFingers_)
        input.QueuePointer({PointerAction::Move, 1, press_ * 2 - screen});
}

void StandIns::MouseUp(Vec2 screen, Input& input) {
    if (!down_)
        return;
    input.QueuePointer({PointerAction::Up, 0, screen});
    if (twoFingers_)
        input.QueuePointer({PointerAction::Up, 1, press_ * 2 - screen});
    down_ = twoFingers_ = false;
}

void StandIns::SetTilt(Tilt key, bool held) {
    switch (key) {
        case Tilt::Left:
            left_ = held;
            break;
        case Tilt::Right:
            right_ = held;
            break;
        case Tilt::Up:
            up_ = held;
            break;
        case Tilt::Down:
            downKey_ = held;
            break;
    }
}

Vec3 StandIns::NextAcceleration() {
    if (shakeFrames_ > 0) {
        // Strong jumps that change direction every frame.
        --shakeFrames_;
        // The count is already lowered: from 12, the first frame sees 11 and gives +3, the next
        // -3.
        float s = (shakeFrames_ % 2) ? 3.0f : -3.0f;
        return {s, -1 - s * 0.5f, s * 0.3f};
    }
    // Opposite keys cancel out. One key leaves y near -0.71, two on different axes near -0.14.
    float x = (right_ ? 0.7f : 0) - (left_ ? 0.7f : 0);
    float z = (downKey_ ? 0.7f : 0) - (up_ ? 0.7f : 0);
    if (x == 0 && z == 0)
        return kRest;
    // Gravity keeps its length of 1 g while the phone tilts.
    float y = -std::sqrt(std::max(0.0f, 1 - x * x - z * z));
    return {x, y, z};
}

}  // namespace tw::sdl
