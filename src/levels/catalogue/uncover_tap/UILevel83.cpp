// Level 83, "Find the youngest chicken.": a hen and a rooster watch over six
// chicks in two rows, all alike; a much smaller chick hides under the one at
// the lower left. Each of the nine can be dragged (it follows the finger and
// comes to the front), and each can be tapped: the small chick wins (the
// marker on it), any other is a wrong move there. While any of them is being
// dragged no tap counts, so a drag never counts as a tap, whatever the
// fingers do.

#include <algorithm>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel83 final : public Level {
public:
    TW_COMPONENT(UILevel83)

    Part<Button> unPass{this, "GameObject/unpass"};    ///< the hen
    Part<Button> unPass1{this, "GameObject/unpass1"};  ///< the rooster
    Part<Button> pass{this, "GameObject/pass"};        ///< the youngest, under leftDownTop
    Part<Button> leftUpTop{this, "GameObject/Image"};
    Part<Button> midUpTop{this, "GameObject/Image (1)"};
    Part<Button> rightUpTop{this, "GameObject/Image (2)"};
    Part<Button> leftDownTop{this, "GameObject/Image (3)"};
    Part<Button> midDownTop{this, "GameObject/Image (4)"};
    Part<Button> rightDownTop{this, "GameObject/Image (5)"};

    void Wire() override {
        Listen(pass->onClick, [this] {
            if (!Dragging()) {
                LevelPass();
            }
        });
        for (Part<Button>* other : {&unPass, &unPass1, &leftUpTop, &midUpTop, &rightUpTop,
                                    &leftDownTop, &midDownTop, &rightDownTop}) {
            Listen((*other)->onClick, [this, tapped = other->element()] {
                if (!Dragging()) {
                    LevelUnPass(tapped);
                }
            });
        }
        for (Part<Button>* chick : {&unPass, &unPass1, &pass, &leftUpTop, &midUpTop, &rightUpTop,
                                    &leftDownTop, &midDownTop, &rightDownTop}) {
            drags_.push_back(
                &Drag(chick->element(), DragStyle::Exact)
                     .FromDragStart()
                     .OnPress([](const DragEvent& d) { d.element->SetAsLastSibling(); })
                     .OnDrop([](const DragEvent& d) { KeepInReach(d.element); }));
        }
    }

private:
    /// From the start of a drag (a small movement) to its end, taps count for nothing:
    /// the tap that ends a drag comes before the drag's end.
    bool Dragging() const {
        return std::any_of(drags_.begin(), drags_.end(),
                           [](const Dragger* d) { return d->held(); });
    }
    void LevelPass() { Solve(pass.element()->Position()); }
    void LevelUnPass(Element* tapped) { Miss(tapped->Position()); }

    std::vector<Dragger*> drags_;
};

TW_LEVEL(UILevel83)

}  // namespace tw
