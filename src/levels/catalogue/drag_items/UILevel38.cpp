// Level 38, "Find a sexy dress for her.": a woman in a plain bathrobe stands
// in her dressing room; below her a rail of clothes scrolls sideways (a puffer
// coat, a lab coat, a safety vest first; the red evening dress comes only after
// sliding the rail to the left). A garment dropped on her is put on at once:
// the red dress (id 3) solves the level, any other is a wrong move and she
// keeps wearing it. Every garment goes back to the rail after its drop, and
// the one being dragged is drawn in front of the others. The » on the rail's
// bar slides the rail on by one garment; it goes once the rail's end is in.

#include <algorithm>
#include <string>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/Tween.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel38 final : public Level {
public:
    TW_COMPONENT(UILevel38)

    Part<Image> imgWomen{this, "Content/imgWomen"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    PartList<ItemDrags> dresses{this, "Content/Scroll View/Viewport/trsItemClothesGrid"};
    Part<ScrollRect> rail{this, "Content/Scroll View"};
    Part<Element> clothes{this, "Content/Scroll View/Viewport/trsItemClothesGrid"};
    Part<Button> btnMore{this, "Content/Scroll View/btnMore"};

    static constexpr int32_t kSexyDress = 3;
    /// One garment along the rail.
    static constexpr float kGarmentStep = 310;

    void OnOpenUI() override {
        for (size_t i = 0; i < dresses.size(); ++i) {
            dresses[i]->SetData(
                static_cast<int32_t>(i), [this](int32_t id) { OnTake(id); },
                [this](int32_t id, Vec3 at) { OnDrop(id, at); });
        }
    }

    void Wire() override {
        Listen(btnMore->onClick, [this] { SlideOn(); });
        // A drag of the rail takes over from a slide still running.
        Listen(rail->onValueChanged, [this](Vec3) { Tweens::Kill(clothes.element()); });
    }

    void Tick(float) override {
        btnMore->element()->SetActive(RailEnd() < clothes->LocalPosition().x);
    }

private:
    /// The rail's local x once its right end is in the window.
    float RailEnd() const {
        const float window = rail->Viewport()->Size().x;
        return window / 2 - clothes->Size().x;
    }

    void SlideOn() {
        Tweens::Kill(clothes.element());
        const float to = std::max(RailEnd(), clothes->LocalPosition().x - kGarmentStep);
        Tweens::LocalMoveX(clothes.element(), to, 0.25f);
    }

    void OnTake(int32_t id) {
        if (ItemDrags* dress = dresses[static_cast<size_t>(id)]) {
            dress->element()->SetAsLastSibling();
        }
    }

    void OnDrop(int32_t id, Vec3 at) {
        ItemDrags* dress = dresses[static_cast<size_t>(id)];
        if (!dress) {
            return;
        }
        dress->InitPos();
        if (!Within(at, trsTarget->Position(), 100, 150)) {
            return;
        }
        SetLevelSprite(imgWomen.get(), std::to_string(id + 1));
        if (id == kSexyDress) {
            Solve(at);
            return;
        }
        Miss(at);
    }
};

TW_LEVEL(UILevel38)

}  // namespace tw
