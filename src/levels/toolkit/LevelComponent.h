#pragma once
// The base of a level's own components: the rules a level's layout sets on one
// of its pieces (a needle, a sheep, a tool, a fish) rather than on the screen.
// Such a piece finds the level it belongs to, follows one finger at a time and
// changes parents where it stands while it is dragged:
//
//   void OnBeginDrag(PointerEventData& e) override {
//       if (LevelSolved() || !ClaimFinger(e.pointerId)) return;
//       ...
//   }
//   void OnDrag(PointerEventData& e) override {
//       if (!Holds(e.pointerId) || LevelSolved()) return;
//       MoveUnder(m_parent.get());
//       ...
//   }
//   void OnEndDrag(PointerEventData& e) override {
//       if (!ReleaseFinger(e.pointerId)) return;
//       ...
//   }

#include "engine/Component.h"
#include "engine/Element.h"
#include "levels/toolkit/Level.h"

namespace tw {

class LevelComponent : public Component {
public:
    /// A piece switched off lets go of its finger: the drag it was in never ends for it.
    void OnDisable() override { finger_ = -1; }

protected:
    /// The level screen this piece is in; null outside one.
    Level* TheLevel() const { return element()->GetComponentInParent<Level>(); }
    /// True once that level has reported its success.
    bool LevelSolved() const {
        const Level* level = TheLevel();
        return level && level->Solved();
    }

    /// Takes pointerId as the finger this piece follows; false while another holds it.
    bool ClaimFinger(int pointerId) {
        if (finger_ >= 0) {
            return false;
        }
        finger_ = pointerId;
        return true;
    }
    bool Holds(int pointerId) const { return finger_ >= 0 && finger_ == pointerId; }
    bool HoldsAFinger() const { return finger_ >= 0; }
    /// Lets go of pointerId; false when it was not the finger this piece followed.
    bool ReleaseFinger(int pointerId) {
        if (!Holds(pointerId)) {
            return false;
        }
        finger_ = -1;
        return true;
    }

    /// Puts the element under parent where it stands on the screen (nothing when it is
    /// there already or parent is null).
    void MoveUnder(Element* parent) {
        if (parent && element()->Parent() != parent) {
            element()->SetParent(parent, true);
        }
    }

private:
    int finger_ = -1;
};

}  // namespace tw
