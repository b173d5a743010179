// The monkey's checks each catch the fault they are there for: a screen whose
// way on is covered or leads nowhere, brain power or progress that moves by
// other steps than the game's, a locked position that opens, a second success
// in one opening, a record file that does not load, a record lost at a quit.

#include "app/MonkeyChecks.h"

#include <fstream>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

class Checks : public GameTest {
protected:
    Checks() { Stored(1, {1, 6, 5}); }
    /// A frame of the game and of the checks.
    void Frame(MonkeyChecks& checks) {
        Frames(1);
        checks.AfterFrame(false, 0.001, 0.001);
    }
    void Seconds(MonkeyChecks& checks, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame(checks);
    }
    /// A pop-up screen of a known name with a close button, and, when `covered`, a
    /// picture over the button that takes its touches.
    void CloseableScreen(bool covered) {
        Layout("Prefabs/UI/UIVip",
               std::string(R"({ "format": 1, "root": { "name": "UIVip", "size": [1080, 1920],
                 "components": [ { "type": "UIBase" } ], "children": [
                   { "name": "btnClose", "pos": [0, -600], "size": [200, 100],
                     "components": [ { "type": "Image" }, { "type": "Button" } ] })") +
                   (covered ? R"(, { "name": "Cover", "size": [1080, 1920],
                                   "components": [ { "type": "Image" } ] })"
                            : "") +
                   "] } }");
    }
};

TEST_F(Checks, AScreenWhoseWayOnIsCoveredIsADeadEnd) {
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "free");
        CloseableScreen(covered);
        Launch();
        MonkeyChecks checks(engine);
        checks.GameStarting(std::nullopt);
        ui->OpenUI("UIVip", true);
        Seconds(checks, 1);
        const MonkeyScreen* rule = nullptr;
        ASSERT_NE(checks.FrontScreen(&rule), nullptr);
        EXPECT_EQ(rule->name, "UIVip");
        EXPECT_EQ(checks.Usable(checks.FrontScreen(nullptr), "btnClose") != nullptr, !covered);
        Seconds(checks, MonkeyChecks::kStuckSeconds + 1);
        EXPECT_EQ(checks.breached(), covered) << checks.breach();
        if (covered) {
            EXPECT_EQ(checks.breach().rfind("UIVip has had no way on", 0), 0u) << checks.breach();
        }
        Quit();
    }
}

TEST_F(Checks, ACloseButtonThatLeavesNothingIsCaught) {
    // The plain screen's close button does nothing when pressed.
    CloseableScreen(false);
    Launch();
    MonkeyChecks checks(engine);
    checks.GameStarting(std::nullopt);
    ui->OpenUI("UIVip", true);
    Seconds(checks, 1);
    Element* screen = checks.FrontScreen(nullptr);
    checks.Pressed(screen, "btnClose", {0, 500});  // the finger missed: not counted
    Seconds(checks, MonkeyChecks::kLeaveSeconds + 1);
    EXPECT_FALSE(checks.breached()) << checks.breach();
    checks.Pressed(screen, "btnClose", {0, -600});
    Seconds(checks, MonkeyChecks::kLeaveSeconds + 1);
    EXPECT_EQ(checks.breach(), "pressing btnClose on UIVip did not leave it within 8 s");
}

TEST_F(Checks, APressWhileAnAdvertisementHoldsTheGameIsNotAPressOfTheScreen) {
    // The close button does nothing; a press on it counts only when the game took it.
    CloseableScreen(false);
    Launch();
    MonkeyChecks checks(engine);
    checks.GameStarting(std::nullopt);
    ui->OpenUI("UIVip", true);
    Seconds(checks, 1);
    Element* screen = checks.FrontScreen(nullptr);
    bool adShowing = true;
    engine.holdGameTime = [&adShowing] { return adShowing; };
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        checks.AfterFrame(true, 0.001, 0.001);
    }
    checks.Pressed(screen, "btnClose", {0, -600});  // on the advertisement
    Frames(1);
    checks.AfterFrame(true, 0.001, 0.001);
    adShowing = false;
    Seconds(checks, MonkeyChecks::kLeaveSeconds + 1);
    EXPECT_FALSE(checks.breached()) << checks.breach();
    checks.Pressed(screen, "btnClose", {0, -600});  // on the game again
    Seconds(checks, MonkeyChecks::kLeaveSeconds + 1);
    EXPECT_EQ(checks.breach(), "pressing btnClose on UIVip did not leave it within 8 s");
    engine.holdGameTime = nullptr;
}

TEST_F(Checks, BrainPowerAndProgressMoveOnlyByTheGamesSteps) {
    struct Case {
        const char* what;
        double brain;
        double unlocked;
        double entered;
        bool vip;
        bool breach;
    } cases[] = {
        {"a level-passed reward", 175, 1, 0, false, false},
        {"a pack and a free reward", 400, 1, 0, false, false},
        {"a hint", 50, 1, 0, false, false},
        {"a skip to the next position", 0, 2, 2, false, false},
        {"an odd amount", 130, 1, 0, false, true},
        {"a VIP hint price without VIP", 75, 1, 0, false, true},
        {"below zero", -100, 1, 0, false, true},
        {"two positions at once", 100, 3, 0, false, true},
        {"the entered position back", 100, 1, -1, false, true},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record().brainPower = 100;
        record().UnlockHightestLevel = 1;
        record().EnterHightestLevel = 0;
        record().isVip = false;
        MonkeyChecks checks(engine);
        checks.GameStarting(std::nullopt);
        Frame(checks);
        // "a pack and a free reward" arrive one after the other.
        if (std::string(c.what) == "a pack and a free reward") {
            record().brainPower = 350;
            ASSERT_TRUE(DataManager::Instance().SavePlayerData());
            checks.OnTrace("record-saved");
        }
        record().brainPower = c.brain;
        record().UnlockHightestLevel = c.unlocked;
        record().EnterHightestLevel = c.entered;
        Frame(checks);
        EXPECT_EQ(checks.breached(), c.breach) << checks.breach();
    }
}

TEST_F(Checks, ALockedPositionOrASecondSuccessInOneOpeningIsCaught) {
    Launch();
    {
        MonkeyChecks checks(engine);
        checks.GameStarting(std::nullopt);
        Frame(checks);
        checks.OnTrace("level 1 1");
        checks.OnTrace("correct 0 -300 2");
        record().UnlockHightestLevel = 2;
        checks.OnTrace("level 2 6");
        checks.OnTrace("correct 0 -300 2");
        EXPECT_FALSE(checks.breached()) << checks.breach();
        checks.OnTrace("correct 0 -300 2");
        EXPECT_EQ(checks.breach(), "level 6 reported its success 2 times in one opening");
    }
    {
        MonkeyChecks checks(engine);
        checks.GameStarting(std::nullopt);
        Frame(checks);
        checks.OnTrace("level 3 5");
        EXPECT_EQ(checks.breach(), "position 3 opened while the highest unlocked is 2");
    }
}

TEST_F(Checks, ARecordFileThatDoesNotLoadOrALostRecordIsCaught) {
    Launch();
    {
        MonkeyChecks checks(engine);
        checks.GameStarting(std::nullopt);
        Frame(checks);
        std::ofstream(DataPath::PlayerDataFilePath(), std::ios::binary) << "half a record";
        checks.OnTrace("record-saved");
        EXPECT_EQ(checks.breach().rfind("the record file does not load", 0), 0u) << checks.breach();
    }
    {
        // The game held 99 brain power at the quit; the start reads a record with 0.
        PlayerData held = record();
        held.brainPower = 99;
        MonkeyChecks checks(engine);
        checks.GameStarting(held);
        Frame(checks);
        EXPECT_EQ(checks.breach(),
                  "after a relaunch the record is not the one the game held at the quit: "
                  "brainPower 99 → 0;");
    }
}

}  // namespace
}  // namespace tw::test
