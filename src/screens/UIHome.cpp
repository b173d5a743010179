#include "screens/UIHome.h"

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Files.h"
#include "engine/Text.h"
#include "screens/ScreenParts.h"
#include "spine/SdkFlows.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

#include <spdlog/spdlog.h>

namespace tw {

void UIHome::OnCreateUI() {
    // A build without the settings screen shows no button that would do nothing.
    if (!ScreenParts::ScreenExists(UIName::UISetting)) {
        btnSetting.element()->SetActive(false);
    }
}

void UIHome::SetTexts() {
    txtLogo->SetText(Tool::GetLanguageStr(331));
    txtStart->SetText(Tool::GetLanguageStr(2));
}

void UIHome::OnOpenUI() {
    SetTexts();
    // The first title screen of a run logs in, even if start is pressed at once.
    UIManager* manager = UIManager::Instance();
    if (manager && !manager->sdkLoginStarted) {
        manager->sdkLoginStarted = true;
        SdkLogin();
    }
}

void UIHome::Wire() {
    Listen(btnSetting->onClick, [] {
        if (UIManager* manager = UIManager::Instance()) {
            manager->OpenUI(std::string(UIName::UISetting), true);
        }
    });
    Listen(btnStart->onClick, [this] { StartGame(); });
    // The attribution answer names the account whether or not the screen is shown;
    // the texts follow the language while it is shown, and are set again on every
    // opening.
    Listen(OnBus(EventName::IsOrganic), [] { DataManager::Instance().FillCredentialsFromAdid(); });
    ListenWhileActive(OnBus(EventName::OnLanguageChange), [this] { SetTexts(); });
    // The first-scene title screen was shown before the record chose the language,
    // and the launch's language event went out before this subscription.
    SetTexts();
}

void UIHome::SdkLogin() {
    OrvenaSDK::SdkFlows::StartLogin(
        [screen = ComponentRef<UIHome>(this)](std::string uid) { UIHome::InitLogin(uid, screen); });
}

void UIHome::InitLogin(const std::string& uid, ComponentRef<UIHome> screen) {
    UIManager* manager = UIManager::Instance();
    if (!manager || manager->isLogined) {
        return;
    }
    manager->isLogined = true;
    PlayerData& record = DataManager::Instance().playerData;
    if (record.UserName.Get() != uid || record.Password.Get() != uid) {
        record.UserName = uid;
        record.Password = uid;
        // Written at once, not with the next HUD refresh: a quit before it would leave
        // the next run without the account.
        DataManager::Instance().SavePlayerData();
    }
    Login(screen);
}

void UIHome::Login(ComponentRef<UIHome> screen) {
    UIManager* manager = UIManager::Instance();
    const PlayerData& record = DataManager::Instance().playerData;
    if (!manager || record.UserName.Get().empty() || record.Password.Get().empty()) {
        return;
    }
    manager->Login([screen](bool ok) {
        if (!ok) {
            return;
        }
        spdlog::debug("Sucessfully Logined");
        if (UIHome* home = screen.get()) {
            home->SetTexts();
            home->btnStart->interactable = true;
        }
    });
}

void UIHome::StartGame() {
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        return;
    }
    DataManager& data = DataManager::Instance();
    const std::optional<double> last = LevelOrder::LastPosition();
    if (!last) {
        spdlog::error(
            data.levelConfigs.empty()
                ? "UIHome: the level order is empty; there is no level to start"
                : "UIHome: no level of the level order has a screen; there is no level to start");
        return;
    }
    const double unlocked = data.playerData.UnlockHightestLevel;
    const double current = manager->curLevel;
    const std::string hud(UIName::UIMain);
    if (current > 0 && current != unlocked && LevelOrder::Playable(current)) {
        // Back from an older level: it starts again.
        manager->OpenUI(hud, false);
        manager->OpenLevel(current);
    } else if (unlocked >= *last) {
        // Every position unlocked, or progress past the end of this order (after it was
        // rebuilt shorter, say): level selection, where every unlocked position can be picked.
        if (unlocked > *last) {
            spdlog::warn(
                "UIHome: unlocked position {} lies past the last of the level order; "
                "level selection opens",
                Tool::PlainNumber(unlocked));
        }
        manager->OpenUI(hud, false);
        if (ScreenParts::ScreenExists(UIName::UIStageList)) {
            manager->OpenUI(std::string(UIName::UIStageList), true);
        } else {
            manager->OpenLevel(*last);
        }
    } else {
        double position = unlocked;
        if (!LevelOrder::Playable(unlocked)) {
            // Progress on a position there is nothing to play at (a gap in the order, or a
            // level without a screen): it is passed over as the unlock would have passed over
            // it, and the next playable position becomes the highest unlocked.
            position = LevelOrder::NextPosition(unlocked).value_or(*last);
            spdlog::warn(
                "UIHome: unlocked position {} cannot be played; position {} is unlocked "
                "and opens",
                Tool::PlainNumber(unlocked), Tool::PlainNumber(position));
            data.playerData.UnlockHightestLevel = position;
            data.SavePlayerData();
        }
        manager->curLevel = position;
        manager->OpenUI(hud, false);
        manager->OpenLevel(position);
    }
    manager->DestroyUI(this);
}

}  // namespace tw
