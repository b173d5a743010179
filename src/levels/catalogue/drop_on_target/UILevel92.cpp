// Level 92, "Try to find grandma's glasses.": grandma sits in her armchair
// peering about, her glasses pushed up into her hair where she cannot see
// them; the morning paper lies folded on the side table. Handed to her (the
// paper let go within 150 across and 100 up or down of her hands) it fades
// into her hands, she pulls her glasses down to read, and the level is solved.
// Let go anywhere else, the paper goes back to the table with a wrong move.
//
// The screen has no group element: it keeps taking input until it closes,
// though once the paper is handed over nothing more is judged.

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel92 final : public Level {
public:
    TW_COMPONENT(UILevel92)

    UILevel92() : Level(ScreenOptions{.groupElement = false}) {}

    Part<Element> Target{this, "Content/Bg/Target"};
    Part<Image> granny{this, "Content/Bg/Granny"};
    Part<Image> newspaper{this, "Content/Bg/Newspaper"};

    /// Grandma takes the paper within this across, and up or down.
    static constexpr float kHandsX = 150, kHandsY = 100;

    void Wire() override {
        Drag(newspaper.element(), DragStyle::Exact)
            .KeepStart()
            .OnDrop([this](const DragEvent& drop) { PoinkUp(drop); });
    }

private:
    void PoinkUp(const DragEvent& drop) {
        if (!Within(drop.element, Target.element(), kHandsX, kHandsY)) {
            return drop.Miss();
        }
        StopDrags();
        StartRoutine("read", LevelPass());
    }

    Routine LevelPass() {
        co_await Tweens::Fade(newspaper.get(), 0, 1);
        SetLevelSprite(granny.get(), "granny2");
        Solve({0, 0, 0});
    }
};

TW_LEVEL(UILevel92)

}  // namespace tw
