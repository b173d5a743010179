#pragma once
// The VIP offer "UIVip": one purchase of the "NO ADS" product makes the player
// VIP for good (no banner, no interstitials, halved hint and skip prices) and
// adds its brain power. Closed by its close button or a tap beside the panel.

#include "options/PricingTable.h"
#include "options/StorePurchase.h"
#include "spine/UIBase.h"

namespace tw {

class Button;
class Text;

class UIVip : public UIBase {
public:
    TW_COMPONENT(UIVip)

    Text* txtTitle = nullptr;
    Button* btnClose = nullptr;
    Text* txtBecomeVip = nullptr;
    Button* btnBuy = nullptr;
    Text* txtPrice = nullptr;
    /// The dimmed backdrop around the panel: a tap on it closes the offer (optional).
    Button* btnMask = nullptr;
    /// Row 51000, taken before the first frame.
    Class_PricingTable classPricingTable;

    /// What the buy button does: one purchase at a time.
    void Buy();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;

private:
    void Close();
    PurchaseInFlight purchase_;
};

}  // namespace tw
