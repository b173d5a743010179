#pragma once
// The base of a level's own components: the rules a level's layout sets on one
// of its pieces (a needle, a sheep, a tool, a fish) rather than on the screen.
// Such a piece names what it needs as parts (found from the level's root, as
// the layout's own references are), takes the finger through a Dragger of its
// own and finds the level it belongs to:
//
//   class Level6 final : public LevelComponent {
//       Part<Element> m_parent{this, "Content/Lift"};    // missing: the layout fails to load
//       Dragger drag;
//       void OnCreate() override {
//           drag = Dragger(this, element(), DragStyle::Exact)
//                      .Lift(m_parent.element())   // drawn above the scene while held
//                      .OnDrop([](const DragEvent& drop) { drop.Miss(); });
//       }
//   };
//
// The base has no hooks of its own: override any of the component's, call none.

#include "engine/Component.h"
#include "engine/Element.h"
#include "levels/toolkit/Drag.h"
#include "levels/toolkit/Level.h"
#include "spine/ScreenPart.h"

namespace tw {

class LevelComponent : public Component {
protected:
    /// The level screen this piece is in; null outside one.
    Level* TheLevel() const { return element()->GetComponentInParent<Level>(); }
};

}  // namespace tw
