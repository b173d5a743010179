#pragma once
// The level-passed screen "UILevelPass": the pop-up after a level reports its
// correct answer. It shows the level's closing line, lets the player like or
// dislike the level, offers 75 brain power for a rewarded advertisement and a
// way to the VIP offer, and moves on to the next play position when its next
// button is pressed or by itself after a five-second countdown. On the way
// out it may show an interstitial advertisement; after the last position it
// returns to the title screen with the HUD hidden. Opened as a pop-up and
// reused for every pass.
//
// Guarantees:
//   - leaving runs once per showing, even when the next button and the end of
//     the countdown fall in one frame;
//   - the countdown advances with the frame time and waits while another screen
//     (the rating dialog, the VIP offer, the store) is open above this one;
//   - the interstitial draw for positions 3 to 9 uses the game's seedable
//     random source, so a replay draws the same;
//   - the rating dialog comes 0.3 s after the screen opened, only while it is
//     still shown.

#include "engine/Controls.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UILevelPass : public UIBase {
public:
    TW_COMPONENT(UILevelPass)

    Part<Text> txtTitle{this, "Content/BG/bgTitle/txtTitle"};
    Part<Text> txtTips{this, "Content/BG/txtTips"};
    /// Dislike.
    Part<Toggle> toggleStepOn{this, "Content/BG/toggleStepOn"};
    Part<Toggle> toggleLike{this, "Content/BG/toggleLike"};
    Part<Button> btnNext{this, "Content/BG/btnNext"};
    Part<Text> txtNext{this, "Content/BG/btnNext/txtNext"};
    /// The rewarded advertisement for 75 brain power.
    Part<Button> btnAd{this, "Content/BG/btnAd"};
    Part<Image> imgBrain{this, "Content/BG/btnAd/imgBrain"};
    Part<Text> txtAd{this, "Content/BG/btnAd/txtAd"};
    /// To the VIP offer (not offered to a VIP player).
    Part<Button> btnNoAds{this, "btnNoAds"};

    /// Play position of the level just passed, taken from the controller on every open.
    double lvId = 0;
    /// Seconds left on the countdown.
    float cdTime = 5;
    /// Time left in the current countdown second.
    float singleSecond = 1;

    /// Brain power the advertisement gives.
    static constexpr double kAdReward = 75;

    /// Leaves the screen and continues (once per showing); also the next button's handler.
    void CloseSelf();
    /// Sets lvId (the screen takes it from the controller when it opens).
    void SetData(double levelId) { lvId = levelId; }

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
    void Tick(float dt) override;

private:
    void SetNextText();
    void ShowVipOffer();
    /// Whether this pass may show an interstitial (VIP, position and the draw).
    bool InterstitialDrawn();
    Routine OfferRating();

    void SetTexts();

    /// The VIP button's label.
    Part<Text> txtNoAds_{this, "btnNoAds/txtNoAds"};
    /// Whether this build has the VIP offer (asked once, at creation).
    bool vipOfferInBuild_ = false;
    bool closing_ = false;
};

}  // namespace tw
