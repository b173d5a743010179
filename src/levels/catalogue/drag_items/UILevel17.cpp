// Level 17, "How to make the statue move?": in a park a grey statue stands on
// its pedestal with a donation box at its feet, and a passer-by holds out a
// banknote. The statue is a street performer: dropping the banknote into the
// box makes him come alive and bow. Dropped anywhere else the banknote simply
// lies there (no wrong move) and can be picked up again; a drop that would
// leave it off the screen or under the HUD puts it at the nearest place the
// finger can still reach.

#include <algorithm>

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel17 final : public Level {
public:
    TW_COMPONENT(UILevel17)

    Part<Image> imgStatue{this, "BG/imgStatue"};
    Part<Element> trsTarget{this, "BG/trsTarget"};
    Part<Element> imgWomen{this, "BG/imgWomen"};
    Part<ItemDrags> imgMoney{this, "BG/imgMoney"};
    Part<Element> trsMoney{this, "BG/trsMoney"};
    Part<Element> imgBox{this, "BG/imgBox"};

    /// Where a dragged element's centre may rest: on the screen, clear of the HUD bars.
    static constexpr float kReachX = 540, kReachTop = 760, kReachBottom = -700;

    void OnCreateUI() override {
        imgMoney->SetData(1, nullptr, [this](int32_t, Vec3 at) { OnDrop(at); });
    }

private:
    void OnDrop(Vec3 at) {
        if (Solved()) {
            return;
        }
        if (!Within(at, trsMoney->Position(), 100)) {
            KeepInReach();
            return;
        }
        Element* money = imgMoney.element();
        money->SetPosition(trsTarget->Position());
        SetLevelSprite(imgMoney->imgSelf, "money", true);
        SetLevelSprite(imgStatue.get(), "man2");
        Solve(imgBox->Position() - Vec3{0, 100, 0});
    }

    /// Brings the banknote back within the finger's reach when it was let go beyond it.
    void KeepInReach() {
        Element* money = imgMoney.element();
        const Vec2 half = money->Size() * 0.5f;
        const Vec3 at = money->Position();
        const Vec3 kept{Keep(at.x, -kReachX + half.x, kReachX - half.x),
                        Keep(at.y, kReachBottom + half.y, kReachTop - half.y), 0};
        if (!(kept == Vec3{at.x, at.y, 0})) {
            money->SetPosition(kept);
        }
    }
    /// v within [lo, hi]; the middle when the range is empty (an element too big for it).
    static float Keep(float v, float lo, float hi) {
        return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
    }
};

TW_LEVEL(UILevel17)

}  // namespace tw
