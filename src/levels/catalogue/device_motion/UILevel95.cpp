// Level 95, "Which child gets carsick?": four children sit on the swings of a
// playground. Tapping a child is the answer, and before the phone is shaken
// every tap is wrong, the third child's too. Shaking the phone (x or y more than
// 0.5 g above what it read before the first frame) sets the swings going; after
// six shaken frames (one shake or several) the third child turns green and
// dizzy for good. From then on tapping that child solves the level, marked on
// the child, and tapping any other child is still a wrong move there.
//
// The swings are only the scene's answer to the shaking: each shaken frame
// pushes them, and they swing out and settle like pendulums, the children
// riding on them (a tap follows the child wherever the swing has carried it).
// Readings no phone's sensor gives (hundreds of g) are skipped and count nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/MotionReader.h"

namespace tw {

class UILevel95 final : public Level {
public:
    TW_COMPONENT(UILevel95)

    Part<Button> Kid1{this, "Content/Kid1"};
    Part<Button> Kid2{this, "Content/Kid2"};
    Part<Button> kid{this, "Content/Kid3"};
    Part<Button> Kid4{this, "Content/Kid4"};

    /// Shaken frames that make the third child dizzy.
    static constexpr int32_t kDizzyAfter = 6;
    /// The child the shaking makes dizzy.
    static constexpr int32_t kCarsick = 3;

    /// The third child is dizzy.
    bool status = false;
    /// Shaken frames counted.
    int32_t times = 0;

    void OnCreateUI() override {
        for (size_t i = 0; i < swings.size(); ++i) {
            swings[i].seat = Child(i)->LocalPosition();
        }
    }

    void Wire() override {
        lastAcceleration.TakeReference();
        Listen(Kid1->onClick, [this] { click(1, Kid1.element()); });
        Listen(Kid2->onClick, [this] { click(2, Kid2.element()); });
        Listen(kid->onClick, [this] { click(3, kid.element()); });
        Listen(Kid4->onClick, [this] { click(4, Kid4.element()); });
    }

    void Tick(float dt) override {
        const bool shaken = lastAcceleration.Shaken();
        if (!status && shaken && ++times == kDizzyAfter) {
            SetLevelSprite(kid.element()->GetComponent<Image>(), "dizzy", true);
            status = true;
        }
        Sway(shaken, dt);
    }

private:
    void click(int32_t id, const Element* child) {
        if (status && id == kCarsick) {
            Solve(child->Position());
        } else {
            Miss(child->Position());
        }
    }

    // --- the swings: pendulums hung kRope above each child's seat ----------------------
    struct Swing {
        Vec3 seat{};
        float angle = 0;  // degrees, counter-clockwise
        float speed = 0;  // degrees per second
    };
    /// The rope from the top bar to the seat.
    static constexpr float kRope = 380;
    /// Stiffness (1/s^2) and damping (1/s) of a swing: about 1.6 s a swing, settling in a few.
    static constexpr float kStiffness = 15, kDamping = 1.2f;
    /// Degrees per second a shaken frame adds, and the widest a swing goes.
    static constexpr float kPush = 30, kWidest = 15;

    void Sway(bool shaken, float dt) {
        // A swing passing its lowest point this fast swings out no wider than kWidest.
        const float fastest = kWidest * std::sqrt(kStiffness);
        float push = kPush;
        for (size_t i = 0; i < swings.size(); ++i) {
            Swing& swing = swings[i];
            if (shaken) {
                swing.speed += swing.speed < 0 ? -push : push;  // a push along the swing's way
                swing.speed = std::clamp(swing.speed, -fastest, fastest);
            }
            push *= 1.15f;  // no two swings alike
            swing.speed -= (kStiffness * swing.angle + kDamping * swing.speed) * dt;
            swing.angle = std::clamp(swing.angle + swing.speed * dt, -kWidest, kWidest);
            const float rad = swing.angle * 3.14159265f / 180;
            Element* child = Child(i);
            child->SetLocalPosition(swing.seat +
                                    Vec3{kRope * std::sin(rad), kRope * (1 - std::cos(rad)), 0});
            child->SetLocalRotation(swing.angle);
        }
    }

    /// The child on swing i, from the left.
    Element* Child(size_t i) const {
        const Part<Button>* children[] = {&Kid1, &Kid2, &kid, &Kid4};
        return children[i]->element();
    }

    std::array<Swing, 4> swings{};
    /// Shakes are measured from the reading before the first frame.
    MotionReader lastAcceleration{this, MotionReader::kPhoneRange};
};

TW_LEVEL(UILevel95)

}  // namespace tw
