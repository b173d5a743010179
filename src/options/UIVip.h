#pragma once
// The VIP offer "UIVip": one purchase of the "NO ADS" product makes the player
// VIP for good (no banner, no interstitials, halved hint and skip prices) and
// adds its brain power. Closed by its close button or a tap beside the panel.

#include "engine/Controls.h"
#include "engine/Text.h"
#include "options/PricingTable.h"
#include "options/StorePurchase.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UIVip : public UIBase {
public:
    TW_COMPONENT(UIVip)

    Part<Text> txtTitle{this, "BG/bgTitle/txtTitle"};
    Part<Button> btnClose{this, "BG/btnClose"};
    Part<Text> txtBecomeVip{this, "BG/txtBecomeVip"};
    Part<Button> btnBuy{this, "BG/btnBuy"};
    Part<Text> txtPrice{this, "BG/btnBuy/txtPrice"};
    /// The dimmed backdrop around the panel: a tap on it closes the offer.
    Part<Button> btnMask{this, "imgMask", kOptional};
    /// Row 51000, taken before the first frame.
    Class_PricingTable classPricingTable;

    /// What the buy button does: one purchase at a time.
    void Buy();

    void OnOpenUI() override;
    void Wire() override;

private:
    void Close();
    PurchaseInFlight purchase_;
};

}  // namespace tw
