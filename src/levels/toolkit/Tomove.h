#pragma once
// Tomove: the drag-back figure of the thief-and-police level (93), the piece
// for a level played with two fingers at once: each figure has its own Dragger,
// so each follows its own finger. Dragged, a figure follows the finger exactly
// and marks itself ("Thief" or "Police") as held; released before the level is
// passed it clears the mark, goes back to where it started and counts a wrong
// move at its home. Released once the level is passed it stays where it is.
// It has no rules of its own: the level reads the marks and sets the pass flag
// (Level93Flags), and a figure is switched on or off with its component.
//
// The marks start clear with each new screen, so a level played again starts
// from nothing.

#include "engine/Component.h"
#include "engine/Math.h"
#include "levels/toolkit/Drag.h"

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

private:
    /// Sets or clears this figure's mark.
    void Mark(bool held) const;

    Dragger drag_;
};

}  // namespace tw
