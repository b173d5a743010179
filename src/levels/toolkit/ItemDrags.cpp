/*
 * Moves an item with the finger that began the drag and reports to the level through callbacks.
 * SetData must run once the item stands at its home, since that position serves both InitPos and
 * the limits of FollowPoint.
 */
#include "levels/toolkit/ItemDrags.h"

#include "engine/Element.h"
#include "engine/Image.h"

namespace tw {

namespace {
/// first when v < first, else second when v > second, else v — in this order even
/// when first is the larger bound.
float Clamp(float v, float first, float second) {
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

// With home (0, 0) and target (-200, 300), a pointer at (50, 350) is raised to (50, 450) and
// clamped to (0, 300).
Vec3 ItemDrags::FollowPoint(Vec3 pointer) const {
    if (target == Vec3{0, 0, 0}) {
        return {pointer.x, pointer.y + 150, pointer.z};
    }
    const Vec3 p{pointer.x, pointer.y + 100, pointer.z};
    return {Clamp(p.x, target.x, initPos.x), Clamp(p.y, initPos.y, target.y), p.z};
}

void ItemDrags::OnBeginDrag(PointerEventData& e) {
    if (dragging_ >= 0) {
        return;  // another finger has it
    }
    dragging_ = e.pointerId;
    if (BeginCallback) {
        BeginCallback(id);
    }
}

void ItemDrags::OnDrag(PointerEventData& e) {
    if (e.pointerId != dragging_) {
        return;
    }
    element()->SetPosition(FollowPoint({e.worldPosition.x, e.worldPosition.y, 0}));
}

void ItemDrags::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != dragging_) {
        return;
    }
    // Cleared before the callback, so the item already counts as released while the level handles
    // the drop.
    dragging_ = -1;
    if (Dragcallback) {
        // Reports where the item is, not the finger, which is normally below it.
        Dragcallback(id, element()->Position());
    }
}

// Unlike the drag, a press is not tied to one finger: each pointer down or up on the item is
// passed on.
void ItemDrags::OnPointerDown(PointerEventData& e) {
    if (PressCallback) {
        PressCallback(true);
    }
}

void ItemDrags::OnPointerUp(PointerEventData& e) {
    if (PressCallback) {
        PressCallback(false);
    }
}

}  // namespace tw
