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

    /// The winning move has been made: the level plays its win (some for seconds) and
    /// reports it. From then on nothing the player does counts in the level, and the
    /// HUD's Token, Tips and Skip do nothing until the next level opens.
    bool Won() const { return won_; }
    /// Marks the winning move; set by the level's toolkit and by the controller's report.
    void MarkWon() { won_ = true; }

private:
    LevelPlace place_;
    bool won_ = false;
};

}  // namespace tw
