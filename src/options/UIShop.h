#pragma once
// The store "UIShop": the player's brain power, the VIP offer's button and the
// four brain-power packs of the price table, cheapest first. Its home button
// goes to the title screen, its return button back to where it was opened;
// both destroy the store, and a purchase still on its way credits the player.

#include <vector>

#include "spine/UIBase.h"

namespace tw {

class Button;
class Element;
class ItemBrainCoin;
class Text;

class UIShop : public UIBase {
public:
    TW_COMPONENT(UIShop)

    Button* btnHome = nullptr;
    Button* btnReturn = nullptr;
    Text* txtBrainpower = nullptr;
    Button* btnBrainpower = nullptr;
    Text* txtTitle = nullptr;
    Element* trsGrid = nullptr;
    Button* btnVip = nullptr;
    Text* txtVIP = nullptr;
    /// Shown over the VIP button while the player is VIP (optional).
    Element* imgVipOwned = nullptr;
    /// The VIP card's headline, "BECOME VIP!" in the current language (optional).
    Text* txtBecomeVip = nullptr;
    /// The template pack item.
    ItemBrainCoin* itemBrainCoin = nullptr;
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
