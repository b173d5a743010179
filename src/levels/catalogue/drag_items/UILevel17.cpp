// Level 17, "How to make the statue move?": in a park a grey statue stands on
// its pedestal with a donation box at its feet, and a passer-by holds out a
// banknote. The statue is a street performer: dropping the banknote into the
// box makes him come alive and bow. Dropped anywhere else the banknote simply
// lies there (no wrong move) and can be picked up again; a drop that would
// leave it off the screen or under the HUD puts it at the nearest place the
// finger can still reach.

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

    void OnCreateUI() override {
        imgMoney->SetData(1, nullptr, [this](int32_t, Vec3 at) { OnDrop(at); });
    }

private:
    void OnDrop(Vec3 at) {
        if (!Within(at, trsMoney->Position(), 100)) {
            KeepInReach(imgMoney.element());
            return;
        }
        Element* money = imgMoney.element();
        money->SetPosition(trsTarget->Position());
        SetLevelSprite(imgMoney->imgSelf, "money", true);
        SetLevelSprite(imgStatue.get(), "man2");
        Solve(imgBox->Position() - Vec3{0, 100, 0});
    }
};

TW_LEVEL(UILevel17)

}  // namespace tw
