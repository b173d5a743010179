#include "options/UIGender.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "sdk/OrvenaApp.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

void SetText(Text* text, double id) {
    if (text) {
        text->SetText(Tool::GetLanguageStr(id));
    }
}

}  // namespace

void UIGender::OnCreateUI() {
    Element* root = element();
    txtTitle = root->FindComponent<Text>("txtTitle");
    toggleFemale = root->FindComponent<Toggle>("toggleFemale");
    txtFemale = root->FindComponent<Text>("toggleFemale/txtFemale");
    toggleMale = root->FindComponent<Toggle>("toggleMale");
    txtMale = root->FindComponent<Text>("toggleMale/txtMale");
    btnConfirm = root->FindComponent<Button>("btnConfirm");
    txtConfirm = root->FindComponent<Text>("btnConfirm/txtConfirm");
    UIBase::OnCreateUI();
}

void UIGender::OnOpenUI() {
    SetText(txtTitle, 334);
    SetText(txtConfirm, 322);
    SetText(txtFemale, 336);
    SetText(txtMale, 335);
    if (toggleFemale) {
        toggleFemale->SetIsOnWithoutNotify(false);
    }
    if (toggleMale) {
        toggleMale->SetIsOnWithoutNotify(false);
    }
    if (btnConfirm) {
        btnConfirm->SetInteractable(false);
    }
    UIBase::OnOpenUI();
}

void UIGender::Start() {
    ElementRef self(element());
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            Element* e = self.get();
            if (auto* dialog = e ? e->GetComponent<UIGender>() : nullptr) {
                fn(*dialog, args...);
            }
        };
    };
    if (toggleFemale) {
        toggleFemale->onValueChanged.AddListener(with([](UIGender& d, bool on) {
            if (!on) {
                return;
            }
            if (d.toggleMale) {
                d.toggleMale->SetIsOn(false);
            }
            d.gender = 2;
            if (d.btnConfirm) {
                d.btnConfirm->SetInteractable(true);
            }
        }));
    }
    if (toggleMale) {
        toggleMale->onValueChanged.AddListener(with([](UIGender& d, bool on) {
            if (!on) {
                return;
            }
            if (d.toggleFemale) {
                d.toggleFemale->SetIsOn(false);
            }
            d.gender = 1;
            if (d.btnConfirm) {
                d.btnConfirm->SetInteractable(true);
            }
        }));
    }
    if (btnConfirm) {
        btnConfirm->onClick.AddListener(with([](UIGender& d) { d.Confirm(); }));
    }
}

void UIGender::Confirm() {
    if (gender != 1 && gender != 2) {
        spdlog::warn("UIGender: confirm without a gender chosen is ignored");
        return;
    }
    DataManager& data = DataManager::Instance();
    data.playerData.Gender = gender;
    data.SavePlayerData();
    OrvenaSDK::OrvenaApp::CustomEvent("Gender", gender == 1 ? "M" : "F");
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        spdlog::error("UIGender: no game controller to build the level order");
        return;
    }
    manager->GetLevelConfig([self = ElementRef(element())](bool) {
        // The first answer closes the dialog; a second confirm's answer finds it gone.
        Element* e = self.get();
        UIManager* m = UIManager::Instance();
        if (e && m) {
            if (auto* dialog = e->GetComponent<UIGender>()) {
                m->DestroyUI(dialog);
            }
        }
    });
}

}  // namespace tw
