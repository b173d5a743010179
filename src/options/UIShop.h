#pragma once
// The store "UIShop": the player's brain power, the VIP offer's button and the
// four brain-power packs of the price table, cheapest first. Its home button
// goes to the title screen, its return button back to where it was opened;
// both destroy the store, and a purchase still on its way credits the player.

#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "options/ItemBrainCoin.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UIShop : public UIBase {
public:
    TW_COMPONENT(UIShop)

    /// The grid of the VIP card and the packs.
    static constexpr const char* kGrid = "BG/Scroll View/Viewport/trsGrid";

    Part<Button> btnHome{this, "BG/Top/btnHome"};
    Part<Button> btnReturn{this, "BG/Top/btnReturn"};
    Part<Text> txtBrainpower{this, "BG/Top/bgBrainpower/txtBrainpower"};
    Part<Button> btnBrainpower{this, "BG/Top/bgBrainpower/btnBrainpower"};
    Part<Text> txtTitle{this, "BG/Top/txtTitle"};
    Part<Element> trsGrid{this, kGrid};
    Part<Button> btnVip{this, std::string(kGrid) + "/trsVip/btnVip"};
    Part<Text> txtVIP{this, std::string(kGrid) + "/trsVip/btnVip/txtVIP"};
    /// Shown over the VIP button while the player is VIP.
    Part<Element> imgVipOwned{this, std::string(kGrid) + "/trsVip/btnVip/imgVipOwned", kOptional};
    /// The VIP card's headline, "BECOME VIP!" in the current language.
    Part<Text> txtBecomeVip{this, std::string(kGrid) + "/trsVip/txtBecomeVip", kOptional};
    /// The template pack item.
    Part<ItemBrainCoin> itemBrainCoin{this, std::string(kGrid) + "/ItemBrainCoin"};
    /// Every pack item shown, template first.
    std::vector<ItemBrainCoin*> itemBrainCoins;

    /// The brain-power text and the VIP button follow the record.
    void OnPlayerDataChange();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;

private:
    void RefreshVipButton();
    void SetTexts();
};

}  // namespace tw
