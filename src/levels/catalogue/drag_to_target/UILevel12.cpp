// Level 12, "How to realize your dream figure?": a girl dreams of a figure she
// does not have. Of the apple, the orange and the watermelon on the shelf,
// only the watermelon dropped on her chest (within 200) gives it to her: the
// dream fades as her new figure appears, she beams and steps forward. Any
// other drop sends the fruit back to the shelf.
//
// The watermelon's landing is the winning move (StopDrags): a fruit that
// another finger still holds goes back to the shelf unjudged, nothing counts
// as a wrong move during the change, and the HUD sells nothing meanwhile.

#include <array>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel12 final : public Level {
public:
    TW_COMPONENT(UILevel12)

    Part<Element> Body{this, "Content/Body"};
    Part<Image> Body2{this, "Content/Body/Body2"};
    Part<Image> Face{this, "Content/Body/Face"};
    Part<Element> trsTarget{this, "Content/Body/trsTarget"};
    Part<Image> Dream{this, "Content/Dream"};
    Part<Image> Apple{this, "Content/itemList/Apple"};
    Part<Image> Orange{this, "Content/itemList/Orange"};
    Part<Image> Watermelon{this, "Content/itemList/Watermelon"};

    void Wire() override {
        const std::array<Element*, 3> items = {Apple.element(), Orange.element(),
                                               Watermelon.element()};
        for (Element* item : items) {
            Drag(item, DragStyle::Exact).KeepStart().OnDrop([this](const DragEvent& drop) {
                if (drop.element->Name() != "Watermelon" ||
                    !Within(drop.element, trsTarget.element(), 200)) {
                    return drop.Miss();
                }
                StopDrags();
                StartRoutine("figure", NewFigure());
            });
        }
    }

private:
    Routine NewFigure() {
        co_await Tweens::Fade(Watermelon.get(), 0, 1);
        co_await All(Tweens::Fade(Dream.get(), 0, 1), Tweens::Fade(Body2.get(), 1, 1));
        SetLevelSprite(Face.get(), "face2");
        co_await Tweens::LocalMove(Body.element(), {0, 60, 0}, 1);
        Solve({0, 60, 0});
    }
};

TW_LEVEL(UILevel12)

}  // namespace tw
