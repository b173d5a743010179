#pragma once
// ScrollRect: a viewport (its own element's rectangle, or `viewport`) through
// which a larger `content` element is dragged. Dragging moves the content
// with the finger along the enabled axes, clamped so that the content always
// covers the viewport; content smaller than the viewport on an axis stays
// aligned to the viewport's left or top edge. There is no inertia or
// elastic overshoot, so a script replays exactly. Positions the game sets
// itself are left alone until the next drag.

#include <functional>

#include "engine/Controls.h"
#include "engine/Events.h"
#include "engine/Fields.h"

namespace tw {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    TW_COMPONENT(ScrollRect)
    ElementRef content;
    /// The visible area; empty means this element.
    ElementRef viewport;
    bool horizontal = true;
    bool vertical = true;
    /// Called with the content's local position after each move by a drag.
    Listeners<Vec3> onValueChanged;

    Element* Viewport() const;
    /// Moves the content back inside the limits now.
    void Clamp();
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { dragging_ = false; }
    void Describe(FieldIO& io) override;

private:
    /// Moves the content so that its world position is `world`, clamped.
    void MoveContent(Vec2 world);
    bool dragging_ = false;
    Vec2 pointerStart_;  // viewport-local point where the drag began
    Vec2 contentStart_;  // viewport-local content position at that moment
};

}  // namespace tw
