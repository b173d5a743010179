// Level 91, "Fire the cannon.": an old cannon stands on the castle lawn, its
// firing cord hanging under the barrel; a match, a candle and a torch lie on
// the tray below. Any of those dropped anywhere goes back with a wrong move:
// this cannon is not lit with fire. The cord can only be pulled straight up,
// between where it hangs and the barrel (the drag items' target-bound drag);
// let go after any pull, however short, it snaps up into the barrel, the
// cannon fires a surprised chick out of its mouth and the level is solved
// just below the barrel.
//
// The drag items are the tray's props in child order (ids 0, 1, 2), then the
// cord (3).

#include <cstdint>

#include "engine/Element.h"
#include "engine/Tween.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel91 final : public Level {
public:
    TW_COMPONENT(UILevel91)

    Part<ItemDrags> imgLead{this, "Content/imgLead"};
    Part<Element> imgChick{this, "Content/imgChick"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    PartList<ItemDrags> trsItemPropGrid{this, "Content/trsItemPropGrid"};

    /// Where the chick flies, from its place at the cannon's mouth, and in how long.
    static constexpr Vec3 kChickFlight{60, 180, 0};
    static constexpr float kChickSeconds = 0.6f;

    /// The cord's id, after the props'.
    int32_t leadId = 0;

    void OnOpenUI() override {
        leadId = static_cast<int32_t>(trsItemPropGrid.size());
        const auto end = [this](int32_t id, Vec3 at) { OnEndDrag(id, at); };
        for (size_t i = 0; i < trsItemPropGrid.size(); ++i) {
            trsItemPropGrid[i]->SetData(static_cast<int32_t>(i), nullptr, end);
        }
        imgLead->SetData(leadId, nullptr, end);
        imgLead->SetClaim(trsTarget->Position());  // between where it hangs and the barrel
    }

private:
    void OnEndDrag(int32_t id, Vec3 at) {
        if (id != leadId) {
            if (ItemDrags* prop = trsItemPropGrid[static_cast<size_t>(id)]) {
                prop->InitPos();
            }
            return Miss(at);
        }
        imgLead->element()->SetPosition(trsTarget->Position());
        imgChick->SetActive(true);
        Tweens::LocalMove(imgChick.element(), imgChick->LocalPosition() + kChickFlight,
                          kChickSeconds)
            .SetEase(Ease::OutQuad);
        Solve(trsTarget->Position() - Vec3{0, 100, 0});
    }
};

TW_LEVEL(UILevel91)

}  // namespace tw
