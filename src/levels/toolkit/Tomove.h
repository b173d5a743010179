#pragma once
// Tomove: the drag-back element of the thief-and-police level (93). Dragged,
// it follows the finger exactly and marks its figure ("Thief" or "Police") as
// held; released before the level is passed it clears the mark, goes back to
// where it started and counts a wrong move at its home. Released once the
// level is passed it stays where it is. It has no rules of its own: the level
// reads the marks and sets the pass flag.

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"

namespace tw {

class EventTrigger;

/// The marks the level-93 screen shares with its two figures.
struct Level93Flags {
    static inline bool thiefBool = false;
    static inline bool policeBool = false;
    static inline bool isCanPassLevel = false;
};

class Tomove : public Component {
public:
    TW_COMPONENT(Tomove)

    /// The element's event trigger (added when it has none).
    EventTrigger* thiefEvent = nullptr;
    /// Its local position when it was created.
    Vec3 starPos{};

    void OnCreate() override;
    void Start() override;

private:
    void OnDrag(PointerEventData& e);
    void OnUp(PointerEventData& e);
};

}  // namespace tw
