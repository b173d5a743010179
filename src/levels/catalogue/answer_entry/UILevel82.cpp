// Level 82, "What number is under the question mark?": a chalkboard counts 2, 4,
// 6, 8 and a yellow card with a question mark lies where the next number goes.
// The row says 10, but what the board holds under the card is a 5. The card
// follows the finger (exact drag) and stays where it is let go, brought back
// within reach when let go past the screen's edge or over the HUD. Minus and plus
// change the number by 1 without limits, below 0 too. Confirm wins at its button
// when the number is 5 and the card lies more than 70 from its home; anything
// else, the right number with the card still in place included, is a wrong move
// there.
//
// The card and its home are measured in world positions; the card is a child of
// the level's root, so its world position is its local one.

#include "engine/Element.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel82 final : public Level {
public:
    TW_COMPONENT(UILevel82)
    UILevel82() : Level(ScreenOptions{.openAnimation = false}) {}

    /// The number set with minus and plus: `num`, from 0.
    NumberBox nowText{this, "Text", NumberBox::Kind::Signed};
    Key sub{this, "sub", [this] { ChangeText(-1); }};
    Key add{this, "add", [this] { ChangeText(+1); }};
    Key isOk{this, "ok", [this] { IsCanPassLevel(); }};
    /// The question mark's home on the board, and the question mark.
    Part<Element> obj{this, "Board/obj"};
    Part<Element> item{this, "item"};

    static constexpr float kMovedAway = 70;
    static constexpr const char* kAnswer = "5";

    void Wire() override {
        item->SetPosition(obj->Position());
        Drag(item.element(), DragStyle::Exact).OnDrop([](const DragEvent& drop) {
            KeepInReach(drop.element);
        });
    }

    void ChangeText(int delta) {
        for (; delta > 0; --delta) {
            nowText.Add();
        }
        for (; delta < 0; ++delta) {
            nowText.Reduce();
        }
    }

    void IsCanPassLevel() {
        const Vec3 at = isOk.element()->Position();
        const bool moved = (item->Position() - obj->Position()).Length() > kMovedAway;
        if (moved && nowText.value() == kAnswer) {
            return Solve(at);
        }
        Miss(at);
    }
};

TW_LEVEL(UILevel82)

}  // namespace tw
