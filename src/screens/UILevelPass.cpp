#include "screens/UILevelPass.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

void UILevelPass::OnCreateUI() {
    Element* root = element();
    txtTitle = root->FindComponent<Text>("Content/BG/bgTitle/txtTitle");
    txtTips = root->FindComponent<Text>("Content/BG/txtTips");
    btnNext = root->FindComponent<Button>("Content/BG/btnNext");
    txtNext = root->FindComponent<Text>("Content/BG/btnNext/txtNext");
}

void UILevelPass::OnOpenUI() {
    // A whole countdown on every pass: a fraction left from the last pass would cut
    // the first second short.
    cdTime = 5;
    singleSecond = 1;
    UIManager* manager = UIManager::Instance();
    lvId = manager ? manager->curLevel : 0;
    SetNextText();
    if (txtTitle) {
        txtTitle->SetText(Tool::GetLanguageStr(254));
    }
    if (txtTips) {
        const auto& order = DataManager::Instance().levelConfigs;
        auto it = order.find(lvId);
        const Class_AllLevelConfig* row =
            it != order.end() ? AllLevelConfig::Find(it->second) : nullptr;
        if (row) {
            txtTips->SetText(Tool::GetLanguageStr(row->PassId));
        } else {
            spdlog::warn("UILevelPass: position {} has no level row; no closing line",
                         Tool::PlainNumber(lvId));
            txtTips->SetText("");
        }
    }
}

void UILevelPass::Wire() {
    if (btnNext) {
        Listen(btnNext->onClick, [this] { CloseSelf(); });
    }
}

void UILevelPass::Tick(float dt) {
    if (cdTime <= 0) {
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
    if (txtNext) {
        txtNext->SetText(Tool::GetLanguageStr(6) + " (" + Tool::PlainNumber(cdTime) + ")");
    }
}

void UILevelPass::CloseSelf() {
    // Leaving stops the countdown, so a press and the countdown's end in the same
    // frame move on once.
    cdTime = 0;
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        element()->SetActive(false);
        return;
    }
    // The next position present in the order (it may skip a number); none after the last.
    if (const std::optional<double> next = LevelOrder::NextPosition(lvId)) {
        manager->OpenLevel(*next);
    } else {
        manager->OpenUI(std::string(UIName::UIHome), true);
        manager->DestroyLevelUI(lvId);
        manager->CloseUI(std::string(UIName::UIMain), false);
    }
    if (manager->GetUI(Name()) == this) {
        manager->CloseUI(Name(), false);
    } else {
        element()->SetActive(false);
    }
}

}  // namespace tw
