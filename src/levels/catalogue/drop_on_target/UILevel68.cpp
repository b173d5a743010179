// Level 68, "Launch a rocket.": a rocket stands on its launch pad, a tray
// below holds a candle, a battery and a fire extinguisher, and a Confirm
// button sits under the tray. Pressing Confirm launches nothing: it is a
// wrong move. Every one of them can be dragged (it rides 150 above the
// finger): a prop dropped on the nozzle (within 100 across and 150 up) goes
// back with a wrong move, the button dropped there is a wrong move and stays,
// and anything let go elsewhere stays where it fell (kept on the screen) with
// nothing reported. Under the button lies the rocket's own flame: dropped on
// the nozzle, it lights the rocket, which flies off the top of the screen,
// and the level is solved where the flame was let go.
//
// The drag items are the tray's props in child order (ids 0, 1, 2), then the
// button (3) and the flame (4). The flame on the nozzle is the winning move:
// nothing else is judged while the rocket flies.

#include <cstdint>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel68 final : public Level {
public:
    TW_COMPONENT(UILevel68)

    Part<Element> trsRocket{this, "Content/trsRocket"};
    Part<ItemDrags> imgFire{this, "Content/trsRocket/imgFire"};
    Part<Element> trsTarget{this, "Content/trsRocket/trsTarget"};
    Part<ItemDrags> btnConfirm{this, "Content/btnConfirm"};
    Part<Button> btnConfirmKey{this, "Content/btnConfirm"};
    Part<Text> txtConfirm{this, "Content/btnConfirm/txtConfirm"};  // "Confirm", from the layout
    PartList<ItemDrags> trsItemPropGrid{this, "Content/trsItemPropGrid"};

    /// The nozzle takes what is dropped within this across and up.
    static constexpr float kNozzleX = 100, kNozzleY = 150;
    /// Where the rocket flies to (its local y) and in how long.
    static constexpr float kFlightY = 1800, kFlightSeconds = 2;

    /// The button's id and the flame's, after the props'.
    int32_t confirmId = 0;
    int32_t fireId = 0;
    /// The button takes a tap unless it is being dragged.
    bool isCanClick = true;

    void OnOpenUI() override {
        confirmId = static_cast<int32_t>(trsItemPropGrid.size());
        fireId = confirmId + 1;
        const auto begin = [this](int32_t id) { OnBiginDrag(id); };
        const auto end = [this](int32_t id, Vec3 at) { OnEndDrag(id, at); };
        for (size_t i = 0; i < trsItemPropGrid.size(); ++i) {
            trsItemPropGrid[i]->SetData(static_cast<int32_t>(i), begin, end);
        }
        btnConfirm->SetData(confirmId, begin, end);
        imgFire->SetData(fireId, begin, end);
    }

    void Wire() override {
        WireKey(*this, btnConfirmKey.get(), [this] {
            if (isCanClick) {
                Miss(btnConfirm->element()->Position());  // nothing to launch with
            }
        });
    }

private:
    ItemDrags* Item(int32_t id) const {
        if (id == confirmId) {
            return btnConfirm.get();
        }
        return id == fireId ? imgFire.get() : trsItemPropGrid[static_cast<size_t>(id)];
    }

    void OnBiginDrag(int32_t id) {
        if (ItemDrags* item = Item(id)) {
            item->element()->SetAsLastSibling();
        }
        if (id == confirmId) {
            isCanClick = false;
        }
    }

    void OnEndDrag(int32_t id, Vec3 at) {
        ItemDrags* item = Item(id);
        if (!item) {
            return;
        }
        if (id == confirmId) {
            isCanClick = true;
        }
        if (!Within(at, trsTarget->Position(), kNozzleX, kNozzleY)) {
            return KeepInReach(item->element());  // it stays where it fell
        }
        if (id == fireId) {
            item->element()->SetPosition(trsTarget->Position());
            StopDrags();
            StartRoutine("launch", Launch(at));
        } else if (id == confirmId) {
            Miss(at);  // the button stays on the nozzle
        } else {
            item->InitPos();
            Miss(at);
        }
    }

    Routine Launch(Vec3 at) {
        co_await Tweens::LocalMoveY(trsRocket.element(), kFlightY, kFlightSeconds)
            .SetEase(Ease::InQuad);
        Solve(at);
    }
};

TW_LEVEL(UILevel68)

}  // namespace tw
