#pragma once
// A stand-in level screen for level numbers that have no screen of their own
// yet: it shows the level's title and two buttons, "btnSolve" (reports the
// level solved at (0, -300, 0) after 2 s) and "btnMiss" (reports a wrong move
// at (0, 0, 0)), so the whole flow can be played before the levels exist.
// Each real level replaces it for its number.

#include "engine/Controls.h"
#include "engine/Text.h"
#include "levels/toolkit/Level.h"

namespace tw {

class PlaceholderLevel : public Level {
public:
    TW_COMPONENT(PlaceholderLevel)

    Part<Text> txtTitle{this, "txtTitle"};
    Part<Button> btnSolve{this, "btnSolve"};
    Part<Button> btnMiss{this, "btnMiss"};

    void OnOpenUI() override;
    void Wire() override;
};

}  // namespace tw
