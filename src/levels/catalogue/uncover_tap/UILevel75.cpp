// Level 75, "Which one is a bull?": four cows graze in a meadow, each with a
// pink udder; the one at the upper left wears a fake one strapped under its
// belly. The fake follows the finger and stays where it is let go. Tapping that
// cow once the fake lies outside its frame (x from -250 to 250 and y from -150
// to 121 about the bull, the border inside) wins with the marker in the middle
// of the screen; a tap on it while the fake is still inside is a wrong move at
// the bull. The other cows are only cows.

#include "engine/Controls.h"
#include "engine/Element.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel75 final : public Level {
public:
    TW_COMPONENT(UILevel75)

    Part<Button> Bull{this, "empty/Bull"};
    Part<Element> fake{this, "empty/Bull/fake"};

    /// The bull's frame, in its own space: the fake must leave it.
    static constexpr float kLeft = -250, kRight = 250, kBottom = -150, kTop = 121;

    void Wire() override {
        Drag(fake.element(), DragStyle::Exact);  // no release rule: it stays where let go
        Listen(Bull->onClick, [this] { BullOnClick(); });
    }

private:
    void BullOnClick() {
        const Vec3 belly = fake->LocalPosition();
        const bool inFrame =
            belly.x >= kLeft && belly.x <= kRight && belly.y >= kBottom && belly.y <= kTop;
        if (inFrame) {
            return LevelUnPass();
        }
        LevelPass();
    }
    void LevelPass() { Solve({0, 0, 0}); }
    void LevelUnPass() { Miss(Bull.element()->Position()); }
};

TW_LEVEL(UILevel75)

}  // namespace tw
