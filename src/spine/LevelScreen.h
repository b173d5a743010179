#pragma once
// A level screen as the controller sees it: a screen that is told, before it
// first becomes active, where it stands in the player's level order. Levels
// learn their position and number from this, never by asking the controller.

#include "spine/UIBase.h"

namespace tw {

/// Where a level screen was opened.
struct LevelPlace {
    /// The play position (1, 2, ...); 0 when no controller opened it (a test, a layout view).
    double position = 0;
    /// The level number of the screen ("UILevel57" is 57).
    double number = 0;
};

class LevelScreen : public UIBase {
public:
    using UIBase::UIBase;

    const LevelPlace& place() const { return place_; }
    /// Set by whoever opens the screen, before it first becomes active.
    void SetPlace(LevelPlace place) { place_ = place; }

private:
    LevelPlace place_;
};

}  // namespace tw
