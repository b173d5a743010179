/*
 * A tap on a star stores its number in num and lights the stars up to it; the OK button then acts
 * on num and removes the dialog. OnCreateUI has to collect the lit pictures before GetStars can
 * show anything, since GetStars walks that list.
 */
#include "options/UIRate.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "sdk/OrvenaApp.h"
#include "spine/UIManager.h"

namespace tw {

void UIRate::OnCreateUI() {
    imgStars.clear();
    for (size_t i = 0; i < btnStars.size(); ++i) {
        Element* star = btnStars[i]->element();
        Element* lit = star->ChildCount() > 0 ? star->Child(0) : nullptr;
        auto* image = lit ? lit->GetComponent<Image>() : nullptr;
        if (!image) {
            spdlog::warn("UIRate: star {} lacks its lit-star image", star->Path());
        }
        // A missing picture is stored as null, so that index i here still belongs to button i.
        imgStars.push_back(image);
    }
}

void UIRate::GetStars(int index) {
    for (size_t i = 0; i < imgStars.size(); ++i) {
        if (imgStars[i]) {
            // With index 3, pictures 0, 1 and 2 are lit and the rest go dark; index 0 darkens the
            // whole row.
            imgStars[i]->element()->SetActive(static_cast<int>(i) < index);
        }
    }
    num = index;
}

void UIRate::OnOpenUI() {
    GetStars(0);
    txtTitle->SetText(Tool::GetLanguageStr(3));
    txtTips->SetText(Tool::GetLanguageStr(327));
    txtOk->SetText(Tool::GetLanguageStr(322));
}

void UIRate::Wire() {
    for (size_t i = 0; i < btnStars.size(); ++i) {
        // Each handler captures its own number by value: button 0 gives 1 star, button 4 gives 5.
        const int stars = static_cast<int>(i) + 1;
        Listen(btnStars[i]->onClick, [this, stars] { GetStars(stars); });
    }
    Listen(btnOk->onClick, [this] { Confirm(); });
}

void UIRate::Confirm() {
    PlayerData& record = DataManager::Instance().playerData;
    // Three stars or fewer just close the dialog, and so does a high rating once isAppReviewed is
    // set.
    if (num > 3 && !record.isAppReviewed) {
        spdlog::info("UIRate: {} stars", num);
        record.isAppReviewed = true;
        OrvenaSDK::OrvenaApp::AppReview();
        OrvenaSDK::OrvenaApp::CustomEvent("rate", "1");
        DataManager::Instance().SavePlayerData();
    }
    if (UIManager* manager = UIManager::Instance()) {
        manager->DestroyUI(this);
    } else {
        // Without a manager the dialog removes its own element, so it does not stay on screen.
        Element::Destroy(element());
    }
}

}  // namespace tw
