/*
 * The pack list is built once, in Wire, from the price table: the template item shows the first
 * pack and clones of it show the others. Balance, VIP state and texts are instead refreshed on
 * opening and again on the player-data and language events, so a purchase or a language change
 * shows while the store is up. Each item handles its own buying; the store itself just opens the
 * VIP offer and leads to other screens.
 */
#include "options/UIShop.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "options/ItemBrainCoin.h"
#include "options/PricingTable.h"
#include "sdk/OrvenaApp.h"
#include "sdk/OrvenaTypes.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

constexpr double kShopTitleText = 265;
constexpr double kBecomeVipText = 266;
constexpr double kNoAdsText = 345;

}  // namespace

// Restarts the list with the template. Wire appends the copies, so this has to run first for the
// template to lead the list.
void UIShop::OnCreateUI() {
    itemBrainCoins.clear();
    itemBrainCoins.push_back(itemBrainCoin.get());
}

void UIShop::OnOpenUI() {
    OnPlayerDataChange();
    SetTexts();
    RefreshVipButton();
    OrvenaSDK::OrvenaApp::CustomEvent(OrvenaSDK::SDKCustomEventName::OpenShopBuyBrainCoin, "1");
}

void UIShop::Wire() {
    ListenWhileActive(OnBus(EventName::OnPlayerDataChange), [this] { OnPlayerDataChange(); });
    // The texts follow a language change while the store is shown.
    ListenWhileActive(OnBus(EventName::OnLanguageChange), [this] { SetTexts(); });
    Listen(btnHome->onClick, [this] {
        if (UIManager* manager = UIManager::Instance()) {
            // Home is the title screen alone: the settings the store may have been
            // opened from would otherwise stay up over the next level.
            if (manager->GetUIActive(std::string(UIName::UISetting))) {
                manager->CloseUI(std::string(UIName::UISetting), false);
            }
            manager->OpenUI(std::string(UIName::UIHome), true);
            // Destroyed last, after the title screen was asked for, and nothing in the handler
            // uses the store afterwards.
            manager->DestroyUI(this);
        }
    });
    Listen(btnReturn->onClick, [this] {
        if (UIManager* manager = UIManager::Instance()) {
            manager->DestroyUI(this);
        }
    });
    // The brain-power counter's button has nothing to add here: the packs are below it.
    Listen(btnVip->onClick, [] {
        if (UIManager* manager = UIManager::Instance()) {
            manager->OpenUI(std::string(UIName::UIVip), true);
        }
    });

    // With four packs, pass 0 fills the template and passes 1 to 3 each add a clone, giving four
    // entries in itemBrainCoins.
    const std::vector<const Class_PricingTable*> packs = PricingTable::StorePacks();
    for (size_t i = 0; i < packs.size(); ++i) {
        ItemBrainCoin* item = itemBrainCoin.get();
        if (i > 0) {
            // The clone is made under the grid from the template, which already shows the first
            // pack; SetData below replaces that with the clone's own row.
            Element* copy = itemBrainCoin->element()->Clone(trsGrid.element());
            item = copy ? copy->GetComponent<ItemBrainCoin>() : nullptr;
            if (!item) {
                spdlog::error("UIShop: the pack item cannot be copied; {} is not listed",
                              packs[i]->itemAndID);
                // A failed copy costs just its own pack; the loop goes on with the next one.
                continue;
            }
            copy->SetLocalPosition({0, 0, 0});
            copy->SetLocalScale({1, 1, 1});
            itemBrainCoins.push_back(item);
        }
        item->SetData(*packs[i]);
    }
}

void UIShop::SetTexts() {
    txtTitle->SetText(Tool::GetLanguageStr(kShopTitleText));
    // This headline is an optional part, so a layout without it is accepted.
    if (txtBecomeVip) {
        txtBecomeVip->SetText(Tool::GetLanguageStr(kBecomeVipText));
    }
    // The VIP product's name ("NO ADS") in the player's language.
    txtVIP->SetText(Tool::GetLanguageStr(kNoAdsText));
}

// Runs on opening and on each player-data event while the store is shown, so a confirmed VIP
// purchase also locks the VIP button at once.
void UIShop::OnPlayerDataChange() {
    txtBrainpower->SetText(PricingTable::Decimal(DataManager::Instance().playerData.brainPower));
    RefreshVipButton();
}

void UIShop::RefreshVipButton() {
    const bool vip = DataManager::Instance().playerData.isVip;
    // A player who is VIP already cannot open the offer from here again.
    btnVip->SetInteractable(!vip);
    if (imgVipOwned) {
        imgVipOwned->SetActive(vip);
    }
}

}  // namespace tw
