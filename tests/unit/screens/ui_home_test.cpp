// The title screen's SDK login: the first title screen of a run logs in, the
// user id names the server account, and the server chain starts. Its start
// button: a playable position, or level selection, whatever the record says.

#include <cmath>
#include <limits>

#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "screens/UIHome.h"
#include "screens/UIMain.h"
#include "sdk/OrvenaListeners.h"
#include "spine/UIName.h"
#include "unit/screens/screens_fixture.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

class TitleLogin : public GameTest {
protected:
    TitleLogin() { ComponentRegistry::Instance().Add<UIHome>("UIHome"); }
};

TEST_F(TitleLogin, FirstTitleScreenLogsInAndTheUserIdNamesTheAccount) {
    Stored(1, {1, 2, 3});
    Launch();
    ui->OpenUI(std::string(UIName::UIHome), true);
    Frames(1);
    ASSERT_EQ(sdk->guestLogins, 1) << "the stored preference \"guest\" defaults to a guest login";
    ASSERT_TRUE(sdk->guestLogin);

    sdk->guestLogin->onSuccess(1, "u42");  // as the SDK does, from its own thread's view
    Frames(2);
    EXPECT_EQ(record().UserName.Get(), "u42");
    EXPECT_EQ(record().Password.Get(), "u42");
    EXPECT_TRUE(Traced("http POST /main/user.html")) << "the server chain starts with the login";
    // Written at once: a quit now keeps the account for the next run.
    auto stored = Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->UserName.Get(), "u42");

    // Another title screen in the same run does not log in again, and a second
    // answer changes nothing.
    ui->DestroyUI(std::string(UIName::UIHome));
    ui->OpenUI(std::string(UIName::UIHome), true);
    Frames(1);
    EXPECT_EQ(sdk->guestLogins, 1);
    sdk->guestLogin->onSuccess(1, "other");
    Frames(2);
    EXPECT_EQ(record().UserName.Get(), "u42");
}

TEST_F(TitleLogin, AccountLoginWhenThePreferenceSaysSo) {
    Stored(1, {1, 2, 3});
    Platform::SetPreference("guest", "0");
    Launch();
    ui->OpenUI(std::string(UIName::UIHome), true);
    Frames(1);
    EXPECT_EQ(sdk->guestLogins, 0);
}

class TitleStart : public ScreensTest {
protected:
    /// Stores a record with this unlock (as a damaged or an older file may hold it) and the
    /// 61 positions of an organic player's built-in male order.
    void StoredWith(double unlocked) {
        LevelOrderMap order;
        LevelOrder::AddBuiltIn(order, 1, true);
        std::vector<double> levels;
        for (const auto& [position, level] : order) {
            levels.push_back(level);
        }
        Stored(1, levels, false, unlocked);
    }
};

TEST_F(TitleStart, StartLandsOnAPlayablePositionWhateverTheStoredUnlock) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        double opened;  // 0: level selection and no level
    };
    const Case cases[] = {
        {20, 20},   {3.5, 3}, {kNaN, 1}, {-5, 1}, {kInf, 1}, {61, 0},  // every position unlocked
        {63, 0},  // past the end of a rebuilt, shorter order
        {1e300, 0},
    };
    for (const Case& c : cases) {
        StoredWith(c.stored);
        Launch();
        Start();
        const std::string what = std::to_string(c.stored);
        EXPECT_TRUE(ui->GetUIActive(std::string(UIName::UIMain))) << what;
        EXPECT_EQ(ui->curLevel, c.opened) << what;
        EXPECT_EQ(ui->GetUIActive(std::string(UIName::UIStageList)), c.opened == 0) << what;
        Quit();
    }
}

// Progress on a position there is nothing to play at (its level has no screen: 18 and 19
// have none) is passed over as the unlock would have passed over it; with nothing to play
// after it, every position is unlocked; with nothing to play at all, start opens nothing.
TEST_F(TitleStart, StartPassesOverProgressOnALevelWithoutAScreen) {
    struct Case {
        std::vector<double> levels;
        double stored;
        double opened;    // 0: no level
        double unlocked;  // afterwards
    };
    const Case cases[] = {
        {{1, 6, 18, 5}, 3, 4, 4},
        {{1, 6, 18, 19, 5}, 3, 5, 5},
        {{1, 6, 18}, 3, 0, 3},  // the last playable one is unlocked: level selection
        {{18, 19}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.levels));
        Stored(1, c.levels, false, c.stored);
        Launch();
        ui->OpenUI(std::string(UIName::UIHome), true);
        Frames(1);
        auto* home = Screen<UIHome>(UIName::UIHome);
        ASSERT_NE(home, nullptr);
        home->StartGame();
        Frames(1);
        EXPECT_EQ(ui->curLevel, c.opened);
        EXPECT_EQ(record().UnlockHightestLevel.Get(), c.unlocked);
        if (c.opened == 0) {
            const bool someLevel = c.levels.front() != 18;
            EXPECT_EQ(ui->GetUIActive(std::string(UIName::UIStageList)), someLevel);
            EXPECT_EQ(ui->GetUIActive(std::string(UIName::UIHome)), !someLevel)
                << "with nothing to play the title stays";
        }
        Quit();
    }
}

TEST_F(TitleStart, ARecordWithBrainPowerThatIsNoNumberAndAnUnknownLanguagePlays) {
    StoredWith(2);
    DataPath::SetDataFolder((root_ / "data").string());
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    DataManager::Instance().playerData.brainPower = std::numeric_limits<double>::quiet_NaN();
    DataManager::Instance().playerData.curLanguage = static_cast<Language>(9);
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    DataManager::ResetInstance();
    Launch();
    Start();
    auto* hud = Screen<UIMain>(UIName::UIMain);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->txtBrainpower->text, "0");
    EXPECT_EQ(hud->txtTips->text, "Tips") << "English texts for an unknown language";
    EXPECT_EQ(ui->curLevel, 2);
}

}  // namespace
}  // namespace tw::test
