#pragma once
// The toast "UITips": a line of text on a dark bar that rises a little, stays
// for a while and fades out. A new message restarts the whole animation.

#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UITips : public UIBase {
public:
    TW_COMPONENT(UITips)

    Part<Text> txtTips{this, "tipBg/txtTips"};
    Part<Image> bg{this, "tipBg"};
    Tween MoveY;
    Tween Fadeself;
    Tween FadeTxt;
    float stayTime = 1;

    /// Shows tips for stay seconds, then fades out and hides the toast.
    void SetTips(const std::string& tips, float stay);

    void Wire() override;
    void OnCloseUI() override;

private:
    void ResetLook();
};

}  // namespace tw
