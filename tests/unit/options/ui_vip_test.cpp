// The VIP offer: its price, its purchase and how it closes.

#include <gtest/gtest.h>

#include "engine/Text.h"
#include "option_screens_fixture.h"
#include "options/UIShop.h"
#include "options/UIVip.h"

namespace tw::test {
namespace {

using VipOffer = OptionScreensTest;

// The VIP purchase can be repeated: the flag stays set and each order adds 100, so two confirmed
// orders make 200. Relaunching then shows that both values were saved.
TEST_F(VipOffer, BuyingTwiceAddsOneHundredEachTimeAndMakesThePlayerVipForGood) {
    Launch();
    // Opened first so that it lies beneath the offer; it is not opened again, so its VIP button
    // can change only by following the purchase.
    UIShop* shop = Open<UIShop>("UIShop");
    ASSERT_NE(shop, nullptr);
    UIVip* vip = Open<UIVip>("UIVip");
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->txtPrice->GetText(), "$3.99");
    EXPECT_EQ(vip->txtBecomeVip->GetText(), "BECOME VIP!");
    EXPECT_EQ(vip->txtTitle->GetText(), "VIP");

    Click(vip->btnBuy->element());
    ASSERT_EQ(paying->sheets.size(), 1u);
    EXPECT_EQ(paying->sheets[0].productId, "com.tinkerwit.and.gold0");
    Confirm(0);
    EXPECT_EQ(record().brainPower.Get(), 100);
    EXPECT_TRUE(record().isVip.Get());
    EXPECT_EQ(paying->bannersCleared, 1);
    EXPECT_TRUE(Traced("toast \"Top-up successful!\" 1"));
    EXPECT_FALSE(shop->btnVip->interactable) << "the store beneath follows at once";
    EXPECT_TRUE(ui->GetUIIsOpened("UIVip")) << "the offer stays until the player closes it";

    Click(vip->btnBuy->element());
    // Sheets are numbered in the order they were put up, so the second purchase is answered as 1.
    Confirm(1);
    EXPECT_EQ(record().brainPower.Get(), 200);
    EXPECT_TRUE(record().isVip.Get());
    Quit();
    Launch();
    EXPECT_TRUE(record().isVip.Get()) << "written when bought";
    EXPECT_EQ(record().brainPower.Get(), 200);
}

TEST_F(VipOffer, ACancelledPurchaseChangesNothingAndTheButtonBuysAgain) {
    Launch();
    UIVip* vip = Open<UIVip>("UIVip");
    ASSERT_NE(vip, nullptr);
    Click(vip->btnBuy->element());
    // The second tap comes while the first sheet is unanswered and puts up no other; after the
    // refusal the button must work again.
    Click(vip->btnBuy->element());
    ASSERT_EQ(paying->sheets.size(), 1u);
    Decline(0);
    EXPECT_FALSE(record().isVip.Get());
    EXPECT_EQ(paying->bannersCleared, 0);
    Click(vip->btnBuy->element());
    EXPECT_EQ(paying->sheets.size(), 2u);
}

TEST_F(VipOffer, AConfirmationAfterTheOfferClosedStillMakesThePlayerVip) {
    Launch();
    UIVip* vip = Open<UIVip>("UIVip");
    ASSERT_NE(vip, nullptr);
    Click(vip->btnBuy->element());
    Click(vip->btnClose->element());
    Frames(1);
    EXPECT_FALSE(ui->GetUIIsOpened("UIVip"));
    // The offer is already closed, so the order itself must set the flag and clear the banner
    // without its screen.
    Confirm(0);
    EXPECT_TRUE(record().isVip.Get());
    EXPECT_EQ(paying->bannersCleared, 1);
}

TEST_F(VipOffer, ATapBesideThePanelClosesIt) {
    Launch();
    UIVip* vip = Open<UIVip>("UIVip");
    ASSERT_NE(vip, nullptr);
    Click(vip->element()->Find("imgMask"));
    Frames(1);
    EXPECT_FALSE(ui->GetUIIsOpened("UIVip"));
    // Closing this screen destroys it, where the settings screen is hidden and kept.
    EXPECT_TRUE(Traced("destroy UIVip"));
}

}  // namespace
}  // namespace tw::test
