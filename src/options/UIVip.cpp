/*
 * Wire copies the VIP row from the price table and shows its price; Buy later orders from that
 * copy, with CreditVip as the step to run on confirmation. The headline is set on opening and
 * again when the language changes while the offer is shown.
 */
#include "options/UIVip.h"

#include <spdlog/spdlog.h>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

constexpr double kBecomeVipText = 266;

}  // namespace

void UIVip::OnOpenUI() {
    txtBecomeVip->SetText(Tool::GetLanguageStr(kBecomeVipText));
}

void UIVip::Wire() {
    // Without a row the default one stays, whose product id is empty, and Buy then stops with an
    // error.
    if (const Class_PricingTable* row = PricingTable::Find(PricingTable::kVipId)) {
        classPricingTable = *row;
    }
    txtPrice->SetText(PricingTable::PriceText(classPricingTable));
    Listen(btnClose->onClick, [this] { Close(); });
    // The backdrop is optional; without it the close button remains.
    if (btnMask) {
        Listen(btnMask->onClick, [this] { Close(); });
    }
    Listen(btnBuy->onClick, [this] { Buy(); });
    ListenWhileActive(OnBus(EventName::OnLanguageChange),
                      [this] { txtBecomeVip->SetText(Tool::GetLanguageStr(kBecomeVipText)); });
}

void UIVip::Buy() {
    if (classPricingTable.itemAndID.empty()) {
        spdlog::error("UIVip: the price table has no VIP product to buy");
        return;
    }
    purchase_.Start(*this, btnBuy.get(), classPricingTable, &CreditVip);
}

void UIVip::Close() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->DestroyUI(std::string(UIName::UIVip));
    }
}

}  // namespace tw
