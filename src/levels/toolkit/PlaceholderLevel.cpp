#include "levels/toolkit/PlaceholderLevel.h"

#include "data/DataManager.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "spine/UIManager.h"

namespace tw {

void PlaceholderLevel::OnCreateUI() {
    Element* title = element()->FindOrLog("txtTitle");
    Element* solve = element()->FindOrLog("btnSolve");
    Element* miss = element()->FindOrLog("btnMiss");
    txtTitle = title ? title->GetComponent<Text>() : nullptr;
    btnSolve = solve ? solve->GetComponent<Button>() : nullptr;
    btnMiss = miss ? miss->GetComponent<Button>() : nullptr;
}

void PlaceholderLevel::OnOpenUI() {
    // The controller has set the position before it builds the screen.
    if (UIManager* manager = UIManager::Instance()) {
        const auto& order = DataManager::Instance().levelConfigs;
        auto it = order.find(manager->curLevel);
        if (it != order.end()) {
            levelNumber = it->second;
        }
    }
    if (txtTitle) {
        const Class_AllLevelConfig* row = AllLevelConfig::Find(levelNumber);
        txtTitle->SetText(row ? Tool::GetLanguageStr(row->TitleId)
                              : "UILevel" + Tool::PlainNumber(levelNumber));
    }
}

void PlaceholderLevel::Wire() {
    if (btnSolve) {
        Listen(btnSolve->onClick, [] {
            if (UIManager* manager = UIManager::Instance()) {
                manager->GetImgCorrect({0, -300, 0}, 2);
            }
        });
    }
    if (btnMiss) {
        Listen(btnMiss->onClick, [] {
            if (UIManager* manager = UIManager::Instance()) {
                manager->GetImgWrong({0, 0, 0});
            }
        });
    }
}

}  // namespace tw
