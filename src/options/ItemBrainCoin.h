#pragma once
// One brain-power pack of the store: its amount, its price on the buy button
// and a picture that grows with the pack. The store clones it once per pack;
// the buy button buys the pack it shows (see options/StorePurchase.h).

#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "options/PricingTable.h"
#include "options/StorePurchase.h"
#include "spine/ScreenPart.h"

namespace tw {

class ItemBrainCoin : public Component {
public:
    TW_COMPONENT(ItemBrainCoin)

    Part<Text> txtNum{this, "./txtNum"};
    Part<Button> btnBuy{this, "./btnBuy"};
    Part<Text> txtCost{this, "./btnBuy/txtCost"};
    /// The pack's picture, "Atlas/UIMain:shopPack" + the row's place (1 to 4).
    Part<Image> imgIcon{this, "./imgIcon", kOptional};
    /// The row shown; Id 0 until SetData.
    Class_PricingTable classPricingTable;

    /// Shows row: "X" + its brain power, "$" + its price.
    void SetData(const Class_PricingTable& row);
    /// What the buy button does: one purchase of the row's product at a time.
    void Buy();

    void OnCreate() override;

private:
    PurchaseInFlight purchase_;
};

}  // namespace tw
