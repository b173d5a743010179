// Level 11, "Restore the great scene.": at sunset a woman stands at the bow of
// a ship, her arms spread; a man waits on the deck. Dropped behind her (within
// 100 of trsTarget) the man gives way to the picture of the two of them, he
// holding her from behind, his arms along hers. A drop anywhere else sends him
// back to where he stood when the level began.

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel11 final : public Level {
public:
    TW_COMPONENT(UILevel11)

    Part<Image> Man{this, "Content/Man"};
    Part<Image> manHead{this, "Content/Man/manHead"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    Part<Image> manEnd{this, "Content/manEnd"};
    Part<Image> manEndArm{this, "Content/manEndArm"};
    Part<Image> manEndHead{this, "Content/manEndHead"};

    void Wire() override {
        Drag(Man.element(), DragStyle::Exact).KeepStart().OnDrop([this](const DragEvent& drop) {
            if (!Within(Man.element(), trsTarget.element(), 100)) {
                return drop.Miss();
            }
            StartRoutine("together", Together(drop.pointer));
        });
    }

private:
    /// The man stays where he was dropped, unseen; the picture of the pair shows.
    Routine Together(Vec3 at) {
        co_await All(Tweens::Fade(manHead.get(), 0, 0), Tweens::Fade(Man.get(), 0, 0));
        Tweens::Fade(manEnd.get(), 1, 0);
        Tweens::Fade(manEndArm.get(), 1, 0);
        Tweens::Fade(manEndHead.get(), 1, 0);
        Solve(at);
    }
};

TW_LEVEL(UILevel11)

}  // namespace tw
