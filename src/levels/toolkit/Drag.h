#pragma once
// Dragging an element of a level under the finger, in the three ways levels
// move things:
//   Exact   the element's world position is the pointer position;
//   Raised  it is the pointer position + (0, 100, 0), so it shows above the finger;
//   Item    it is the pointer position + (0, 150, 0) (the drag items' way).
// A Dragger also keeps the element's start position (taken at each press, or
// once), hands the level the press, every move and the drop, and puts the
// element back home after a miss. It follows one finger at a time: presses,
// moves and releases of other fingers change nothing while it is held.
//
//   Drag(imgBottle.element(), DragStyle::Exact)
//       .OnDrop([this](const DragEvent& drop) {
//           if (!Within(drop.element, trsTarget.element(), 100, 200))
//               return drop.Miss();            // back home, wrong marker at the finger
//           ...
//       });

#include <functional>

#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw {

class Element;
class Level;
class Dragger;

enum class DragStyle { Exact, Raised, Item };

/// Where an element dragged in `style` goes when the finger is at `pointer`.
Vec3 FollowPosition(DragStyle style, Vec3 pointer);

/// A press, move or release of a dragged element.
struct DragEvent {
    Element* element = nullptr;
    /// The world position under the finger (z = 0): where the markers of a move go.
    Vec3 pointer;
    /// The element's world position when the drag began.
    Vec3 start;
    /// The pointer in screen pixels (y down), for rules that compare finger movement.
    Vec2 screen;
    Dragger* drag = nullptr;

    /// The usual miss: the element goes back to its start and the wrong marker shows
    /// at the finger.
    void Miss() const;
};

class Dragger {
public:
    using Handler = std::function<void(const DragEvent&)>;

    Dragger(Level* level, Element* element, DragStyle style);
    Dragger(const Dragger&) = delete;
    Dragger& operator=(const Dragger&) = delete;

    Dragger& OnPress(Handler fn);
    Dragger& OnMove(Handler fn);
    Dragger& OnDrop(Handler fn);
    /// Replaces the style's rule for where the element goes (a move along one axis).
    Dragger& Follow(std::function<Vec3(const DragEvent&)> to);
    /// The start position is taken once now instead of at every press.
    Dragger& KeepStart();
    /// While off, presses, moves and releases do nothing (the element stays put).
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    /// Puts the element back at its start position (world; z = 0).
    void ReturnHome();
    Vec3 start() const { return start_; }
    Element* element() const { return element_.get(); }
    /// True between the press and the release of the finger that holds the element.
    bool held() const { return finger_ >= 0; }

private:
    friend struct DragEvent;
    bool Accepts(int finger) const;
    DragEvent Event(const struct PointerEventData& data) const;
    void Press(struct PointerEventData& data);
    void Move(struct PointerEventData& data);
    void Release(struct PointerEventData& data);

    Level* level_;
    ElementRef element_;
    DragStyle style_;
    Handler onPress_, onMove_, onDrop_;
    std::function<Vec3(const DragEvent&)> follow_;
    Vec3 start_{};
    bool keepStart_ = false;
    bool enabled_ = true;
    int finger_ = -1;
};

}  // namespace tw
