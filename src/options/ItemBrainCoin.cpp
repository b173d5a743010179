/*
 * Looks up the pack's texts, picture and buy button once on creation, then SetData fills them from
 * a price row and keeps a copy of that row. A tap runs Buy, which hands the kept row to the
 * purchase guard with CreditBrainPower as the step to run once it is paid.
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
    Element* item = element();
    txtNum = item->FindComponent<Text>("txtNum");
    btnBuy = item->FindComponent<Button>("btnBuy");
    txtCost = item->FindComponent<Text>("btnBuy/txtCost");
    if (Element* icon = item->Find("imgIcon")) {
        imgIcon = icon->GetComponent<Image>();
    }
    // Wired at once: a copy made by the store buys from its very first frame.
    if (btnBuy) {
        Listen(btnBuy->onClick, [this] { Buy(); });
    }
}

void ItemBrainCoin::SetData(const Class_PricingTable& row) {
    classPricingTable = row;
    if (txtNum) {
        txtNum->SetText(PricingTable::RewardText(row));
    }
    if (txtCost) {
        txtCost->SetText(PricingTable::PriceText(row));
    }
    // The place is the distance from the VIP id: 51003 - 51000 = 3 shows "shopPack3". The VIP row
    // itself gives 0 and leaves the picture unchanged.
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
    purchase_.Start(*this, btnBuy, classPricingTable, &CreditBrainPower);
}

}  // namespace tw
