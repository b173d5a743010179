/*
 * Plays the toast: SetTips kills the running tweens, puts bar and text back to the resting look,
 * then starts a rise and two delayed fades.
 */
#include "spine/UITips.h"

#include <spdlog/spdlog.h>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "spine/UIManager.h"

namespace tw {

void UITips::Wire() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->uiTips = this;
    }
    bg->element()->SetLocalPosition({0, 0, 0});
}

void UITips::ResetLook() {
    bg->element()->SetLocalPosition({0, 0, 0});
    bg->SetColor({0, 0, 0, 1});
    txtTips->SetColor({1, 1, 1, 1});
}

void UITips::SetTips(const std::string& tips, float stay) {
    // Killed first, or an earlier message's fade could finish and hide the new one.
    MoveY.Kill();
    Fadeself.Kill();
    FadeTxt.Kill();
    stayTime = stay;
    txtTips->SetText(tips);
    ResetLook();
    MoveY = Tweens::LocalMoveY(bg->element(), 50, 2);
    Fadeself = Tweens::Fade(bg.get(), 0, 1);
    Fadeself.SetDelay(stayTime);
    FadeTxt = Tweens::Fade(txtTips.get(), 0, 1);
    // Hides the toast after stay + 1 s; with stay 1 that is 2 s, when the rise ends too.
    FadeTxt.SetDelay(stayTime).OnComplete(Guard([this] { element()->SetActive(false); }));
}

void UITips::OnCloseUI() {
    // Hidden: a later toast starts from the resting look.
    MoveY.Kill();
    Fadeself.Kill();
    FadeTxt.Kill();
    ResetLook();
}

}  // namespace tw
