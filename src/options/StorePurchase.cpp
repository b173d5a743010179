/*
 * Runs one purchase per buy button and credits the player when it is confirmed. Start locks the
 * button and gives the SDK two callbacks: the credit, which needs no screen, and the unlocking,
 * which is bound to the owner's life. Both credit functions change the record, save it and only
 * then announce the change.
 */
#include "options/StorePurchase.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "options/PricingTable.h"
#include "sdk/OrvenaApp.h"
#include "spine/SdkFlows.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

void Announce() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->ShowTips(Tool::GetLanguageStr(kTopupSuccessText), 1.0f);
    }
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
}

}  // namespace

void CreditBrainPower(double rewards) {
    DataManager& data = DataManager::Instance();
    data.playerData.brainPower = data.playerData.brainPower.Get() + rewards;
    data.SavePlayerData();
    Announce();
}

void CreditVip(double rewards) {
    DataManager& data = DataManager::Instance();
    data.playerData.brainPower = data.playerData.brainPower.Get() + rewards;
    // Set before the save, so brain power and VIP state go to the file in the same write.
    data.playerData.isVip = true;
    data.SavePlayerData();
    OrvenaSDK::OrvenaApp::ClearBanner();
    Announce();
}

bool PurchaseInFlight::Start(const Component& owner, Button* button, const Class_PricingTable& row,
                             void (*credit)(double rewards)) {
    if (pending_) {
        spdlog::info("purchase: {} is still waiting for its answer; the tap starts nothing",
                     row.itemAndID);
        return false;
    }
    // Set before the SDK call, so an answer given during that call clears the flag instead of
    // being overwritten by it.
    pending_ = true;
    if (button) {
        button->SetInteractable(false);
    }
    // Copied out because the answer may come after the row's owner is gone.
    const double rewards = row.Rewards;
    OrvenaSDK::SdkFlows::Purchase(
        row.itemAndID, [credit, rewards] { credit(rewards); },
        owner.Guard([this, button = ComponentRef<Button>(button)] {
            pending_ = false;
            if (Button* b = button.get()) {
                b->SetInteractable(true);
            }
        }));
    return true;
}

}  // namespace tw
