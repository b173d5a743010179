#pragma once
// The in-level HUD "UIMain": the bar drawn above every level screen. At the
// top the play position and the level's title, buttons for the title screen
// and level selection, and the brain-power counter that leads to the store;
// at the bottom three buttons that spend or earn brain power: free brain
// power for a rewarded advertisement ("Token"), a hint ("Tips") and a skip
// ("Skip"). A player who cannot pay for a hint or a skip gets an
// advertisement instead, shown by its icon in place of the price.
//
// The HUD is made once and never destroyed: hidden, it still follows the
// bus, so every OnPlayerDataChange refreshes it and writes the record.
//
// Guarantees beyond the bare rules:
//   - a hint is charged only when it can be shown (a picture hint with its
//     pictures, a level that shows its own hint and listens for it); the hint
//     button looks disabled otherwise;
//   - presses of the hint and skip buttons within kRepeatSeconds of the last
//     accepted one are ignored, so a double tap charges once;
//   - a hint or a skip that an advertisement pays for goes to the position it
//     was asked for, and only while that position is still open;
//   - a VIP purchase takes the banner away as soon as the HUD hears of it;
//   - from a level's winning move on (it may play its win for seconds before it
//     reports it) Token, Tips and Skip do nothing until the next level opens, and
//     a hint or skip an advertisement was paying for is not given.

#include <optional>

#include "engine/Controls.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UIMain : public UIBase {
public:
    TW_COMPONENT(UIMain)

    Part<Button> btnHome{this, "BG/Top/btnHome"};
    Part<Button> btnStageChoose{this, "BG/Top/btnStageChoose"};
    Part<Text> txtBrainpower{this, "BG/Top/bgBrainpower/txtBrainpower"};
    Part<Button> btnBrainpower{this, "BG/Top/bgBrainpower/btnBrainpower"};
    Part<Text> txtLevel{this, "BG/Top/txtLevel"};
    Part<Text> txtLevelName{this, "BG/Top/txtLevelName"};
    Part<Button> btnToken{this, "BG/Bottom/btnToken"};
    Part<Text> txtTokenBrainPower{this, "BG/Bottom/btnToken/txtTokenBrainPower"};
    Part<Text> txtToken{this, "BG/Bottom/btnToken/txtToken"};
    Part<Button> btnTips{this, "BG/Bottom/btnTips"};
    Part<Text> txtTipsBrainPower{this, "BG/Bottom/btnTips/txtTipsBrainPower"};
    Part<Text> txtTips{this, "BG/Bottom/btnTips/txtTips"};
    Part<Image> imgTipsAd{this, "BG/Bottom/btnTips/imgTipsAd"};
    Part<Button> btnSkip{this, "BG/Bottom/btnSkip"};
    Part<Text> txtSkipBrainPower{this, "BG/Bottom/btnSkip/txtSkipBrainPower"};
    Part<Text> txtSkip{this, "BG/Bottom/btnSkip/txtSkip"};
    Part<Image> imgSkipAd{this, "BG/Bottom/btnSkip/imgSkipAd"};

    /// Brain power the free-brain-power advertisement gives.
    double tokenBrain = 50;
    /// Price of a hint: 25 for VIP players, else 50.
    double tipsBrain = 50;
    /// Price of a skip: 50 for VIP players, else 100.
    double skipBrain = 100;

    /// Seconds after an accepted hint or skip press during which the next is ignored.
    static constexpr double kRepeatSeconds = 0.5;
    /// Font size of the brain-power counter (smaller for a long number).
    static constexpr int kCounterFontSize = 42;

    /// Text refresh: the level texts (when the position is in the order) and the labels.
    void OnLanguegeChange();
    /// Data refresh: brain power, level texts, prices, advertisement icons, the skip button;
    /// writes the record.
    void OnPlayerDataChange();

    void OnTokenClick();
    void OnTipsClick();
    void OnSkipClick();

    /// Whether the hint of this play position can be shown now: a text hint, a picture hint
    /// whose pictures are there, or a level that shows its own hint and listens for it.
    static bool HintAvailable(double position);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
    void Tick(float dt) override;

private:
    /// Shows the hint of the open position: the level's own (levels 97 to 100) or the hint
    /// screen.
    void ShowHint();
    /// Skips `position`: reports it, unlocks the next position when this was the highest,
    /// opens the next position.
    void Skip(double position);
    /// False (and nothing done) for a press too soon after the last accepted one.
    bool AcceptPress();
    /// True (logged) once the open level's winning move was made.
    bool LevelWon() const;
    void SetLevelTexts();

    bool bannerShown_ = false;
    std::optional<double> lastPress_;
};

}  // namespace tw
