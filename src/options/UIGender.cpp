/*
 * Two toggles form one exclusive choice, kept in gender, and the confirm button stays off until
 * there is one. Confirming writes the choice to the player record, then asks the manager for the
 * level configuration, whose answer destroys the dialog.
 */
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
    text->SetText(Tool::GetLanguageStr(id));
}

}  // namespace

void UIGender::OnOpenUI() {
    SetText(txtTitle.get(), 334);
    SetText(txtConfirm.get(), 322);
    SetText(txtFemale.get(), 336);
    SetText(txtMale.get(), 335);
    // Cleared without notification, so the handlers from Wire do not take the reset for a choice.
    toggleFemale->SetIsOnWithoutNotify(false);
    toggleMale->SetIsOnWithoutNotify(false);
    btnConfirm->SetInteractable(false);
}

void UIGender::Wire() {
    // Choosing one card clears the other; confirm is usable once a choice is made.
    auto choose = [this](int32_t chosen, Toggle* other) {
        // If this raises the other toggle's change, it arrives with on false and is ignored there,
        // so the two handlers cannot call each other in a loop.
        other->SetIsOn(false);
        gender = chosen;
        btnConfirm->SetInteractable(true);
    };
    Listen(toggleFemale->onValueChanged, [this, choose](bool on) {
        if (on) {
            choose(2, toggleMale.get());
        }
    });
    Listen(toggleMale->onValueChanged, [this, choose](bool on) {
        if (on) {
            choose(1, toggleFemale.get());
        }
    });
    Listen(btnConfirm->onClick, [this] { Confirm(); });
}

void UIGender::Confirm() {
    // Confirm is public and does not rely on the button being disabled: a gender still at 0 is not
    // written to the record.
    if (gender != 1 && gender != 2) {
        spdlog::warn("UIGender: confirm without a gender chosen is ignored");
        return;
    }
    DataManager& data = DataManager::Instance();
    // Stored before GetLevelConfig is called, because the level order depends on it.
    data.playerData.Gender = gender;
    data.SavePlayerData();
    OrvenaSDK::OrvenaApp::CustomEvent("Gender", gender == 1 ? "M" : "F");
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        spdlog::error("UIGender: no game controller to build the level order");
        return;
    }
    // The first answer closes the dialog; a second confirm's answer finds it gone.
    manager->GetLevelConfig(Guard([this](bool) {
        if (UIManager* m = UIManager::Instance()) {
            m->DestroyUI(this);
        }
    }));
}

}  // namespace tw
