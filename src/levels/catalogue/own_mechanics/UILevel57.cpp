// Level 57, "Help the giraffe eat the leaves.": the leaves hang from the acacia
// above the giraffe's head. Dragging the neck upwards stretches it by 10 units
// for every drag event that moves up, however far; moving down stretches
// nothing. The first drag event after the neck has passed 500 units wins, and
// from then on the giraffe chews and wags its tail, a picture every 0.25 s.
//
// One finger stretches at a time: the first to drag the neck holds it until it
// is lifted, and the drag events of other fingers change nothing meanwhile
// (the neck's Dragger, held from the start of a drag).

#include <spdlog/spdlog.h>

#include <optional>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel57 final : public Level {
public:
    TW_COMPONENT(UILevel57)

    Part<Element> neck{this, "Content/ImgGiraffe/neck"};
    Part<Image> head{this, "Content/ImgGiraffe/neck/head"};
    Part<Image> tail{this, "Content/Image"};
    /// Head and tail pictures of the chewing, two each (set in the layout).
    std::vector<SpriteRef> spriteList;
    std::vector<SpriteRef> tailSprite;

    static constexpr float kStretch = 10;
    static constexpr float kReach = 500;

    /// The pointer at the previous drag event of the stretching finger; none between drags.
    std::optional<Vec3> pos;
    /// How far the head sits above the top of the neck (the neck's pivot is its foot).
    float headAbove = 0;

    void Fields(FieldIO& io) override {
        io.Field("spriteList", spriteList);
        io.Field("tailSprite", tailSprite);
    }

    void OnCreateUI() override {
        headAbove = head.element()->LocalPosition().y - neck.element()->Size().y;
        if (spriteList.size() < 2 || tailSprite.size() < 2) {
            spdlog::error(
                "{}: the chewing needs two head and two tail pictures, the layout has "
                "{} and {}",
                Name(), spriteList.size(), tailSprite.size());
        }
    }

    void Wire() override {
        Drag(neck.element(), DragStyle::Still)
            .FromDragStart()
            .OnMove([this](const DragEvent& e) { OnDrag(e.pointer); })
            .OnDrop([this](const DragEvent&) { pos.reset(); });
    }

private:
    void OnDrag(Vec3 pointer) {
        if (pos) {
            if (neck.element()->Size().y > kReach) {
                StartRoutine("chew", HeadAndTail());
                Solve({0, -300, 0});
                return;
            }
            if (pointer.y > pos->y) {
                Stretch();
            }
        }
        pos = pointer;
    }

    /// The neck grows upwards from its foot and carries the head along.
    void Stretch() {
        Element* n = neck.element();
        const Vec2 size = n->Size();
        n->SetSize({size.x, size.y + kStretch});
        Element* h = head.element();
        Vec3 at = h->LocalPosition();
        at.y = n->Size().y + headAbove;
        h->SetLocalPosition(at);
    }

    Routine HeadAndTail() {
        size_t k = 0;
        while (true) {
            if (k < spriteList.size()) {
                head->SetSprite(spriteList[k]);
            }
            if (k < tailSprite.size()) {
                tail->SetSprite(tailSprite[k]);
            }
            k = 1 - k;
            co_await WaitSeconds{0.25f};
        }
    }
};

TW_LEVEL(UILevel57)

}  // namespace tw
