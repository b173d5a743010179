#pragma once
// Desktop stand-ins for what a mouse and a keyboard cannot do on their own:
//   - the left button is finger 0;
//   - with Shift held at the press, finger 1 joins at the press point and
//     moves mirrored about it, so one drag is a pinch or a spread;
//   - P pins: pressed during a drag, its fingers stay down where they are and
//     the mouse drives the next free finger at its next press, so two figures
//     can be held at once; pressed with no drag, the pinned fingers lift;
//   - arrow keys tilt the phone (acceleration in g), letting go returns to rest;
//   - S shakes it: a few frames of strong acceleration jumps.
// The window feeds it events; it queues pointer input and gives the
// acceleration of each frame.

#include <array>

#include "engine/Input.h"
#include "engine/Math.h"

namespace tw::sdl {

class StandIns {
public:
    static constexpr Vec3 kRest{0, -1, 0};
    static constexpr int kShakeFrames = 12;

    void MouseDown(Vec2 screen, bool shift, Input& input);
    void MouseMove(Vec2 screen, Input& input);
    void MouseUp(Vec2 screen, Input& input);
    /// The P key: pins the fingers of the drag under way, or lifts the pinned ones.
    void Pin(Input& input);
    /// Fingers pinned down now.
    int pinned() const;

    enum class Tilt { Left, Right, Up, Down };
    void SetTilt(Tilt key, bool held);
    void Shake() { shakeFrames_ = kShakeFrames; }
    /// This frame's acceleration (advances a shake by one frame).
    Vec3 NextAcceleration();

    bool dragging() const { return down_; }
    bool twoFingers() const { return twoFingers_; }

    /// Fingers the stand-ins hand out (a script's and a test's range too).
    static constexpr int kFingers = 10;

private:
    /// The lowest finger neither pinned nor `other`.
    int FreeFinger(int other) const;

    bool down_ = false, twoFingers_ = false;
    int first_ = 0, second_ = 1;
    std::array<bool, kFingers> pinned_{};
    std::array<Vec2, kFingers> pinnedAt_{};
    Vec2 press_, last_;
    bool left_ = false, right_ = false, up_ = false, downKey_ = false;
    int shakeFrames_ = 0;
};

}  // namespace tw::sdl
