#pragma once
// The toast "UITips": a line of text on a dark bar that rises a little, stays
// for a while and fades out. A new message restarts the whole animation.

#include <string>

#include "engine/Tween.h"
#include "spine/UIBase.h"

namespace tw {

class Image;
class Text;

class UITips : public UIBase {
public:
    TW_COMPONENT(UITips)

    Text* txtTips = nullptr;
    Image* bg = nullptr;
    Tween MoveY;
    Tween Fadeself;
    Tween FadeTxt;
    float stayTime = 1;

    /// Shows tips for stay seconds, then fades out and hides the toast.
    void SetTips(const std::string& tips, float stay);

    void OnCreateUI() override;
    void Wire() override;
    void OnCloseUI() override;

private:
    void ResetLook();
};

}  // namespace tw
