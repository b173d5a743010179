// The store: its listing, its purchases and what a VIP player sees.

#include <gtest/gtest.h>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Text.h"
#include "option_screens_fixture.h"
#include "options/ItemBrainCoin.h"
#include "options/UIShop.h"

namespace tw::test {
namespace {

// Checks what the store lists, what a purchase credits and what a VIP player may still press. A
// purchase has two halves: a click on a buy button puts up a payment sheet, kept in paying->sheets
// in order, and Confirm or Decline answers a sheet by its index. Tests use the gap between them to
// tap again, mix orders or leave the store, then read the balance, the trace and the open screens.
class Store : public OptionScreensTest {
protected:
    Store() { PlainScreen("Prefabs/UI/UIHome", "UIHome"); }
    UIShop* OpenStore() {
        UIShop* shop = Open<UIShop>("UIShop");
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // The child number counts from the start of the grid, where 0 is the VIP button and 1 to 4 are
    // the packs. A missing grid or item gives null, but the shop itself must exist.
    static Element* BuyButton(UIShop* shop, int child) {
        Element* item = shop->trsGrid ? shop->trsGrid->Child(static_cast<size_t>(child)) : nullptr;
        return item ? item->Find("btnBuy") : nullptr;
    }
};

TEST_F(Store, ListsExactlyFourPacksAfterTheVipButtonCheapestFirst) {
    Launch();
    // The second round opens the store again after it was closed and must find four packs once
    // more, not eight, and send a second Opentopup event.
    for (int opening = 0; opening < 2; ++opening) {
        UIShop* shop = OpenStore();
        ASSERT_NE(shop, nullptr);
        Element* grid = shop->trsGrid.element();
        ASSERT_EQ(grid->Children().size(), 5u);
        EXPECT_EQ(grid->Child(0)->Name(), "trsVip");
        ASSERT_EQ(shop->itemBrainCoins.size(), 4u);
        EXPECT_EQ(shop->itemBrainCoins[0], shop->itemBrainCoin.get()) << "the template comes first";
        const char* amounts[] = {"X250", "X500", "X1000", "X2500"};
        const char* prices[] = {"$1.99", "$2.99", "$4.99", "$9.99"};
        for (size_t i = 0; i < 4; ++i) {
            auto* item = grid->Child(i + 1)->GetComponent<ItemBrainCoin>();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->txtNum->GetText(), amounts[i]);
            EXPECT_EQ(item->txtCost->GetText(), prices[i]);
        }
        EXPECT_EQ(shop->txtVIP->GetText(), "NO ADS");
        EXPECT_EQ(shop->txtTitle->GetText(), "SHOP");
        Click(shop->btnReturn->element());
        Frames(1);
        EXPECT_FALSE(ui->GetUIIsOpened("UIShop"));
    }
    EXPECT_EQ(std::count(sdk->events.begin(), sdk->events.end(), "Opentopup 1"), 2);
}

// The VIP product's name on its button is the player's language too, and follows a change.
TEST_F(Store, TheVipButtonSaysNoAdsInThePlayersLanguage) {
    Launch();
    record().curLanguage = Language::ES_TEST;
    UIShop* shop = OpenStore();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->txtVIP->GetText(), "SIN ANUNCIOS");
    record().curLanguage = Language::CN;
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(shop->txtVIP->GetText(), "去广告");
    EXPECT_EQ(shop->txtTitle->GetText(), "商店");
}

TEST_F(Store, BuyingThe500PackWith12Leaves512ShowsTheToastAndIsWrittenAtOnce) {
    Launch();
    record().brainPower = 12;
    UIShop* shop = OpenStore();
    // Child 2 is the 500 pack, sold as gold2: 12 + 500 = 512.
    Click(BuyButton(shop, 2));
    ASSERT_EQ(paying->sheets.size(), 1u);
    EXPECT_EQ(paying->sheets[0].productId, "com.tinkerwit.and.gold2");
    Confirm(0);
    EXPECT_EQ(record().brainPower.Get(), 512);
    EXPECT_TRUE(Traced("toast \"Top-up successful!\" 1"));
    EXPECT_EQ(shop->txtBrainpower->GetText(), "512");
    Quit();
    Launch();
    EXPECT_EQ(record().brainPower.Get(), 512) << "no HUD ever wrote the record";
}

TEST_F(Store, ASecondTapWhileTheSheetIsUpStartsNoSecondOrder) {
    Launch();
    UIShop* shop = OpenStore();
    Element* buy = BuyButton(shop, 1);
    Click(buy);
    // The first tap has switched the button off, so this one starts nothing; the answer, even a
    // refusal, switches it on again.
    Click(buy);
    EXPECT_EQ(paying->sheets.size(), 1u);
    EXPECT_FALSE(buy->GetComponent<Button>()->interactable) << "it looks busy";
    Decline(0);
    EXPECT_TRUE(buy->GetComponent<Button>()->interactable);
    EXPECT_EQ(record().brainPower.Get(), 0);
    Click(buy);
    EXPECT_EQ(paying->sheets.size(), 2u) << "after the answer it buys again";
}

TEST_F(Store, TwoQuickPurchasesOfDifferentPacksEachCreditTheirOwnAmountOnce) {
    Launch();
    UIShop* shop = OpenStore();
    Click(BuyButton(shop, 1));
    Click(BuyButton(shop, 3));
    ASSERT_EQ(paying->sheets.size(), 2u);
    // Answered in reverse order, so each amount has to belong to its own order and not to the last
    // tap: 1000 + 250 = 1250. Crediting the repeat as well would give 1500.
    Confirm(1);
    Confirm(0);
    Confirm(0);  // the SDK repeats itself
    EXPECT_EQ(record().brainPower.Get(), 1250);
}

TEST_F(Store, AConfirmationOfAnotherProductCreditsNothing) {
    Launch();
    UIShop* shop = OpenStore();
    Click(BuyButton(shop, 1));
    // The sheet was for the 250 pack, so a confirmation naming gold4 does not match the order and
    // adds nothing.
    Confirm(0, "com.tinkerwit.and.gold4");
    EXPECT_EQ(record().brainPower.Get(), 0);
    EXPECT_FALSE(Traced("toast \"Top-up successful!\" 1"));
}

TEST_F(Store, AnAnswerAfterTheStoreIsGoneCreditsOnceAndTouchesNoScreen) {
    Launch();
    UIShop* shop = OpenStore();
    Click(BuyButton(shop, 4));
    Click(shop->btnHome->element());
    Frames(1);
    EXPECT_FALSE(ui->GetUIIsOpened("UIShop"));
    EXPECT_TRUE(ui->GetUIIsOpened("UIHome")) << "home opens the title screen";
    // The order has to outlive the screen that started it. The repeated answer must add neither
    // another 2500 nor another toast.
    Confirm(0);
    Confirm(0);
    EXPECT_EQ(record().brainPower.Get(), 2500);
    EXPECT_EQ(CountTraced("toast \"Top-up successful!\" 1"), 1);
}

TEST_F(Store, HomeFromAStoreOpenedOverTheSettingsLeavesTheTitleScreenAlone) {
    Launch();
    ui->OpenUI("UISetting", true);
    Frames(1);
    UIShop* shop = OpenStore();
    ASSERT_NE(shop, nullptr);
    Click(shop->btnHome->element());
    Frames(1);
    EXPECT_TRUE(ui->GetUIActive("UIHome"));
    // Home has to take down the settings beneath as well as the store.
    EXPECT_FALSE(ui->GetUIActive("UISetting"));
    EXPECT_FALSE(ui->GetUIIsOpened("UIShop"));
}

TEST_F(Store, AVipPlayerSeesTheVipButtonDisabledAndThePacksAvailable) {
    Launch();
    record().isVip = true;
    UIShop* shop = OpenStore();
    EXPECT_FALSE(shop->btnVip->interactable);
    EXPECT_TRUE(shop->imgVipOwned->ActiveSelf());
    for (int child = 1; child <= 4; ++child) {
        EXPECT_TRUE(BuyButton(shop, child)->GetComponent<Button>()->interactable);
    }
    // Being VIP disables just the offer, so this click must open nothing, while the packs stay on
    // sale.
    Click(shop->btnVip->element());
    EXPECT_FALSE(ui->GetUIIsOpened("UIVip"));
}

}  // namespace
}  // namespace tw::test
