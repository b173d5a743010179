/*
 * Connects a picture's Dragger to the level's callbacks. OnCreate builds the drag with closures
 * that read the callbacks, home and limit when an event arrives, so SetData may run afterwards;
 * until it runs, home is (0, 0, 0). Press and release reports go through separate listeners and do
 * not depend on the drag's hold.
 */
#include "levels/toolkit/ItemDrags.h"

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"

namespace tw {

namespace {
/// first when v < first, else second when v > second, else v — in this order even
/// when first is the larger bound.
float Clamp(float v, float first, float second) {
    // Keep this order of tests: std::clamp is undefined for reversed bounds, while here Clamp(5,
    // 10, 2) gives 10 and Clamp(12, 10, 2) gives 2.
    if (v < first) {
        return first;
    }
    if (v > second) {
        return second;
    }
    return v;
}
}  // namespace

void ItemDrags::OnCreate() {
    imgSelf = element()->GetComponent<Image>();
    drag_ = Dragger(this, element(), DragStyle::Item)
                .FromDragStart()
                .Follow([this](const DragEvent& e) { return FollowPoint(e.pointer); })
                .Home([this] { InitPos(); })
                .HomeAfterWin()
                .OnPress([this](const DragEvent&) {
                    if (BeginCallback) {
                        BeginCallback(id);
                    }
                })
                .OnDrop([this](const DragEvent&) {
                    if (Dragcallback) {
                        Dragcallback(id, element()->Position());
                    }
                });
    // Every finger's press and release, held or not, while the item is switched on.
    auto* trigger = element()->GetOrAddComponent<EventTrigger>();
    for (const bool down : {true, false}) {
        const auto type = down ? EventTriggerType::PointerDown : EventTriggerType::PointerUp;
        ListenWhileActive(trigger->triggers.emplace_back(EventTriggerEntry{type, {}}).callback,
                          [this, down](PointerEventData&) {
                              if (PressCallback) {
                                  PressCallback(down);
                              }
                          });
    }
}

void ItemDrags::Describe(FieldIO& io) {
    io.Field("id", id);
    io.Field("target", target);
}

void ItemDrags::SetData(int32_t itemId, std::function<void(int32_t)> beginCallback,
                        std::function<void(int32_t, Vec3)> callback) {
    id = itemId;
    BeginCallback = std::move(beginCallback);
    Dragcallback = std::move(callback);
    initPos = element()->LocalPosition();
}

void ItemDrags::InitPos() {
    element()->SetLocalPosition(initPos);
}

Vec3 ItemDrags::FollowPoint(Vec3 pointer) const {
    if (target == Vec3{0, 0, 0}) {
        return {pointer.x, pointer.y + 150, pointer.z};
    }
    // With target (-300, 400) and home (200, -500), a finger at (350, 100) gives p = (350, 200)
    // and the result (200, 200): x stops at home, y lies inside its range.
    const Vec3 p{pointer.x, pointer.y + 100, pointer.z};
    return {Clamp(p.x, target.x, initPos.x), Clamp(p.y, initPos.y, target.y), p.z};
}

}  // namespace tw
