// Level 9, "Help the beauty to lose weight.": a chubby girl stands on a
// bathroom scale whose needle swings far round; a tray below offers a
// dumbbell, a salad and running shoes, and a balloon floats by the window.
// Only the balloon helps: dropped on her, or where she could hold it, she takes
// its string, it floats above her hand and the scale reads zero. Any other drop
// is a wrong move and the item goes back.
//
// The items are the tray's props in child order (ids 0, 1, ...) and then the
// balloon, whose id is the number of props, so the balloon is recognised
// whatever the tray holds (3 with the shipped tray).

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel9 final : public Level {
public:
    TW_COMPONENT(UILevel9)

    PartList<ItemDrags> props{this, "Content/trsItemPropGrid"};
    Part<ItemDrags> imgBalloon{this, "Content/imgBalloon"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    Part<Element> trsBalloonTarget{this, "Content/trsBalloonTarget"};
    Part<Element> imgElectronicScale{this, "Content/imgElectronicScale"};
    Part<Element> imgScalePointer{this, "Content/imgElectronicScale/imgScalePointer"};
    Part<Image> imgGirl{this, "Content/imgGirl"};

    int32_t balloonId = 0;

    void OnOpenUI() override {
        balloonId = static_cast<int32_t>(props.size());
        for (size_t i = 0; i < props.size(); ++i) {
            props[i]->SetData(static_cast<int32_t>(i), nullptr,
                              [this](int32_t id, Vec3 at) { OnDrop(id, at); });
        }
        imgBalloon->SetData(balloonId, nullptr, [this](int32_t id, Vec3 at) { OnDrop(id, at); });
    }

private:
    ItemDrags* Item(int32_t id) const {
        return id == balloonId ? imgBalloon.get() : props[static_cast<size_t>(id)];
    }

    void OnDrop(int32_t id, Vec3 at) {
        ItemDrags* item = Item(id);
        if (!item) {
            return;
        }
        const bool onHer = Within(at, trsTarget->Position(), 200, 300) ||
                           Within(at, trsBalloonTarget->Position(), 200, 300);
        if (id != balloonId || !onHer) {
            item->InitPos();
            Miss(at);
            return;
        }
        if (item->imgSelf) {
            item->imgSelf->SetNativeSize();
        }
        SetLevelSprite(imgGirl.get(), "2");
        item->element()->SetPosition(trsBalloonTarget->Position());
        imgScalePointer->SetLocalRotation(0);
        Solve(at);
    }
};

TW_LEVEL(UILevel9)

}  // namespace tw
