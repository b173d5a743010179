#include "screens/UIStageList.h"

#include <spdlog/spdlog.h>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "screens/ScreenParts.h"
#include "screens/UIMain.h"
#include "spine/SdkFlows.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

}  // namespace

void UIStageList::OnCreateUI() {
    if (!ScreenParts::ScreenExists(UIName::UIShop)) {
        btnBrainpower->interactable = false;
    }

    btnLevels.clear();
    txtLevels.clear();
    goLocked.clear();
    goCurrent.clear();
    Element* templ = btnLevel->element();
    templ->SetActive(false);
    auto addSlot = [this](Element* slot) {
        btnLevels.push_back(slot->GetComponent<Button>());
        Element* text = slot->Find("txtLevel");
        txtLevels.push_back(text ? text->GetComponent<Text>() : nullptr);
        goLocked.push_back(slot->Find("imgLock"));
        goCurrent.push_back(slot->Find("imgCurrent"));
    };
    addSlot(templ);
    for (int32_t i = 1; i < levelListMaxCount; ++i) {
        Element* copy = templ->Clone(trsStageListGrid.element());
        copy->SetName("btnLevel" + std::to_string(i));
        copy->SetLocalPosition({0, 0, 0});
        copy->SetLocalScale({1, 1, 1});
        addSlot(copy);
    }
    slotPositions_.assign(btnLevels.size(), 0);
    btnTurnLeft->element()->SetActive(false);
    btnTurnRight->element()->SetActive(false);
}

void UIStageList::SetTexts() {
    ScreenParts::ShowCount(txtBrainpower.get(), Record().brainPower, UIMain::kCounterFontSize);
    txtLevel->SetText(Tool::GetLanguageStr(1));
}

int32_t UIStageList::PageOf(double position) const {
    // The page of the last entry at or before the position: with a gap in the order a
    // page spans more than six positions. Before the first entry (or no number at all)
    // it is the first page, past the last the last one.
    int32_t page = 0;
    for (size_t i = 1; i < classLevelConfigs.size(); ++i) {
        // The negated <= matters for a position that is not a number: each comparison with it is
        // false, so the loop stops at once on page 0, where a plain > would run on to the last
        // page. With pages starting at 1, 7 and 13, position 9 passes 7, stops at 13 and gives
        // page 1.
        if (!(classLevelConfigs[i].front().first <= position)) {
            break;
        }
        page = static_cast<int32_t>(i);
    }
    return page;
}

void UIStageList::OnOpenUI() {
    SetTexts();
    if (classLevelConfigs.empty()) {
        // Walk the order in its stored order (ascending positions), six to a page. A position
        // whose level has no screen is left out, as a gap in the order is.
        for (const auto& [position, level] : DataManager::Instance().levelConfigs) {
            if (!LevelOrder::HasScreen(level)) {
                continue;
            }
            if (classLevelConfigs.empty() ||
                static_cast<int32_t>(classLevelConfigs.back().size()) >= levelListMaxCount) {
                classLevelConfigs.emplace_back();
            }
            classLevelConfigs.back().emplace_back(position, level);
        }
    }
    curIndex = PageOf(Record().UnlockHightestLevel);
    RefrenshLevelList();
}

void UIStageList::RefrenshLevelList() {
    for (size_t slot = 0; slot < btnLevels.size(); ++slot) {
        if (btnLevels[slot]) {
            btnLevels[slot]->element()->SetActive(false);
        }
        if (goLocked[slot]) {
            goLocked[slot]->SetActive(false);
        }
        if (goCurrent[slot]) {
            goCurrent[slot]->SetActive(false);
        }
        slotPositions_[slot] = 0;
    }
    const auto pages = static_cast<int32_t>(classLevelConfigs.size());
    btnTurnLeft->element()->SetActive(curIndex > 0);
    btnTurnRight->element()->SetActive(curIndex < pages - 1);
    txtPage->SetText(pages > 0 ? std::to_string(curIndex + 1) + "/" + std::to_string(pages)
                               : std::string());
    if (curIndex < 0 || curIndex >= pages) {
        return;
    }
    const double unlocked = Record().UnlockHightestLevel;
    UIManager* manager = UIManager::Instance();
    const double current = manager ? manager->curLevel : 0;
    const auto& page = classLevelConfigs[static_cast<size_t>(curIndex)];
    for (size_t slot = 0; slot < page.size() && slot < btnLevels.size(); ++slot) {
        const double position = page[slot].first;
        slotPositions_[slot] = position;
        if (txtLevels[slot]) {
            txtLevels[slot]->SetText(Tool::GetLanguageStr(1) + " " + Tool::PlainNumber(position));
        }
        if (Button* button = btnLevels[slot]) {
            button->element()->SetActive(true);
            ScreenParts::SetEnabled(button, position <= unlocked);
        }
        if (goLocked[slot]) {
            goLocked[slot]->SetActive(position > unlocked);
        }
        if (goCurrent[slot]) {
            goCurrent[slot]->SetActive(position == current);
        }
    }
}

void UIStageList::Pick(double position) {
    UIManager* manager = UIManager::Instance();
    // Position 0 is what an unfilled slot holds, so a press that reaches one does nothing.
    if (!manager || position <= 0) {
        return;
    }
    // VIP state is handed over with the request. The level opens right after this call returns; no
    // callback is awaited.
    OrvenaSDK::SdkFlows::ShowInterstitial(
        Record().isVip, ScreenParts::PositionEvent("Interstitial-level", position),
        DataManager::Instance().GetVer());
    manager->OpenLevel(position);
    // Hidden, not destroyed: the next opening shows the same pages.
    if (manager->GetUI(Name()) == this) {
        manager->CloseUI(Name(), false);
    } else {
        element()->SetActive(false);
    }
}

void UIStageList::ShowLocked(size_t slot) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(SoundsEffect::DoorLockButton);
    }
    StartRoutine("lock" + std::to_string(slot), ShakeLock(goLocked[slot]));
}

Routine UIStageList::ShakeLock(Element* lock) {
    // A new tap starts the shake over from the lock standing upright.
    Tweens::Kill(lock);
    lock->SetLocalRotation(0);
    for (float degrees : {16.0f, -14.0f, 10.0f, -6.0f, 0.0f}) {
        co_await Tweens::LocalRotate(lock, degrees, 0.06f);
    }
}

void UIStageList::Wire() {
    // Followed whenever the screen is shown, after any number of hides and shows.
    ListenWhileActive(OnBus(EventName::OnPlayerDataChange), [this] { SetTexts(); });
    ListenWhileActive(OnBus(EventName::OnLanguageChange), [this] {
        SetTexts();
        RefrenshLevelList();
    });
    for (size_t slot = 0; slot < btnLevels.size(); ++slot) {
        if (btnLevels[slot]) {
            Listen(btnLevels[slot]->onClick, [this, slot] { Pick(slotPositions_[slot]); });
            // A locked slot's button is switched off and hears no click: the card's own
            // trigger answers the tap with the lock instead.
            auto* trigger = btnLevels[slot]->element()->GetOrAddComponent<EventTrigger>();
            trigger->triggers.push_back({EventTriggerType::PointerClick, {}});
            Listen(trigger->triggers.back().callback, [this, slot](PointerEventData&) {
                if (goLocked[slot] && goLocked[slot]->ActiveInHierarchy()) {
                    ShowLocked(slot);
                }
            });
        }
    }
    Listen(btnTurnLeft->onClick, [this] {
        if (curIndex > 0) {
            --curIndex;
            RefrenshLevelList();
        }
    });
    Listen(btnTurnRight->onClick, [this] {
        if (curIndex < static_cast<int32_t>(classLevelConfigs.size()) - 1) {
            ++curIndex;
            RefrenshLevelList();
        }
    });
    Listen(btnHome->onClick, [this] {
        if (UIManager* manager = UIManager::Instance()) {
            manager->OpenUI(std::string(UIName::UIHome), true);
            manager->DestroyUI(this);
        }
    });
    Listen(btnReturn->onClick, [this] {
        UIManager* manager = UIManager::Instance();
        if (!manager) {
            return;
        }
        const double current = manager->curLevel;
        const auto& order = DataManager::Instance().levelConfigs;
        if (!order.count(current)) {
            // No level below to return to (every position unlocked, or progress past
            // the end of the order): back to the title rather than an empty HUD.
            manager->OpenUI(std::string(UIName::UIHome), true);
            manager->CloseUI(std::string(UIName::UIMain), false);
        } else if (current == Record().UnlockHightestLevel) {
            manager->OpenLevel(current);
        }
        manager->DestroyUI(this);
    });
    Listen(btnBrainpower->onClick, [] { ScreenParts::OpenPopUp(UIName::UIShop); });
}

}  // namespace tw
