#pragma once
// ItemDrags: a picture the player drags that tells its level where it was
// dropped. The level registers it with SetData(id, begin, end); begin(id) runs
// when a drag begins and end(id, world position) when it ends, and
// PressCallback(true / false) on pointer down and up. While dragged the item
// shows 150 units above the finger; with a limit corner `target` it follows
// pointer + (0, 100, 0) clamped between `target` and its home `initPos` on x
// and between `initPos` and `target` on y, the bounds taken in that order and
// home taken as its local position, exactly as the rule was first written
// (so a limit corner at the item's home keeps it still). The item never goes
// home by itself: the level calls InitPos after a miss.
//
// Underneath it is a Dragger (levels/toolkit/Drag.h) held from the start of a
// drag to its end: one finger at a time, and nothing once the level is won
// (an item held then goes home with InitPos when it is let go, at once on
// StopDrags). PressCallback hears every finger's press and release, as it
// always has.

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "levels/toolkit/Drag.h"

namespace tw {

class Image;

class ItemDrags : public Component {
public:
    TW_COMPONENT(ItemDrags)

    int32_t id = 0;
    /// The element's own picture, taken when the element is created.
    Image* imgSelf = nullptr;
    std::function<void(int32_t)> BeginCallback;
    std::function<void(int32_t, Vec3)> Dragcallback;
    std::function<void(bool)> PressCallback;
    /// The item's local position when SetData ran: its home.
    Vec3 initPos{};
    /// The drag limit corner (world); (0, 0, 0) means none.
    Vec3 target{};

    /// Stores the id and callbacks and takes the current local position as home.
    void SetData(int32_t itemId, std::function<void(int32_t)> beginCallback,
                 std::function<void(int32_t, Vec3)> callback);
    void SetClaim(Vec3 limit) { target = limit; }
    void SetPress(std::function<void(bool)> press) { PressCallback = std::move(press); }
    /// Back home: local position = initPos.
    void InitPos();

    /// Where the item goes for a finger at `pointer` (world), by the rule above.
    Vec3 FollowPoint(Vec3 pointer) const;

    /// The drag underneath.
    const Dragger& drag() const { return drag_; }

    void OnCreate() override;
    void Describe(FieldIO& io) override;

private:
    Dragger drag_;
};

}  // namespace tw
