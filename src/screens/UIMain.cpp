/*
 * Runs the HUD that stays over the levels: the brain power counter, the level texts, and the
 * buttons for hint, skip, reward, store, level selection and title. OnPlayerDataChange is the
 * central refresh: it derives prices, icons and button states from the player record and then
 * saves the record, so code that changes the record ends by calling it or dispatching its event.
 * Hint and skip take the same path: refuse on a won level, check that there is something to give,
 * drop a repeated press, then charge brain power or fall back to a rewarded advertisement. Since
 * an advertisement can end after the level has changed, those two callbacks compare the position
 * again before acting.
 */
#include "screens/UIMain.h"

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
#include "screens/UILevelTips.h"
#include "sdk/OrvenaApp.h"
#include "spine/SdkFlows.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

// Gives 0 when there is no controller, the same value the rest of the HUD treats as no level being
// open.
double CurrentPosition() {
    UIManager* manager = UIManager::Instance();
    return manager ? manager->curLevel : 0;
}

/// The level number at a position, or none outside the order.
std::optional<double> LevelAt(double position) {
    const auto& order = DataManager::Instance().levelConfigs;
    auto it = order.find(position);
    if (it == order.end()) {
        return std::nullopt;
    }
    return it->second;
}

/// The event a level that shows its own hint listens for (levels 97 to 100), else empty.
std::string_view OwnHintEvent(double levelNumber) {
    if (levelNumber == 97) {
        return EventName::Lv97Tips;
    }
    if (levelNumber == 98) {
        return EventName::Lv98Tips;
    }
    if (levelNumber == 99) {
        return EventName::Lv99Tips;
    }
    if (levelNumber == 100) {
        return EventName::Lv100Tips;
    }
    return {};
}

void SetShown(Component* c, bool shown) {
    c->element()->SetActive(shown);
}

}  // namespace

void UIMain::OnCreateUI() {
    // A build without the store keeps the counter but offers no button that does nothing.
    if (!ScreenParts::ScreenExists(UIName::UIShop)) {
        btnBrainpower->interactable = false;
    }
}

void UIMain::OnOpenUI() {
    // SetLevelTexts leaves the name alone when the position is not in the level order, so the text
    // for position 0 is set here.
    if (CurrentPosition() == 0) {
        txtLevelName->SetText(Tool::GetLanguageStr(337));
    }
    // The position can change without either event, for instance when the title screen sets it
    // just before opening the HUD, so both refreshes are called directly.
    OnLanguegeChange();
    OnPlayerDataChange();
}

void UIMain::Wire() {
    if (!Record().isVip) {
        OrvenaSDK::OrvenaApp::CreateBanner(320, 50, true, 20, 0);
        // Remembered so that OnPlayerDataChange can remove the banner once the player becomes VIP
        // during the run.
        bannerShown_ = true;
    }
    // The HUD listens for the rest of the run, also while hidden.
    Listen(OnBus(EventName::OnPlayerDataChange), [this] { OnPlayerDataChange(); });
    Listen(OnBus(EventName::OnLanguageChange), [this] { OnLanguegeChange(); });
    Listen(OnBus(EventName::IsOrganic), [] { DataManager::Instance().FillCredentialsFromAdid(); });

    Listen(btnHome->onClick, [this] {
        UIManager* manager = UIManager::Instance();
        if (!manager) {
            return;
        }
        manager->OpenUI(std::string(UIName::UIHome), true);
        manager->CloseUI(Name(), false);
    });
    Listen(btnStageChoose->onClick, [] { ScreenParts::OpenPopUp(UIName::UIStageList); });
    Listen(btnBrainpower->onClick, [] { ScreenParts::OpenPopUp(UIName::UIShop); });
    Listen(btnToken->onClick, [this] { OnTokenClick(); });
    Listen(btnTips->onClick, [this] { OnTipsClick(); });
    Listen(btnSkip->onClick, [this] { OnSkipClick(); });
}

void UIMain::Tick(float) {
    // A level may build its picture hint or start listening for its own hint after it
    // opened, so the hint button follows it every frame.
    ScreenParts::SetEnabled(btnTips.get(), HintAvailable(CurrentPosition()));
}

// --- refreshes ------------------------------------------------------------------------

void UIMain::SetLevelTexts() {
    // Outside the level order both texts keep what they showed before.
    const double position = CurrentPosition();
    if (!LevelAt(position)) {
        return;
    }
    // "Level 12", as level selection writes it.
    txtLevel->SetText(Tool::GetLanguageStr(1) + " " + Tool::PlainNumber(position));
    const Class_AllLevelConfig* row = ScreenParts::RowOfPosition(position);
    if (row) {
        txtLevelName->SetText(Tool::GetLanguageStr(row->TitleId));
    }
}

void UIMain::OnLanguegeChange() {
    SetLevelTexts();
    txtTips->SetText(Tool::GetLanguageStr(3));
    txtToken->SetText(Tool::GetLanguageStr(4));
    txtSkip->SetText(Tool::GetLanguageStr(5));
}

// Rebuilds everything that depends on the record. With 60 brain power a normal player sees the
// hint price of 50 but an advertisement icon on skip, which costs 100; a VIP player with 60 sees
// both prices, 25 and 50.
void UIMain::OnPlayerDataChange() {
    const PlayerData& record = Record();
    const double brainPower = record.brainPower;
    ScreenParts::ShowCount(txtBrainpower.get(), brainPower, kCounterFontSize);
    SetLevelTexts();
    // The click handlers charge these same fields, so the amount shown and the amount taken agree.
    // They are set before the comparisons below, which would otherwise use the prices from before
    // a VIP purchase.
    tipsBrain = record.isVip ? 25 : 50;
    skipBrain = record.isVip ? 50 : 100;
    txtTipsBrainPower->SetText(std::string("-").append(Tool::PlainNumber(tipsBrain)));
    txtSkipBrainPower->SetText(std::string("-").append(Tool::PlainNumber(skipBrain)));
    // Icon and price exclude each other: exactly the price counts as enough, matching the >= test
    // in the click handlers.
    SetShown(imgTipsAd.get(), brainPower < tipsBrain);
    SetShown(txtTipsBrainPower.get(), brainPower >= tipsBrain);
    SetShown(imgSkipAd.get(), brainPower < skipBrain);
    SetShown(txtSkipBrainPower.get(), brainPower >= skipBrain);
    // No skip from the last position (nor without a level).
    const double position = CurrentPosition();
    ScreenParts::SetEnabled(btnSkip.get(), LevelAt(position) && LevelOrder::NextPosition(position));
    ScreenParts::SetEnabled(btnTips.get(), HintAvailable(position));
    // Clearing the flag keeps later refreshes from removing the banner again.
    if (record.isVip && bannerShown_) {
        OrvenaSDK::OrvenaApp::ClearBanner();
        bannerShown_ = false;
    }
    // The save comes with every refresh, which is how rewards announced on the bus reach the
    // stored record.
    DataManager::Instance().SavePlayerData();
}

// --- buttons --------------------------------------------------------------------------

bool UIMain::LevelWon() const {
    UIManager* manager = UIManager::Instance();
    // Without a controller the level counts as not won. The advertisement callbacks ask this too,
    // since the level may be won while the advertisement runs.
    if (!manager || !manager->CurrentLevelWon()) {
        return false;
    }
    spdlog::info("UIMain: the level is won; Token, Tips and Skip wait for the next one");
    return true;
}

// Hint and skip share one time stamp, so a quick second press on either is dropped instead of
// charged. An ignored press does not move the stamp, and callers ask only after their other
// checks, so a press refused earlier does not start the waiting time.
bool UIMain::AcceptPress() {
    Engine* engine = Engine::Current();
    const double now = engine ? engine->Time() : 0;
    if (lastPress_ && now - *lastPress_ < kRepeatSeconds) {
        spdlog::info("UIMain: a second press within {} s is ignored", kRepeatSeconds);
        return false;
    }
    lastPress_ = now;
    return true;
}

void UIMain::OnTokenClick() {
    if (LevelWon()) {
        return;
    }
    const double position = CurrentPosition();
    const std::string version = DataManager::Instance().GetVer();
    // Copied at the press, so the callback needs nothing from the HUD.
    const double reward = tokenBrain;
    // The reward touches only the record and the bus: it is granted even if the HUD
    // should be gone by then.
    OrvenaSDK::SdkFlows::ShowRewarded(
        ScreenParts::PositionEvent("Tokens-level", position), version,
        ScreenParts::PositionEvent("MianAdGetBrainCoinSuccess", position), version, [reward] {
            Record().brainPower = Record().brainPower + reward;
            EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        });
}

void UIMain::OnTipsClick() {
    if (LevelWon()) {
        return;
    }
    const double position = CurrentPosition();
    // Checked again at the press, before anything is paid, because the button's state is only as
    // fresh as the last refresh or frame.
    if (!HintAvailable(position)) {
        spdlog::info("UIMain: position {} has no hint to show; nothing is charged",
                     Tool::PlainNumber(position));
        return;
    }
    if (!AcceptPress()) {
        return;
    }
    // The price is taken and the refresh saves it before the hint appears. With exactly 50 against
    // a price of 50 the hint is paid for and 0 remains.
    if (Record().brainPower >= tipsBrain) {
        Record().brainPower = Record().brainPower - tipsBrain;
        OnPlayerDataChange();
        ShowHint();
        return;
    }
    const std::string version = DataManager::Instance().GetVer();
    OrvenaSDK::SdkFlows::ShowRewarded(
        ScreenParts::PositionEvent("MainTipsAdClick", position), version,
        ScreenParts::PositionEvent("MainTipsSuccess", position), version, Guard([this, position] {
            // ShowHint works from the current position, so without this check an advertisement
            // watched for one level could reveal the hint of another.
            if (CurrentPosition() != position || LevelWon()) {
                spdlog::info("UIMain: the hint of position {} came after the level closed",
                             Tool::PlainNumber(position));
                return;
            }
            ShowHint();
        }));
}

void UIMain::OnSkipClick() {
    if (LevelWon()) {
        return;
    }
    const double position = CurrentPosition();
    // The last position has nothing to skip to; testing it before the charge keeps the brain power
    // untouched.
    if (!LevelAt(position) || !LevelOrder::NextPosition(position)) {
        return;
    }
    if (!AcceptPress()) {
        return;
    }
    if (Record().brainPower >= skipBrain) {
        // No refresh here: Skip ends with one, which saves the payment together with the unlocked
        // position.
        Record().brainPower = Record().brainPower - skipBrain;
        Skip(position);
        return;
    }
    const std::string version = DataManager::Instance().GetVer();
    OrvenaSDK::SdkFlows::ShowRewarded(ScreenParts::PositionEvent("SkipAdClick", position), version,
                                      ScreenParts::PositionEvent("SkipAdSuccess", position),
                                      version, Guard([this, position] {
                                          // Skip opens the position after the captured one, so a
                                          // late reward would pull the player out of whatever
                                          // level is open by then.
                                          if (CurrentPosition() != position || LevelWon()) {
                                              spdlog::info(
                                                  "UIMain: the skip of position {} came after "
                                                  "the level closed",
                                                  Tool::PlainNumber(position));
                                              return;
                                          }
                                          Skip(position);
                                      }));
}

void UIMain::ShowHint() {
    const std::optional<double> level = LevelAt(CurrentPosition());
    if (!level) {
        return;
    }
    // These levels present the hint themselves, so they get their event and the pop-up stays
    // closed.
    if (std::string_view own = OwnHintEvent(*level); !own.empty()) {
        EventManager::DispatchEvent(own);
        return;
    }
    ScreenParts::OpenPopUp(UIName::UILevelTips);
}

void UIMain::Skip(double position) {
    UIManager* manager = UIManager::Instance();
    const std::optional<double> next = LevelOrder::NextPosition(position);
    if (!manager || !next) {
        return;
    }
    OrvenaSDK::OrvenaApp::CustomEvent(ScreenParts::PositionEvent("Skip-level", position),
                                      DataManager::Instance().GetVer());
    // Only skipping the highest unlocked position moves progress. Skipping 5 with 12 unlocked
    // leaves 12 in place, while skipping 12 when the next playable position is 14 unlocks 14.
    if (position == Record().UnlockHightestLevel) {
        Record().UnlockHightestLevel = *next;
    }
    manager->OpenLevel(*next);
    // Runs last, so the refresh follows the opening of the new level and the save includes the new
    // unlock.
    OnPlayerDataChange();
}

// Decides both whether the hint button is enabled and whether a press may be charged. A level with
// its own hint qualifies only while something listens for its event; otherwise the table row
// decides.
bool UIMain::HintAvailable(double position) {
    const std::optional<double> level = LevelAt(position);
    if (!level) {
        return false;
    }
    if (std::string_view own = OwnHintEvent(*level); !own.empty()) {
        return EventManager::HasEvent(own);
    }
    // The table is searched by level number, not by play position, hence the translation through
    // LevelAt above.
    const Class_AllLevelConfig* row = AllLevelConfig::Find(*level);
    if (!row) {
        return false;
    }
    // A text hint needs nothing registered, whereas a picture hint counts only once its pictures
    // are there.
    if (row->tipType == 1) {
        return true;
    }
    return row->tipType == 2 && UILevelTips::HasPictures(*row);
}

}  // namespace tw
