#include "screens/UIMain.h"

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "spine/UIManager.h"

namespace tw {

void UIMain::OnCreateUI() {
    Element* level = element()->FindOrLog("BG/Top/txtLevel");
    Element* name = element()->FindOrLog("BG/Top/txtLevelName");
    txtLevel = level ? level->GetComponent<Text>() : nullptr;
    txtLevelName = name ? name->GetComponent<Text>() : nullptr;
}

void UIMain::OnOpenUI() {
    UIManager* manager = UIManager::Instance();
    if (manager && manager->curLevel == 0 && txtLevelName) {
        txtLevelName->SetText(Tool::GetLanguageStr(337));
    }
    OnLanguegeChange();
    OnPlayerDataChange();
}

void UIMain::Wire() {
    // The HUD listens for the rest of the run, also while hidden.
    Listen(OnBus(EventName::OnPlayerDataChange), [this] { OnPlayerDataChange(); });
    Listen(OnBus(EventName::OnLanguageChange), [this] { OnLanguegeChange(); });
    Listen(OnBus(EventName::IsOrganic), [] { DataManager::Instance().FillCredentialsFromAdid(); });
}

void UIMain::OnLanguegeChange() {
    UIManager* manager = UIManager::Instance();
    const auto& order = DataManager::Instance().levelConfigs;
    if (!manager) {
        return;
    }
    auto it = order.find(manager->curLevel);
    if (it == order.end()) {
        return;
    }
    if (txtLevel) {
        txtLevel->SetText(Tool::GetLanguageStr(1) + Tool::PlainNumber(manager->curLevel));
    }
    const Class_AllLevelConfig* row = AllLevelConfig::Find(it->second);
    if (txtLevelName && row) {
        txtLevelName->SetText(Tool::GetLanguageStr(row->TitleId));
    }
}

void UIMain::OnPlayerDataChange() {
    OnLanguegeChange();
    DataManager::Instance().SavePlayerData();
}

}  // namespace tw
