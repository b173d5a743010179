/*
 * Turns mouse and key events into queued finger events and a per-frame acceleration. A press picks
 * free fingers, moves and the release reuse them, and Pin either keeps them down or lifts the
 * pinned ones. Shake and tilt state is separate and is read by NextAcceleration, to be called once
 * per frame.
 */
#include "engine/sdl/StandIns.h"

#include <algorithm>
#include <cmath>

namespace tw::sdl {

int StandIns::FreeFinger(int other) const {
    for (int f = 0; f < kFingers; ++f) {
        if (!pinned_[static_cast<size_t>(f)] && f != other)
            return f;
    }
    return -1;
}

int StandIns::pinned() const {
    int n = 0;
    for (bool p : pinned_) n += p ? 1 : 0;
    return n;
}

void StandIns::MouseDown(Vec2 screen, bool shift, Input& input) {
    if (down_)
        MouseUp(screen, input);  // a press without its release: end the old one first
    first_ = FreeFinger(-1);
    // With no finger free, first_ is -1 and this search fails as well. With only one free, a Shift
    // press drags a single finger.
    second_ = FreeFinger(first_);
    if (first_ < 0)
        return;  // every finger pinned
    down_ = true;
    press_ = last_ = screen;
    twoFingers_ = shift && second_ >= 0;
    input.QueuePointer({PointerAction::Down, first_, screen});
    if (twoFingers_)
        input.QueuePointer({PointerAction::Down, second_, screen});
}

void StandIns::MouseMove(Vec2 screen, Input& input) {
    if (!down_)
        return;
    last_ = screen;
    input.QueuePointer({PointerAction::Move, first_, screen});
    // The second finger is the pointer reflected about the press point: press (100, 100) and
    // pointer (130, 90) give (70, 110).
    if (twoFingers_)
        input.QueuePointer({PointerAction::Move, second_, press_ * 2 - screen});
}

void StandIns::MouseUp(Vec2 screen, Input& input) {
    if (!down_)
        return;
    input.QueuePointer({PointerAction::Up, first_, screen});
    if (twoFingers_)
        input.QueuePointer({PointerAction::Up, second_, press_ * 2 - screen});
    down_ = twoFingers_ = false;
}

void StandIns::Pin(Input& input) {
    if (down_) {
        // No Up is queued here, so the engine still sees these fingers held; their last places are
        // kept for the lift later.
        pinned_[static_cast<size_t>(first_)] = true;
        pinnedAt_[static_cast<size_t>(first_)] = last_;
        if (twoFingers_) {
            pinned_[static_cast<size_t>(second_)] = true;
            pinnedAt_[static_cast<size_t>(second_)] = press_ * 2 - last_;
        }
        down_ = twoFingers_ = false;  // the button's release now lifts nothing
        return;
    }
    for (int f = 0; f < kFingers; ++f) {
        if (pinned_[static_cast<size_t>(f)]) {
            input.QueuePointer({PointerAction::Up, f, pinnedAt_[static_cast<size_t>(f)]});
            pinned_[static_cast<size_t>(f)] = false;
        }
    }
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
    // A shake overrides the tilt. The count drops before its parity is read, so from 12 the first
    // frame gives (3, -2.5, 0.9) and the next (-3, 0.5, -0.9).
    if (shakeFrames_ > 0) {
        // Strong jumps that change direction every frame.
        --shakeFrames_;
        float s = (shakeFrames_ % 2) ? 3.0f : -3.0f;
        return {s, -1 - s * 0.5f, s * 0.3f};
    }
    float x = (right_ ? 0.7f : 0) - (left_ ? 0.7f : 0);
    float z = (downKey_ ? 0.7f : 0) - (up_ ? 0.7f : 0);
    // Opposite keys cancel to rest. Two tilts at once leave 1 - 0.49 - 0.49 = 0.02, so y is about
    // -0.14; max keeps the root's argument from going negative.
    if (x == 0 && z == 0)
        return kRest;
    // Gravity keeps its length of 1 g while the phone tilts.
    float y = -std::sqrt(std::max(0.0f, 1 - x * x - z * z));
    return {x, y, z};
}

}  // namespace tw::sdl
