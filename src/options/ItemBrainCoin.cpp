/*
 * SetData keeps a copy of a price row and shows it in the item's texts and picture; a tap on the
 * buy button then runs Buy, which orders the row stored last.
 */
#include "options/ItemBrainCoin.h"

#include <spdlog/spdlog.h>

#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace tw {

void ItemBrainCoin::OnCreate() {
    // Wired at once: a copy made by the store buys from its very first frame.
    Listen(btnBuy->onClick, [this] { Buy(); });
}

void ItemBrainCoin::SetData(const Class_PricingTable& row) {
    classPricingTable = row;
    txtNum->SetText(PricingTable::RewardText(row));
    txtCost->SetText(PricingTable::PriceText(row));
    // Row 51001 gives place 1 and shopPack1. The VIP row gives 0 and row 51005 would give 5, so
    // both leave the picture as it was.
    const double place = row.Id - PricingTable::kVipId;
    if (imgIcon && place >= 1 && place <= 4) {
        imgIcon->SetSprite({"Atlas/UIMain", "shopPack" + Tool::PlainNumber(place)});
    }
}

void ItemBrainCoin::Buy() {
    if (classPricingTable.itemAndID.empty()) {
        spdlog::error("store: pack {} has no product to buy", element()->Path());
        return;
    }
    purchase_.Start(*this, btnBuy.get(), classPricingTable, &CreditBrainPower);
}

}  // namespace tw
