// Level 85, "Help the car cross the bridge.": a car waits at the left end of a
// bridge over a river, the road going on from the right bank. Nothing on the
// screen moves it: tilting the phone to the right (x >= 0.5 g) rolls it 10 units
// to the right in every tilted frame, and nothing rolls it back. On the first
// tilted frame after its local x has reached 400 (the right bank) the level is
// solved, marked below the middle of the screen. A reading no phone's sensor
// gives (hundreds of g) is skipped, so a broken sensor moves nothing.

#include "engine/Element.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/MotionReader.h"

namespace tw {

class UILevel85 final : public Level {
public:
    TW_COMPONENT(UILevel85)

    Part<Element> imgCar{this, "imgCar"};

    /// Units the car rolls in each tilted frame.
    static constexpr float kStep = 10;
    /// The car's local x on the right bank.
    static constexpr float kBank = 400;

    bool isCorrect = false;

    void Tick(float) override {
        if (isCorrect || !motion.TiltedRight()) {
            return;
        }
        Element* car = imgCar.element();
        if (car->LocalPosition().x < kBank) {
            car->SetLocalPosition(car->LocalPosition() + Vec3{kStep, 0, 0});
            return;
        }
        Solve({0, -300, 0});
        isCorrect = true;
    }

private:
    MotionReader motion{this, MotionReader::kPhoneRange};
};

TW_LEVEL(UILevel85)

}  // namespace tw
