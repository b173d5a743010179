// What the SDK answers a buy button, in any order and number: the store's pack
// and the VIP offer each end their order at the first answer of any kind, credit
// exactly what was bought once, and leave no button disabled, the game losing
// and regaining the focus in between or not.

#include <gtest/gtest.h>

#include "option_screens_fixture.h"
#include "options/UIShop.h"
#include "options/UIVip.h"

namespace tw::test {
namespace {

// One event in the life of an order: the sheet's listener confirms its own product or a different
// one, or reports an error, or the game loses or regains the focus.
enum class Step { Own, Other, Error, FocusLost, FocusBack };

// One row of the table: the events in order and the credit they must leave, with `what` naming the
// row in a failure message.
struct Answers {
    const char* what;
    std::vector<Step> steps;
    /// Purchases credited.
    int credited;
};

// An own-product answer is credited even after an error or another product has ended the order,
// but a repeat of it is not. Seven of the rows credit one purchase each, so a full pass ends at
// 3500 brain power in the store and 700 in the VIP offer.
const Answers kAnswers[] = {
    {"its own product", {Step::Own}, 1},
    {"another product", {Step::Other}, 0},
    {"twice its own product", {Step::Own, Step::Own}, 1},
    {"an error after a success", {Step::Own, Step::Error}, 1},
    {"a success after an error", {Step::Error, Step::Own}, 1},
    {"another product, then its own", {Step::Other, Step::Own}, 1},
    {"another product twice", {Step::Other, Step::Other}, 0},
    {"a cancel", {Step::Error}, 0},
    {"the focus lost and back before its own", {Step::FocusLost, Step::FocusBack, Step::Own}, 1},
    {"the focus lost, another product, the focus back",
     {Step::FocusLost, Step::Other, Step::FocusBack},
     0},
    {"the focus back between a success and its repeat",
     {Step::Own, Step::FocusLost, Step::FocusBack, Step::Own},
     1},
};

class PurchaseAnswers : public OptionScreensTest {
protected:
    PurchaseAnswers() { PlainScreen("Prefabs/UI/UIHome", "UIHome"); }

    /// Plays the steps on the order of sheet `sheet`.
    void Play(const Answers& answers, size_t sheet, const std::string& other) {
        // Each event runs a frame of its own, so no two answers fall into the same frame. Repeats
        // go to the same sheet's listener, as a second answer to one order.
        for (Step step : answers.steps) {
            switch (step) {
                case Step::Own:
                    Confirm(sheet);
                    break;
                case Step::Other:
                    // `other` must not be empty, because Confirm takes an empty product to mean
                    // the sheet's own.
                    Confirm(sheet, other);
                    break;
                case Step::Error:
                    Decline(sheet);
                    break;
                case Step::FocusLost:
                    ui->OnApplicationFocus(false);
                    Frames(1);
                    break;
                case Step::FocusBack:
                    ui->OnApplicationFocus(true);
                    Frames(1);
                    break;
            }
        }
        // Two more frames let late effects show before the caller compares totals.
        Frames(2);
    }
};

TEST_F(PurchaseAnswers, AStorePackIsCreditedOnceAndItsButtonBuysAgain) {
    Launch();
    UIShop* shop = Open<UIShop>("UIShop");
    ASSERT_NE(shop, nullptr);
    Element* item = shop->trsGrid->Child(2);  // 500 brain power
    ASSERT_NE(item, nullptr);
    Button* buy = item->FindComponent<Button>("btnBuy");
    ASSERT_NE(buy, nullptr);
    // The rows share one launch, so this is a running total: a credit that slips in late upsets
    // the next row's comparison.
    double expected = 0;
    for (const Answers& answers : kAnswers) {
        SCOPED_TRACE(answers.what);
        // The count before the tap is the index the new sheet will get.
        const size_t sheet = paying->sheets.size();
        Click(buy->element());
        // Stops here if the tap opened no sheet, as when the row before left the button disabled;
        // Play would otherwise index past the end.
        ASSERT_EQ(paying->sheets.size(), sheet + 1);
        EXPECT_FALSE(buy->interactable) << "busy while the sheet is up";
        // The id has to differ from the pack on sale, or the rows with another product would be
        // credited.
        Play(answers, sheet, "com.tinkerwit.and.gold4");
        expected += 500.0 * answers.credited;
        EXPECT_EQ(record().brainPower.Get(), expected);
        EXPECT_TRUE(buy->interactable) << "the order is over";
        // The toast count is cumulative too: after the third row 1000 / 500 gives 2.
        EXPECT_EQ(CountTraced("toast \"Top-up successful!\" 1"), static_cast<int>(expected / 500));
    }
    EXPECT_EQ(paying->sheets.size(), std::size(kAnswers)) << "each order started at the tap";
}

// Same table against the VIP offer, where a purchase credits 100 brain power and sets the VIP
// flag; the offer can be bought again while the flag is set.
TEST_F(PurchaseAnswers, TheVipOfferIsCreditedOnceAndItsButtonBuysAgain) {
    Launch();
    UIVip* vip = Open<UIVip>("UIVip");
    ASSERT_NE(vip, nullptr);
    Button* buy = vip->btnBuy.get();
    ASSERT_NE(buy, nullptr);
    double expected = 0;
    for (const Answers& answers : kAnswers) {
        SCOPED_TRACE(answers.what);
        const size_t sheet = paying->sheets.size();
        Click(buy->element());
        ASSERT_EQ(paying->sheets.size(), sheet + 1);
        EXPECT_FALSE(buy->interactable);
        Play(answers, sheet, "com.tinkerwit.and.gold1");
        expected += 100.0 * answers.credited;
        EXPECT_EQ(record().brainPower.Get(), expected);
        // The first row already credits a purchase, so the flag is expected from there on and must
        // survive the rows that credit nothing.
        EXPECT_EQ(record().isVip.Get(), expected > 0);
        EXPECT_TRUE(buy->interactable) << "the order is over";
    }
}

}  // namespace
}  // namespace tw::test
