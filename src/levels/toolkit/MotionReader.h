#pragma once
// The device's motion as a level reads it once per frame: the acceleration in
// g, x to the right of the portrait screen and y towards its top (at rest, held
// upright, it is (0, -1, 0)). A reading that is not a number is skipped, logged
// once; so is one beyond the range a level gives (kPhoneRange: no phone's sensor
// reads hundreds of g, a broken one may), so that it moves nothing. A script
// sets the reading with `accel X Y Z`; the desktop window's arrow keys tilt and
// its S key shakes.
//
//   MotionReader motion{this};
//   void Wire() override { motion.TakeReference(); }         // before the first frame
//   void Tick(float) override {
//       if (motion.TiltedRight()) car->Move(10);               // x >= 0.5
//       if (motion.Shaken()) ++times;                          // x or y > reference + 0.5
//   }

#include <limits>
#include <optional>

#include "engine/Math.h"

namespace tw {

class Component;

class MotionReader {
public:
    /// Tilted to the right: x at least this.
    static constexpr float kTilt = 0.5f;
    /// Shaken: x or y more than this above the reference.
    static constexpr float kShake = 0.5f;

    /// More than a phone's sensor reads on any axis (common ones stop at 8 or 16 g).
    static constexpr float kPhoneRange = 32;

    /// owner names the level in the log line about a bad reading; a reading with an axis
    /// beyond `range` g is skipped like one that is no number.
    explicit MotionReader(const Component* owner,
                          float range = std::numeric_limits<float>::infinity())
        : owner_(owner), range_(range) {}

    /// This frame's acceleration, or nothing when a component is not a number or beyond
    /// the range.
    std::optional<Vec3> Read();
    /// The phone is tilted to the right this frame (x >= kTilt).
    bool TiltedRight();
    /// Takes this frame's reading as the reference a shake is measured from, once for
    /// good (a reading that is no number leaves it to the first one that is).
    void TakeReference();
    /// The phone is shaken this frame: x or y exceeds the reference by more than kShake.
    /// False until there is a reference.
    bool Shaken();

private:
    const Component* owner_;
    float range_;
    std::optional<Vec3> reference_;
    bool wantReference_ = false;
    bool reportedBadReading_ = false;
    bool reportedOutOfRange_ = false;
};

}  // namespace tw
