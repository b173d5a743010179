#pragma once
// A see-through lens that finds one thing (levels 2 and 61 have one). The lens
// is a picture the player drags raised above the finger; what it sees through
// is the layout's: pictures whose Mask takes its shape from the lens (what is
// hidden cut to the lens, the ordinary picture cut around it), so the rules
// only move the lens and judge where it is let go.
//
// Guarantees:
//   - let go within `reach` of the spot (the box test, the border inside), the
//     lens snaps onto it (the spot's local position: the two share a parent),
//     the level is solved with the marker at the finger, and neither the lens
//     nor its frame takes a finger any more;
//   - let go anywhere else, nothing is reported and the lens stays where it is,
//     brought back within reach (Level::KeepInReach) when it was let go beyond
//     it, so the player can always take it again;
//   - the drag is the level's (Level::Drag): chain OnPress or OnMove to it for
//     more (level 2's bubble); OnDrop would replace the finding.
//
//   void Wire() override {
//       DragLens(*this, imgPerspective.get(), imgMagnifier.get(), trsTarget.element(), 50);
//   }

#include "levels/toolkit/Drag.h"

namespace tw {

class Element;
class Image;
class Level;

/// Makes `lens` (with its frame `frame`, which may be null) the level's lens that finds
/// what lies at `spot`.
Dragger& DragLens(Level& level, Image* lens, Image* frame, Element* spot, float reach);

}  // namespace tw
