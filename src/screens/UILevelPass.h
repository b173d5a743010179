#pragma once
// The level-passed screen "UILevelPass" (first version): it shows the level's
// closing line and moves on to the next play position when its next button is
// pressed or by itself after a five-second countdown; after the last position
// it returns to the title screen with the HUD hidden. The rewarded brain-power
// advertisement, the interstitial, the like/dislike toggles and the rating
// dialog come with the full screen.

#include "spine/UIBase.h"

namespace tw {

class Button;
class Text;

class UILevelPass : public UIBase {
public:
    TW_COMPONENT(UILevelPass)

    Text* txtTitle = nullptr;
    Text* txtTips = nullptr;
    Button* btnNext = nullptr;
    Text* txtNext = nullptr;

    /// Play position of the level just passed, taken from the controller on every open.
    double lvId = 0;
    /// Seconds left on the countdown.
    float cdTime = 5;
    /// Time left in the current countdown second.
    float singleSecond = 1;

    /// Leaves the screen and opens the next position (or the title screen after the
    /// last one); also the next button's handler.
    void CloseSelf();
    /// Sets lvId (the screen takes it from the controller when it opens).
    void SetData(double levelId) { lvId = levelId; }

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
    void Tick(float dt) override;

private:
    void SetNextText();
};

}  // namespace tw
