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
// home by itself: the level calls InitPos after a miss. One finger drags it at
// a time.

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"

namespace tw {

class Image;

class ItemDrags : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IPointerDownHandler,
                  public IPointerUpHandler {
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

    void OnCreate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Describe(FieldIO& io) override;

private:
    int dragging_ = -1;  // the finger that drags it, or -1
};

}  // namespace tw
