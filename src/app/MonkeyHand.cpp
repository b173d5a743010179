// The monkey's hand (see MonkeyHand.h).

#include "app/MonkeyHand.h"

#include <algorithm>
#include <cmath>

#include "data/Tool.h"
#include "engine/Element.h"

namespace tw {

// Turns gestures into queues of per-frame input. Each gesture method sets the step's label and
// appends to its frames, so two calls on one step queue up in order under the second call's label.
// A touch is a Down, perhaps some Moves, and an Up in a later frame; an empty frame lets time pass
// with no new event. Durations in seconds become frames at 60 a second. Chance comes from the
// generator shared with the owner, so adding, dropping or reordering a draw changes what follows
// for the same seed.
std::string MonkeyNumber(double v) {
    return Tool::PlainNumber(std::round(v * 100) / 100);
}

Vec2 MonkeyHand::Clamp(Vec2 p) {
    return {std::clamp(p.x, -kHalfWidth, kHalfWidth), std::clamp(p.y, -kHalfHeight, kHalfHeight)};
}

// Picks in the element's own coordinates and converts afterwards, so rotation or scale in its
// transform is respected. The clamp comes last because its limits are world units; a point that
// falls off the screen moves to the nearest edge.
Vec2 MonkeyHand::PointIn(const Element* e, bool mayMiss) {
    float x = 0, y = 0, w = 0, h = 0;
    e->LocalRect(x, y, w, h);
    // Mostly inside, now and then just past an edge.
    const float spill = mayMiss && Chance(0.15) ? 0.2f : 0.0f;
    // With a spill of 0.2 each axis runs from -0.2 to 1.2 of the size, so a rectangle 100 wide
    // gives x from -20 to 120. About half of these wider picks still land inside.
    const Vec2 local{x + w * Uniform(-spill, 1 + spill), y + h * Uniform(-spill, 1 + spill)};
    return Clamp(e->LocalToWorld(local));
}

void MonkeyHand::Tap(MonkeyStep& step, Vec2 at, const std::string& label, int times) {
    step.label = label;
    for (int i = 0; i < times; ++i) {
        // Down and Up get a frame each, so a double tap takes four frames. With times at 0 the
        // step gets a label but no frames.
        step.frames.push_back({{{PointerAction::Down, 0, at}}, {}, {}, {}});
        step.frames.push_back({{{PointerAction::Up, 0, at}}, {}, {}, {}});
    }
}

void MonkeyHand::Hold(MonkeyStep& step, Vec2 at, float seconds, const std::string& label) {
    step.label = label;
    step.frames.push_back({{{PointerAction::Down, 0, at}}, {}, {}, {}});
    // Half a second gives 30 frames between Down and Up; the minimum of 1 keeps them apart even
    // for a hold of 0 seconds.
    const int frames = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        MonkeyFrame f;
        if (Chance(0.05)) {
            // The tremble is measured from the starting point, not the last position, so the
            // finger cannot wander off during a long hold.
            f.touches.push_back(
                {PointerAction::Move, 0, Clamp(at + Vec2{Uniform(-4, 4), Uniform(-4, 4)})});
        }
        step.frames.push_back(f);
    }
    step.frames.push_back({{{PointerAction::Up, 0, at}}, {}, {}, {}});
}

void MonkeyHand::Drag(MonkeyStep& step, Vec2 from, Vec2 to, int steps, const std::string& label,
                      int finger) {
    step.label = label;
    step.frames.push_back({{{PointerAction::Down, finger, from}}, {}, {}, {}});
    // Starting at 1 skips the point already pressed, and the last step has t = 1. With 0 steps the
    // loop is skipped, so nothing is divided by zero.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Vec2 p = from + (to - from) * t;
        if (Chance(0.3)) {
            // The wobble belongs to this one step, since p is worked out afresh from the straight
            // line each time.
            p = p + Vec2{Uniform(-30, 30), Uniform(-30, 30)};
        }
        step.frames.push_back({{{PointerAction::Move, finger, Clamp(p)}}, {}, {}, {}});
        if (Chance(0.1)) {
            step.frames.push_back({});  // the finger rests a frame
        }
    }
    // Lifts exactly at the target, even if the last move wobbled. Neither end is clamped here, so
    // callers pass points that are on the screen.
    step.frames.push_back({{{PointerAction::Up, finger, to}}, {}, {}, {}});
}

void MonkeyHand::Pinch(MonkeyStep& step, Vec2 center, float from, float to, int steps) {
    step.label = "pinch at " + MonkeyNumber(center.x) + "," + MonkeyNumber(center.y) + " from " +
                 MonkeyNumber(from) + " to " + MonkeyNumber(to);
    // Half a turn covers every direction, because the two fingers sit on opposite sides of the
    // center.
    const float angle = Uniform(0, 3.14159f);
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    // Each finger is clamped by itself, so near an edge the real distance can be smaller than the
    // one in the label.
    auto at = [&](float half, int finger) {
        return Clamp(center + dir * (finger == 0 ? -half : half));
    };
    step.frames.push_back({{{PointerAction::Down, 0, at(from / 2, 0)}}, {}, {}, {}});
    step.frames.push_back({{{PointerAction::Down, 1, at(from / 2, 1)}}, {}, {}, {}});
    for (int i = 1; i <= steps; ++i) {
        // The distances are between the fingers, so each gets half: from 200 to 600 in 4 steps
        // puts them 150 from the center at i = 1 and 300 at i = 4.
        const float half =
            (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) / 2;
        step.frames.push_back(
            {{{PointerAction::Move, 0, at(half, 0)}, {PointerAction::Move, 1, at(half, 1)}},
             {},
             {},
             {}});
    }
    MonkeyFrame up;
    up.touches = {{PointerAction::Up, 1, at(to / 2, 1)}};
    // Finger 1 lifts first, or both lift in the same frame, so both endings of a pinch get played.
    if (Chance(0.5)) {
        up.touches.push_back({PointerAction::Up, 0, at(to / 2, 0)});
        step.frames.push_back(up);
    } else {
        step.frames.push_back(up);
        step.frames.push_back({{{PointerAction::Up, 0, at(to / 2, 0)}}, {}, {}, {}});
    }
}

void MonkeyHand::TwoFingerDrag(MonkeyStep& step, Vec2 from, Vec2 to, int steps) {
    step.label = "two-finger drag";
    // One gap serves the whole drag, so the fingers move in parallel except where the clamp stops
    // the second.
    const Vec2 gap{Uniform(-200, 200), Uniform(-200, 200)};
    step.frames.push_back(
        {{{PointerAction::Down, 0, from}, {PointerAction::Down, 1, Clamp(from + gap)}},
         {},
         {},
         {}});
    for (int i = 1; i <= steps; ++i) {
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        step.frames.push_back(
            {{{PointerAction::Move, 0, Clamp(p)}, {PointerAction::Move, 1, Clamp(p + gap)}},
             {},
             {},
             {}});
    }
    step.frames.push_back(
        {{{PointerAction::Up, 0, to}, {PointerAction::Up, 1, Clamp(to + gap)}}, {}, {}, {}});
}

void MonkeyHand::HoldAndTap(MonkeyStep& step, Vec2 hold, Vec2 tap) {
    step.label = "hold with one finger, tap with another";
    // The holding finger is number 1 and goes down first, so finger 0 taps while another touch is
    // already active.
    step.frames.push_back({{{PointerAction::Down, 1, hold}}, {}, {}, {}});
    for (int i = Pick(1, 20); i > 0; --i) step.frames.push_back({});
    step.frames.push_back({{{PointerAction::Down, 0, tap}}, {}, {}, {}});
    step.frames.push_back({{{PointerAction::Up, 0, tap}}, {}, {}, {}});
    for (int i = Pick(0, 20); i > 0; --i) step.frames.push_back({});
    step.frames.push_back({{{PointerAction::Up, 1, hold}}, {}, {}, {}});
}

void MonkeyHand::Tilt(MonkeyStep& step, Vec3 g, float seconds) {
    step.label = "tilt to " + MonkeyNumber(g.x) + "," + MonkeyNumber(g.y) + "," +
                 MonkeyNumber(g.z) + " for " + MonkeyNumber(seconds) + " s";
    MonkeyFrame first;
    first.accel = g;
    first.gyro = Vec3{Uniform(-3, 3), Uniform(-3, 3), Uniform(-3, 3)};
    step.frames.push_back(first);
    // Only the first and last frames carry readings; 2 seconds make 120 empty frames between them,
    // 122 in all.
    for (int i = static_cast<int>(seconds * 60); i > 0; --i) step.frames.push_back({});
    MonkeyFrame rest;
    rest.accel = Vec3{0, -1, 0};
    rest.gyro = Vec3{0, 0, 0};
    step.frames.push_back(rest);
}

void MonkeyHand::Shake(MonkeyStep& step, int frames) {
    step.label = "shake for " + std::to_string(frames) + " frames";
    for (int i = 0; i < frames; ++i) {
        MonkeyFrame f;
        // The sign flips every frame and the size is at least 1.5, so x jumps by 3 or more from
        // one frame to the next.
        const float s = (i % 2 == 0 ? 1.0f : -1.0f) * Uniform(1.5f, 4);
        f.accel = Vec3{s, Uniform(-1.5f, 0.5f), Uniform(-2, 2)};
        step.frames.push_back(f);
    }
    // Ends on the same resting acceleration as a tilt, so the last jolt is not the final reading.
    MonkeyFrame rest;
    rest.accel = Vec3{0, -1, 0};
    step.frames.push_back(rest);
}

void MonkeyHand::Wait(MonkeyStep& step, float seconds) {
    step.label = "wait " + MonkeyNumber(seconds) + " s";
    // At least one frame, so even a wait of 0.01 s, which rounds down to 0, leaves something to
    // play.
    for (int i = std::max(1, static_cast<int>(seconds * 60)); i > 0; --i) step.frames.push_back({});
}

void MonkeyHand::Call(MonkeyStep& step, const std::string& label, std::function<void()> call) {
    step.label = label;
    MonkeyFrame f;
    f.call = std::move(call);
    step.frames.push_back(std::move(f));
}

}  // namespace tw
