// Level 48, "Help Mr. Sloth cross the road.": the sloth will never make it
// across the busy road, so the road goes behind him instead. The road follows
// the finger up and down (its x stays); let go with its local y more than 10
// above the sloth's, he is across. Anywhere else the road goes back to where
// it lay, and the wrong marker shows there.

#include <spdlog/spdlog.h>

#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel48 final : public Level {
public:
    TW_COMPONENT(UILevel48)

    Part<Element> bg{this, "bg"};
    Part<Image> shulan{this, "bg/shulan"};
    Part<Element> road{this, "bg/road"};

    /// The sloth's picture once he is across; set in the layout.
    SpriteRef endSprite;
    /// The road's local position when the screen was created.
    Vec3 roadStart{};

    void Fields(FieldIO& io) override { io.Field("endSprite", endSprite); }

    void OnCreateUI() override { roadStart = road->LocalPosition(); }

    void Wire() override {
        Drag(road.element(), DragStyle::Exact)
            .Follow([this](const DragEvent& e) {
                return Vec3{road->Position().x, e.pointer.y, 0};
            })
            .OnDrop([this](const DragEvent&) {
                if (road->LocalPosition().y - shulan.element()->LocalPosition().y > 10) {
                    return Across();
                }
                road->SetLocalPosition(roadStart);
                Miss(road->Position());
            });
    }

private:
    void Across() {
        if (endSprite.Empty()) {
            spdlog::warn("{}: no endSprite in the layout; the sloth keeps his picture", Name());
        } else {
            shulan->SetSprite(endSprite);
        }
        if (shulan.element()->ChildCount() > 0) {
            shulan.element()->Child(0)->SetActive(false);
        }
        Solve({0, 0, 0});
    }
};

TW_LEVEL(UILevel48)

}  // namespace tw
