// Level 8, "Help the kids get rid of the bad guys.": a bully stands over two
// crying children on a street wider than the screen. Of the flower, the pizza
// and the club on the board below, only the flower helps, and only once the
// street is scrolled far enough to the left (its content at local x >= -65)
// that the woman in the park is in sight: dropped on her (within 200 of her
// face or her dress), the bully falls for her and the children run off.
//
// The screen has no group element, so pausing it stops nothing. The winning
// drop therefore ends the play itself: from then on no item can be dragged
// (an item still held goes home), so the chase runs once and no later drop
// counts a fault, though the flower is back on screen after the win.

#include <array>
#include <string>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel8 final : public Level {
public:
    TW_COMPONENT(UILevel8)
    UILevel8() : Level(ScreenOptions{.groupElement = false}) {}

    Part<ScrollRect> Scrollview{this, "Scrollview"};
    Part<Element> content{this, "Scrollview/Viewport/Content"};
    Part<Image> Badguy{this, "Scrollview/Viewport/Content/Main/Badguy"};
    Part<Image> Child{this, "Scrollview/Viewport/Content/Main/Child"};
    Part<Element> trsTarget{this, "Scrollview/Viewport/Content/Main/trsTarget"};
    Part<Element> trsTarget2{this, "Scrollview/Viewport/Content/Main/trsTarget2"};
    Part<Image> Flower{this, "Content/itemList/Flower"};
    Part<Image> Pizza{this, "Content/itemList/Pizza"};
    Part<Image> Cudgel{this, "Content/itemList/Cudgel"};

    /// The name of the item that wins.
    std::string winTiaojia = "Flower";
    /// The winning drop was made: the chase is running or over.
    bool isPassed = false;

    void OnCreateUI() override { content->SetLocalPosition({-300, 300, 0}); }

    void Wire() override {
        const std::array<Element*, 3> items = {Flower.element(), Pizza.element(), Cudgel.element()};
        for (Element* item : items) {
            Drag(item, DragStyle::Exact).KeepStart().OnDrop([this](const DragEvent& drop) {
                Dropped(drop);
            });
        }
    }

private:
    /// The woman is in sight: the street was scrolled far enough to the left.
    bool WomanInSight() const { return content->LocalPosition().x >= -65; }

    void Dropped(const DragEvent& drop) {
        if (isPassed) {
            return;
        }
        Element* item = drop.element;
        const bool onWoman =
            Within(item, trsTarget.element(), 200) || Within(item, trsTarget2.element(), 200);
        if (item->Name() != winTiaojia || !WomanInSight() || !onWoman) {
            return drop.Miss();
        }
        isPassed = true;
        StopDrags();
        StartRoutine("chase", Chase(drop.pointer));
    }

    Routine Chase(Vec3 at) {
        SetLevelSprite(Child.get(), "child2");
        SetLevelSprite(Badguy.get(), "bad_guy2");
        Tweens::Kill(Flower.element());
        Tweens::Fade(Flower.get(), 0, 0);
        Tweens::LocalMove(Child.element(), {1100, -222, 0}, 3);
        co_await Tweens::LocalMove(Badguy.element(), {177, -57, 0}, 1);
        Scrollview->horizontal = false;
        Flower.element()->SetLocalPosition({-123, 835, 0});
        Tweens::Fade(Flower.get(), 1, 1);
        Solve(at);
    }
};

TW_LEVEL(UILevel8)

}  // namespace tw
