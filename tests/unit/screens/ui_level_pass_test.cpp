// The level-passed screen moving on through the level order; leaving once per
// showing; the interstitial draw; the VIP offer.

#include <algorithm>
#include <filesystem>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "screens/UILevelPass.h"
#include "spine/UIName.h"
#include "unit/screens/screens_fixture.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

// Plays the step from a solved position to the next one through the level-passed screen.
// GetImgCorrect solves the open position, the screen appears after about two seconds, and
// CloseSelf leaves it and opens the next position. The tests read the result from the record, from
// the trace of opened levels and from the events the SDK back end recorded. The trace is cleared
// just before leaving, so that it holds only what leaving causes.
class LevelPass : public GameTest {
protected:
    LevelPass() {
        ComponentRegistry::Instance().Add<UILevelPass>("UILevelPass");
        std::filesystem::remove(root_ / "assets" / "Prefabs/UI/UILevelPass.json");
        Layouts::ClearCache();
    }
};

// An order from the server may skip a position number, or name a level without a screen
// in this build (18 has none): the unlock and the next button pass over either, and with
// nothing to play after it the title opens as after the last position.
TEST_F(LevelPass, NextPassesOverAGapAndALevelWithoutAScreen) {
    struct Case {
        const char* what;
        LevelOrderMap order;
        double next;  // 0: the title
    };
    const Case cases[] = {
        {"a gap", {{1, 1}, {2, 2}, {3, 3}, {5, 6}}, 5},
        {"a level without a screen", {{1, 1}, {2, 2}, {3, 3}, {4, 18}, {5, 6}}, 5},
        {"the last position without a screen", {{1, 1}, {2, 2}, {3, 3}, {4, 18}}, 0},
    };
    PlainScreen("Prefabs/UI/UIHome", "UIHome");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stored(1, {1, 2, 3, 6}, false, 3);
        Launch();
        order() = c.order;
        ui->OpenUI("UIMain", false);
        ui->OpenLevel(3);
        Frames(1);
        ui->GetImgCorrect({0, -300, 0}, 2);
        EXPECT_EQ(record().UnlockHightestLevel.Get(), c.next == 0 ? 3 : c.next)
            << "the unlock passes over position 4";
        Seconds(2.1f);
        auto* pass = dynamic_cast<UILevelPass*>(ui->GetUI(std::string(UIName::UILevelPass)));
        ASSERT_NE(pass, nullptr);
        trace.clear();
        pass->CloseSelf();
        Frames(1);
        if (c.next == 0) {
            EXPECT_TRUE(TracedKind("level").empty());
            EXPECT_TRUE(ui->GetUIActive("UIHome"));
            EXPECT_FALSE(ui->GetUIActive("UIMain"));
            EXPECT_FALSE(ui->GetUIIsOpened("UILevel3"));
        } else {
            EXPECT_EQ(ui->curLevel, c.next);
            EXPECT_TRUE(Traced("level 5 6"));
        }
        Quit();
    }
}

class LevelPassed : public ScreensTest {
protected:
    /// Solves the open position and waits for the level-passed screen.
    UILevelPass* Pass() {
        ui->GetImgCorrect({0, -300, 0}, 2);
        Seconds(2.1f);
        return Screen<UILevelPass>(UIName::UILevelPass);
    }
    /// A record at position 12 of an order of the levels 1 to 20 (a position that always
    /// tries an interstitial).
    void StoredAtTwelve() {
        std::vector<double> levels(20);
        for (size_t i = 0; i < levels.size(); ++i) {
            levels[i] = static_cast<double>(i + 1);
        }
        Stored(1, levels, false, 12);
    }
    int Events(const std::string& event) const {
        return static_cast<int>(std::count(holding->events.begin(), holding->events.end(), event));
    }
};

TEST_F(LevelPassed, LeavingTwiceInOneFrameMovesOnOnce) {
    StoredAtTwelve();
    Launch();
    Start();
    UILevelPass* pass = Pass();
    ASSERT_NE(pass, nullptr);
    pass->toggleLike->SetIsOn(true);
    trace.clear();
    // The next button and the countdown's end in the same frame.
    pass->btnNext->onClick.Invoke();
    pass->CloseSelf();
    Frames(2);
    EXPECT_EQ(TracedKind("level").size(), 1u);
    EXPECT_EQ(Events("Like-level12 M-0"), 1);
    EXPECT_EQ(Events("Interstitial-level12 M-0"), 1);
    EXPECT_EQ(ui->curLevel, 13);
}

TEST_F(LevelPassed, TheLikeAndDislikeTogglesAreNeverBothOn) {
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    UILevelPass* pass = Pass();
    ASSERT_NE(pass, nullptr);
    pass->toggleStepOn->SetIsOn(true);
    pass->toggleLike->SetIsOn(true);
    EXPECT_FALSE(pass->toggleStepOn->isOn);
    pass->toggleStepOn->SetIsOn(true);
    EXPECT_FALSE(pass->toggleLike->isOn);
    // Switching one toggle off must not switch the other on, as a strict either-or pair would do.
    pass->toggleStepOn->SetIsOn(false);
    EXPECT_FALSE(pass->toggleLike->isOn) << "both may be off";
    pass->CloseSelf();
    EXPECT_EQ(Events("Like-level01 M-0") + Events("Dislike-level01 M-0"), 0);
}

/// Whether each of `passes` passes of position 5 showed an interstitial, from `seed`.
std::vector<bool> DrawPasses(UIManager* ui, Engine& engine, std::shared_ptr<HoldingSdk>& sdk,
                             uint64_t seed, int passes) {
    // Seeded once before the loop, so that the passes take successive draws from one sequence.
    engine.random().Seed(seed);
    std::vector<bool> shown;
    for (int i = 0; i < passes; ++i) {
        // Closing the screen moves on to another position, so position 5 is opened again for each
        // pass.
        ui->OpenLevel(5);
        ui->OpenUI(std::string(UIName::UILevelPass), true);
        auto* pass = dynamic_cast<UILevelPass*>(ui->GetUI(std::string(UIName::UILevelPass)));
        // Events pile up over the passes. Searching from this index keeps an interstitial of an
        // earlier pass from counting for this one.
        const size_t before = sdk->events.size();
        pass->CloseSelf();
        shown.push_back(std::find(sdk->events.begin() + static_cast<std::ptrdiff_t>(before),
                                  sdk->events.end(),
                                  "Interstitial-level05 M-0") != sdk->events.end());
    }
    return shown;
}

TEST_F(LevelPassed, TheInterstitialDrawForPositionsThreeToNineFollowsTheGamesRandomSource) {
    Stored(1, {1, 2, 3, 4, 5, 6}, false, 6);
    Launch();
    Start();
    const std::vector<bool> first = DrawPasses(ui, engine, holding, 7, 200);
    const std::vector<bool> again = DrawPasses(ui, engine, holding, 7, 200);
    EXPECT_EQ(first, again) << "the same seed draws the same";
    const auto shown = std::count(first.begin(), first.end(), true);
    // With 200 even draws the mean is 100 and the standard deviation about 7, so the bounds lie
    // some four deviations away. The fixed seed makes the count repeatable.
    EXPECT_GT(shown, 70);  // one in two, on average
    EXPECT_LT(shown, 130);
}

TEST_F(LevelPassed, TheVipOfferIsMadeOnlyToAPlayerWhoIsNotVip) {
    PlainScreen("Prefabs/UI/UIVip", "UIVip");
    Stored(1, {1, 2, 3});
    Launch();
    Start();
    UILevelPass* pass = Pass();
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->btnNoAds->element()->ActiveSelf());
    pass->btnNoAds->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(ui->GetUIActive(std::string(UIName::UIVip)));
    // The offer bought (as the VIP screen reports it) while the screen is up.
    record().isVip = true;
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    // Checked without a frame in between: the handler hides the button during the dispatch.
    EXPECT_FALSE(pass->btnNoAds->element()->ActiveSelf());
}

// The countdown waits while the player is busy on a screen over this one, and goes on
// where it stood when that screen closes; nothing opens over the screens that sell.
TEST_F(LevelPassed, TheCountdownWaitsWhileAnotherScreenIsOverIt) {
    for (const char* over : {"UIVip", "UIRate", "UIShop"}) {
        SCOPED_TRACE(over);
        PlainScreen(std::string("Prefabs/UI/") + over, over);
        StoredAtTwelve();
        Launch();
        Start();
        ASSERT_EQ(ui->curLevel, 12);
        UILevelPass* pass = Pass();
        ASSERT_NE(pass, nullptr);
        const int before = Events("Interstitial-level12 M-0");
        ui->OpenUI(over, true);
        Seconds(20);
        EXPECT_EQ(ui->curLevel, 12) << "the countdown ran out under " << over;
        EXPECT_EQ(pass->cdTime, 5);
        EXPECT_EQ(Events("Interstitial-level12 M-0"), before);
        ui->CloseUI(over, false);
        Seconds(4.2f);
        EXPECT_EQ(pass->cdTime, 1) << "it goes on where it stood";
        EXPECT_EQ(ui->curLevel, 12);
        Seconds(1);
        EXPECT_EQ(ui->curLevel, 13);
        EXPECT_EQ(Events("Interstitial-level12 M-0"), before + 1);
        Quit();
    }
}

TEST_F(LevelPassed, NoInterstitialOpensOverTheVipOfferOrTheStore) {
    for (const char* over : {"UIVip", "UIShop"}) {
        SCOPED_TRACE(over);
        PlainScreen(std::string("Prefabs/UI/") + over, over);
        Stored(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, false, 12);
        Launch();
        Start();
        UILevelPass* pass = Pass();
        ASSERT_NE(pass, nullptr);
        const int before = Events("Interstitial-level12 M-0");
        ui->OpenUI(over, true);
        pass->CloseSelf();  // however the screen is left
        Frames(1);
        EXPECT_EQ(ui->curLevel, 13);
        EXPECT_EQ(Events("Interstitial-level12 M-0"), before);
        Quit();
    }
}

}  // namespace
}  // namespace tw::test
