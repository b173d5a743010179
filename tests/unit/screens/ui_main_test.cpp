// The HUD's rules at their edges: prices and advertisement icons by brain power
// and VIP, hints charged only when they can be shown, rewards that come for a
// position no longer open, the banner, and the record written on every change.

#include <algorithm>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "screens/UILevelTips.h"
#include "screens/UIMain.h"
#include "unit/screens/screens_fixture.h"

namespace tw::test {
namespace {

// Each test stores a record, launches and starts the game, then changes the record or presses
// buttons and reads the HUD back. The held SDK keeps an advertisement open until the test calls
// Reward(), so a test can act between the request and its reward.
class Hud : public ScreensTest {
protected:
    // Looks the screen up on each call. The tests use the result without a null check, so Start()
    // has to come first.
    UIMain* hud() { return Screen<UIMain>(UIName::UIMain); }
    // Reads the element's own active flag, not its parents', so the answer does not depend on
    // whether the HUD itself is showing. A missing control counts as hidden.
    bool Shown(Component* c) const { return c && c->element()->ActiveSelf(); }
    // Setting a field of the record refreshes nothing by itself; the HUD follows this event, so a
    // test that changes the record calls this before it looks.
    void Announce() { EventManager::DispatchEvent(EventName::OnPlayerDataChange); }
};

TEST_F(Hud, PricesAndAdvertisementIconsFollowBrainPowerAndVip) {
    struct Case {
        double brainPower;
        bool vip;
        const char* tipsPrice;
        bool tipsAd;
        const char* skipPrice;
        bool skipAd;
    };
    // A hint costs 50 and a skip 100, halved to 25 and 50 for a VIP. The advertisement icon shows
    // while the balance is below the price, so the rows sit on each edge: at 49 both need an
    // advertisement, at exactly 50 the hint is affordable, and at 100 both are. A negative balance
    // behaves like an empty one.
    const Case cases[] = {
        {49, false, "-50", true, "-100", true},  {50, false, "-50", false, "-100", true},
        {99, false, "-50", false, "-100", true}, {100, false, "-50", false, "-100", false},
        {24, true, "-25", true, "-50", true},    {25, true, "-25", false, "-50", true},
        {50, true, "-25", false, "-50", false},  {-5, false, "-50", true, "-100", true},
    };
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    for (const Case& c : cases) {
        record().brainPower = c.brainPower;
        record().isVip = c.vip;
        Announce();
        const std::string what = std::to_string(c.brainPower) + (c.vip ? " VIP" : "");
        EXPECT_EQ(hud()->txtTipsBrainPower->text, c.tipsPrice) << what;
        EXPECT_EQ(Shown(hud()->imgTipsAd.get()), c.tipsAd) << what;
        // Price and icon exclude each other: a button shows what it costs or that it needs an
        // advertisement, never both.
        EXPECT_EQ(Shown(hud()->txtTipsBrainPower.get()), !c.tipsAd) << what;
        EXPECT_EQ(hud()->txtSkipBrainPower->text, c.skipPrice) << what;
        EXPECT_EQ(Shown(hud()->imgSkipAd.get()), c.skipAd) << what;
        EXPECT_EQ(Shown(hud()->txtSkipBrainPower.get()), !c.skipAd) << what;
    }
}

TEST_F(Hud, AVipPlayerPaysTwentyFiveForAHintAndIsLeftWithNothing) {
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    record().isVip = true;
    // Exactly the VIP price: 25 - 25 leaves 0, so a balance equal to the price must be enough and
    // must not go to the advertisement.
    record().brainPower = 25;
    Announce();
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    Frames(2);
    EXPECT_EQ(record().brainPower.Get(), 0);
    EXPECT_NE(ui->GetUI(std::string(UIName::UILevelTips)), nullptr);
}

TEST_F(Hud, APictureHintIsChargedOnlyOnceItsPicturesAreThere) {
    // Level 50 shows its hint as pictures, which its screen registers; the placeholder
    // that stands in for it registers none.
    Stored(1, {1, 50, 3}, false, 2);
    Launch();
    Start();
    // Twice the price of a hint, so the refusal below can come from the missing pictures alone and
    // not from the balance.
    record().brainPower = 100;
    Announce();
    Frames(1);
    EXPECT_FALSE(hud()->btnTips->IsInteractable()) << "no pictures: the hint looks off";
    // Calls the handler directly, past the disabled button, because the handler must refuse by
    // itself before it charges or asks for an advertisement.
    hud()->OnTipsClick();
    Frames(2);
    EXPECT_EQ(record().brainPower.Get(), 100) << "a hint that cannot be shown is not charged";
    EXPECT_EQ(ui->GetUI(std::string(UIName::UILevelTips)), nullptr);
    EXPECT_EQ(holding->rewardedShown, 0);

    // The level builds its pictures (under its level number: its row has no hint id).
    DataManager::Instance().dicImgTips[50] = {"Atlas/UIMain:brain", "Atlas/UIMain:bulb"};
    // No data change is announced here: the HUD has to notice the new pictures on its own within a
    // frame.
    Frames(1);
    ASSERT_TRUE(hud()->btnTips->IsInteractable());
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    Frames(2);
    EXPECT_EQ(record().brainPower.Get(), 50);
    auto* tips = Screen<UILevelTips>(UIName::UILevelTips);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->imgTipsList.size(), 2u);
    EXPECT_TRUE(tips->trsImgGrid->ActiveSelf());
    EXPECT_FALSE(tips->txtTips->element()->ActiveSelf());

    // The same hint again: the pictures are made anew, not added to.
    tips->element()->SetActive(false);
    Frames(40);
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    Frames(2);
    EXPECT_EQ(tips->imgTipsList.size(), 2u);
    EXPECT_EQ(tips->trsImgGrid->ChildCount(), 3u) << "the template and two pictures";
    EXPECT_EQ(std::count(holding->events.begin(), holding->events.end(), "Tips-level02 M-0"), 1)
        << "reported for the first only";
}

TEST_F(Hud, ALevelThatShowsItsOwnHintIsChargedOnlyWhileItListens) {
    Stored(1, {1, 98, 3}, false, 2);
    Launch();
    Start();
    // Enough for the price, so the button is off for want of a listener and nothing else.
    record().brainPower = 100;
    Announce();
    Frames(1);
    EXPECT_FALSE(hud()->btnTips->IsInteractable()) << "nobody listens for Lv98Tips";

    int ownHints = 0;
    // Takes the part of the level's own screen. One listener on the bus is enough to turn the
    // button on, again without a data change being announced.
    Subscription listening =
        Subscribe(OnBus(EventName::Lv98Tips), hud()->Life(), [&ownHints] { ++ownHints; });
    Frames(1);
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    Frames(2);
    EXPECT_EQ(ownHints, 1);
    // Charged once, 100 - 50, although the hint is shown by the listener and the general hint
    // screen stays closed.
    EXPECT_EQ(record().brainPower.Get(), 50);
    EXPECT_EQ(ui->GetUI(std::string(UIName::UILevelTips)), nullptr);
}

TEST_F(Hud, ARewardForAPositionNoLongerOpenShowsNoHintAndSkipsNothing) {
    Stored(1, {1, 2, 3, 4});
    Launch();
    Start();
    Click(UIName::UIMain, "BG/Bottom/btnTips");  // no brain power: the advertisement
    Frames(1);
    ui->OpenLevel(2);  // the player moved on meanwhile
    holding->Reward();
    Frames(2);
    EXPECT_EQ(ui->GetUI(std::string(UIName::UILevelTips)), nullptr);

    // Lets time pass before the second half, which repeats the case for a skip: asked for at
    // position 2, rewarded when position 3 is open.
    Seconds(1);
    Click(UIName::UIMain, "BG/Bottom/btnSkip");
    Frames(1);
    ui->OpenLevel(3);
    holding->Reward();
    Frames(2);
    EXPECT_EQ(ui->curLevel, 3) << "the skip of position 2 does not skip position 3";
    // Neither the late reward nor the direct OpenLevel calls moved the unlock.
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 1);
    EXPECT_EQ(std::count(holding->events.begin(), holding->events.end(), "Skip-level02 M-0"), 0);
}

// A skip passes over a position whose level has no screen in this build (18, 19 have
// none), as over a gap; before the last playable position it is off.
TEST_F(Hud, ASkipPassesOverALevelWithoutAScreen) {
    // Positions 1 to 4 hold levels 1, 18, 6 and 19. A skip from position 1 passes over 2 and lands
    // on 3, and the unlock goes there with it; after 3 there is just level 19, so the next skip is
    // off.
    Stored(1, {1, 18, 6, 19});
    Launch();
    Start();
    Click(UIName::UIMain, "BG/Bottom/btnSkip");  // no brain power: the advertisement
    holding->Reward();
    Frames(2);
    EXPECT_EQ(ui->curLevel, 3);
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 3);
    auto* skip = ui->GetUI(std::string(UIName::UIMain))
                     ->element()
                     ->FindComponent<Button>("BG/Bottom/btnSkip");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->IsInteractable()) << "nothing to play after position 3";
}

TEST_F(Hud, ADoubleTapOnTheAdvertisedHintAsksForOneAdvertisement) {
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    Frames(4);
    // The first advertisement is still unanswered when the later press is accepted, so what stops
    // this one is the time since the last press, not the pending request.
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    EXPECT_EQ(holding->rewardedShown, 1);
    Seconds(UIMain::kRepeatSeconds);
    Click(UIName::UIMain, "BG/Bottom/btnTips");
    EXPECT_EQ(holding->rewardedShown, 2) << "a deliberate second press later is a new one";
}

TEST_F(Hud, TheBannerIsMadeForANonVipPlayerAndTakenAwayOnceWhenVipIsBought) {
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    EXPECT_EQ(holding->banners, 1);
    record().isVip = true;
    Announce();
    // The second announcement finds the banner already gone; clearing it again would make the
    // count 2.
    Announce();
    EXPECT_EQ(holding->bannerClears, 1);
}

TEST_F(Hud, AVipPlayerGetsNoBanner) {
    Stored(1, {1, 2, 3});
    DataPath::SetDataFolder((root_ / "data").string());
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    DataManager::Instance().playerData.isVip = true;
    // VIP has to be in the file before the launch, since the banner is made during start-up. The
    // record is loaded, changed and saved, and the instance is then dropped so that Launch() reads
    // it from disk.
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    DataManager::ResetInstance();
    Launch();
    Start();
    EXPECT_EQ(holding->banners, 0);
}

TEST_F(Hud, TheRecordIsWrittenOnEveryDataChangeAlsoWhileTheHudIsHidden) {
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    Click(UIName::UIMain, "BG/Top/btnHome");
    Frames(2);
    ASSERT_FALSE(hud()->element()->ActiveSelf());
    // Drops the lines written on the way to the title, so the count below covers this one
    // announcement.
    trace.clear();
    record().brainPower = 75;
    Announce();
    EXPECT_EQ(CountTraced("record-saved"), 1);
    EXPECT_EQ(hud()->txtBrainpower->text, "75");
}

}  // namespace
}  // namespace tw::test
