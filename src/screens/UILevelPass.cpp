#include "screens/UILevelPass.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "screens/ScreenParts.h"
#include "sdk/OrvenaApp.h"
#include "spine/SdkFlows.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

}  // namespace

void UILevelPass::OnCreateUI() {
    vipOfferInBuild_ = ScreenParts::ScreenExists(UIName::UIVip);
}

void UILevelPass::SetTexts() {
    SetNextText();
    txtTitle->SetText(Tool::GetLanguageStr(254));
    if (const Class_AllLevelConfig* row = ScreenParts::RowOfPosition(lvId)) {
        txtTips->SetText(Tool::GetLanguageStr(row->PassId));
    } else {
        spdlog::warn("UILevelPass: position {} has no level row; no closing line",
                     Tool::PlainNumber(lvId));
        txtTips->SetText("");
    }
    txtNoAds_->SetText(Tool::GetLanguageStr(266));
}

void UILevelPass::ShowVipOffer() {
    // A VIP player has nothing left to buy there; a build without the offer shows no button.
    btnNoAds->element()->SetActive(!Record().isVip && vipOfferInBuild_);
}

void UILevelPass::OnOpenUI() {
    // A whole countdown on every pass: a fraction left from the last pass would cut the
    // first second short.
    cdTime = 5;
    singleSecond = 1;
    closing_ = false;
    toggleStepOn->SetIsOn(false);
    toggleLike->SetIsOn(false);
    UIManager* manager = UIManager::Instance();
    lvId = manager ? manager->curLevel : 0;
    SetTexts();
    ShowVipOffer();
    StartRoutine("rating", OfferRating());
}

Routine UILevelPass::OfferRating() {
    // A routine of the screen: leaving within 0.3 s leaves the next level undisturbed.
    co_await WaitSeconds{0.3f};
    const PlayerData& record = Record();
    // Asked only after position 4, and only of players who are neither marked organic nor recorded
    // as having reviewed. The record is read after the wait, so a change made during it counts.
    if (!record.isOrganic && lvId == 4 && !record.isAppReviewed) {
        ScreenParts::OpenPopUp(UIName::UIRate);
    }
}

void UILevelPass::Wire() {
    // At most one of the two is on; both may be off.
    Listen(toggleStepOn->onValueChanged, [this](bool on) {
        if (on) {
            toggleLike->SetIsOn(false);
        }
    });
    Listen(toggleLike->onValueChanged, [this](bool on) {
        if (on) {
            toggleStepOn->SetIsOn(false);
        }
    });
    Listen(btnNext->onClick, [this] { CloseSelf(); });
    Listen(btnAd->onClick, [] {
        const std::string version = DataManager::Instance().GetVer();
        // The reward touches only the record and the bus: it is granted even when the
        // screen has moved on by then.
        OrvenaSDK::SdkFlows::ShowRewarded("PassAdClick", version, "PassAdSuccess", version, [] {
            Record().brainPower = Record().brainPower + kAdReward;
            EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        });
    });
    Listen(btnNoAds->onClick, [] { ScreenParts::OpenPopUp(UIName::UIVip); });
    ListenWhileActive(OnBus(EventName::OnPlayerDataChange), [this] { ShowVipOffer(); });
    ListenWhileActive(OnBus(EventName::OnLanguageChange), [this] { SetTexts(); });
}

void UILevelPass::Tick(float dt) {
    if (cdTime <= 0 || closing_) {
        return;
    }
    // The countdown waits while another screen (the VIP offer, the rating dialog, the
    // store) is over this one: the player is busy there, and leaving now would put the
    // next level and perhaps an interstitial over what they are looking at.
    if (UIManager* manager = UIManager::Instance(); manager && manager->IsCovered(Name())) {
        return;
    }
    singleSecond -= dt;
    if (singleSecond > 0) {
        return;
    }
    cdTime -= 1;
    singleSecond += 1;
    SetNextText();
    if (cdTime <= 0) {
        CloseSelf();
    }
}

void UILevelPass::SetNextText() {
    txtNext->SetText(Tool::GetLanguageStr(6) + " (" + Tool::PlainNumber(cdTime) + ")");
}

// VIP players and positions below 3 get none, positions from 10 on get one, and those between
// depend on the draw. The fixed cases return first, so they take no number from the random source
// and leave its sequence unchanged.
bool UILevelPass::InterstitialDrawn() {
    if (Record().isVip || lvId < 3) {
        return false;
    }
    if (lvId >= 10) {
        return true;
    }
    Engine* engine = Engine::Current();
    // Results 0 to 4 show the advertisement and higher ones do not; without an engine the draw
    // counts as 0, so it shows.
    const int draw = engine ? engine->random().Range(0, 10) : 0;
    return draw <= 4;
}

void UILevelPass::CloseSelf() {
    if (closing_) {
        return;
    }
    closing_ = true;
    cdTime = 0;
    const std::string version = DataManager::Instance().GetVer();
    if (InterstitialDrawn()) {
        OrvenaSDK::SdkFlows::ShowInterstitial(
            Record().isVip, ScreenParts::PositionEvent("Interstitial-level", lvId), version);
    }
    if (toggleStepOn->isOn) {
        OrvenaSDK::OrvenaApp::CustomEvent(ScreenParts::PositionEvent("Dislike-level", lvId),
                                          version);
    }
    if (toggleLike->isOn) {
        OrvenaSDK::OrvenaApp::CustomEvent(ScreenParts::PositionEvent("Like-level", lvId), version);
    }
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        element()->SetActive(false);
        return;
    }
    // The next playable position (the order may skip a number, or name a level without a
    // screen); none after the last: the title.
    if (const std::optional<double> next = LevelOrder::NextPosition(lvId)) {
        manager->OpenLevel(*next);
    } else {
        manager->EndOfOrder(lvId);
    }
    if (manager->GetUI(Name()) == this) {
        manager->CloseUI(Name(), false);
    } else {
        element()->SetActive(false);
    }
}

}  // namespace tw
