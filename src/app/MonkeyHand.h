#pragma once
// The monkey's hand (see Monkey.h): the gestures a step plays, as the input of
// each frame. Points are in world units and stay on the 1080 x 1920 screen, as
// a touch screen reports them; chance comes from the monkey's own random source.

#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace tw {

class Element;

struct MonkeyTouch {
    PointerAction action;
    int finger;
    Vec2 world;
};

struct MonkeyFrame {
    std::vector<MonkeyTouch> touches;
    std::optional<Vec3> accel;
    std::optional<Vec3> gyro;
    /// Runs before the frame (a call on the game, as the device or the player makes it).
    std::function<void()> call;
};

struct MonkeyStep {
    std::string label;
    std::deque<MonkeyFrame> frames;
};

/// Numbers for a step's label, to two decimals.
std::string MonkeyNumber(double v);

class MonkeyHand {
public:
    static constexpr float kHalfWidth = 540;
    static constexpr float kHalfHeight = 960;

    explicit MonkeyHand(std::mt19937_64& rng) : rng_(rng) {}

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    /// Any point of the screen.
    Vec2 AnyPoint() {
        return {Uniform(-kHalfWidth, kHalfWidth), Uniform(-kHalfHeight, kHalfHeight)};
    }
    /// A point of the element's rectangle; with mayMiss, now and then just past an edge.
    Vec2 PointIn(const Element* e, bool mayMiss = true);
    static Vec2 Clamp(Vec2 p);

    void Tap(MonkeyStep& step, Vec2 at, const std::string& label, int times = 1);
    void Hold(MonkeyStep& step, Vec2 at, float seconds, const std::string& label);
    void Drag(MonkeyStep& step, Vec2 from, Vec2 to, int steps, const std::string& label,
              int finger = 0);
    void Pinch(MonkeyStep& step, Vec2 center, float from, float to, int steps);
    void TwoFingerDrag(MonkeyStep& step, Vec2 from, Vec2 to, int steps);
    void HoldAndTap(MonkeyStep& step, Vec2 hold, Vec2 tap);
    void Tilt(MonkeyStep& step, Vec3 g, float seconds);
    void Shake(MonkeyStep& step, int frames);
    void Wait(MonkeyStep& step, float seconds);
    /// One frame that calls on the game (as the device or the player does).
    void Call(MonkeyStep& step, const std::string& label, std::function<void()> call);

private:
    std::mt19937_64& rng_;
};

}  // namespace tw
