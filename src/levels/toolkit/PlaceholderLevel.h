#pragma once
// A stand-in level screen for level numbers that have no screen of their own
// yet: it shows the level's title and two buttons, "btnSolve" (reports the
// level solved at (0, -300, 0) after 2 s) and "btnMiss" (reports a wrong move
// at (0, 0, 0)), so the whole flow can be played before the levels exist.
// Each real level replaces it for its number.

#include "spine/UIBase.h"

namespace tw {

class Button;
class Text;

class PlaceholderLevel : public UIBase {
public:
    TW_COMPONENT(PlaceholderLevel)

    Text* txtTitle = nullptr;
    Button* btnSolve = nullptr;
    Button* btnMiss = nullptr;
    /// The level number this screen stands in for (from the level order when it opens).
    double levelNumber = 0;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
};

}  // namespace tw
