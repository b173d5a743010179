// Level 81, "It's cold. Light a fire.": a cat shivers in the snow beside a
// pile of firewood; a flint, a match and a chili lie on the tray below. The
// flint and the match dropped anywhere, or the chili dropped away from the cat,
// go back with a wrong move. The chili fed to the cat (within 200 of it) fades
// as it is eaten, and the cat breathes fire onto the wood: the fire-breathing
// animation the layout gives the cat calls its end hook when it ends, and the
// hook reports the level solved.
//
// The chili eaten is the winning move: nothing else is judged while the cat
// breathes fire. A layout whose animation does not end by calling the hook
// does not load (AnimatorPart): the error names the cat, its state and the hook.

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/AnimatorPart.h"
#include "levels/toolkit/Level.h"
#include "spine/ScreenComponents.h"

namespace tw {

class UILevel81 final : public Level {
public:
    TW_COMPONENT(UILevel81)

    Part<Image> flint{this, "Content/itemList/Flint"};
    Part<Image> match{this, "Content/itemList/Match"};
    Part<Image> pepper{this, "Content/itemList/Pepper"};
    Part<Image> cat{this, "Content/Cat"};
    AnimatorPart aniFire{this, "Content/Cat", "EndOfGuessing"};
    Part<AnimatorEvent> endAni{this, "Content/Cat"};
    Part<Element> trsTarget{this, "Content/trsTarget"};

    /// The cat takes the chili within this of it, across and up.
    static constexpr float kCatReach = 200;

    void OnCreateUI() override { aniFire->SetEnabled(false); }

    void Wire() override {
        endAni->SetData(Guard([this] { Solve({0, 0, 0}); }));
        for (Element* item : {flint.element(), match.element(), pepper.element()}) {
            Drag(item, DragStyle::Exact).KeepStart().OnDrop([this](const DragEvent& drop) {
                PoinkUp(drop);
            });
        }
    }

private:
    void PoinkUp(const DragEvent& drop) {
        if (drop.element != pepper.element() ||
            !Within(drop.element, trsTarget.element(), kCatReach)) {
            return drop.Miss();
        }
        StopDrags();
        StartRoutine("fire", LevelPass());
    }

    Routine LevelPass() {
        co_await Tweens::Fade(pepper.get(), 0, 1);
        aniFire->SetEnabled(true);  // the cat's fire; its end hook solves the level
    }
};

TW_LEVEL(UILevel81)

}  // namespace tw
