// Level selection: the page it opens on for any unlock, even a damaged or a past-
// the-end one or one after a gap in the order, and pages cut once per screen.

#include <cmath>
#include <limits>

#include "data/LevelTables.h"
#include "engine/Text.h"
#include "screens/UIStageList.h"
#include "unit/screens/screens_fixture.h"

namespace tw::test {
namespace {

class StageList : public ScreensTest {
protected:
    UIStageList* Open() {
        ui->OpenUI(std::string(UIName::UIStageList), true);
        Frames(1);
        return Screen<UIStageList>(UIName::UIStageList);
    }
    /// The first `count` levels of the built-in male order.
    static std::vector<double> Levels(int count) {
        std::vector<double> levels;
        for (const auto& [position, row] : LevelConfig::list()) {
            if (static_cast<int>(levels.size()) < count) {
                levels.push_back(row.LevelMale);
            }
        }
        return levels;
    }
};

// A tap on a locked position is answered: its lock shakes and settles upright again, and
// nothing opens. A tap on an open one still picks it.
TEST_F(StageList, ATapOnALockedPositionShakesItsLockAndOpensNothing) {
    Stored(1, Levels(10), true, 3);
    Launch();
    Start();
    UIStageList* list = Open();
    ASSERT_NE(list, nullptr);
    Frames(30);  // the opening animation is over
    auto tap = [this](Element* e) {
        const Vec3 at = e->Position();
        const Vec2 screen = engine.input().mapping().WorldToScreen({at.x, at.y});
        engine.input().QueuePointer({PointerAction::Down, 0, screen});
        Frames(1);
        engine.input().QueuePointer({PointerAction::Up, 0, screen});
        Frames(1);
    };
    Element* lock = list->goLocked[4];
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->ActiveInHierarchy()) << "position 5 is locked";
    const double before = ui->curLevel;
    // The card's lower part, beside its lock badge, is as locked as the badge.
    Element* card = list->btnLevels[4]->element();
    Element* label = list->txtLevels[4]->element();
    tap(label);
    Frames(2);
    EXPECT_NE(lock->LocalRotation(), 0) << "the lock did not move";
    Frames(60);
    EXPECT_EQ(lock->LocalRotation(), 0) << "the lock settles upright";
    EXPECT_EQ(ui->curLevel, before);
    EXPECT_TRUE(ui->GetUIActive(std::string(UIName::UIStageList)));
    tap(card);
    tap(card);  // again while it shakes
    Frames(60);
    EXPECT_EQ(lock->LocalRotation(), 0);

    tap(list->btnLevels[1]->element());
    Frames(2);
    EXPECT_EQ(ui->curLevel, 2) << "an open position still opens";
    EXPECT_EQ(list->goLocked[1]->LocalRotation(), 0);
}

TEST_F(StageList, OpensOnThePageOfTheHighestUnlockedPosition) {
    struct Case {
        double unlocked;
        int page;
    };
    const Case cases[] = {
        {1, 0},   {6, 0},      {7, 1},
        {12, 1},  {13, 2},     {61, 10},  // the last page holds 61 alone
        {63, 10}, {1e300, 10},            // past the end of the order: the last page
        {0, 0},   {-3, 0},     {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    Stored(1, Levels(61), true);
    Launch();
    for (const Case& c : cases) {
        record().UnlockHightestLevel = c.unlocked;
        UIStageList* list = Open();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->curIndex, c.page) << c.unlocked;
        EXPECT_EQ(list->classLevelConfigs.size(), 11u);
        ui->CloseUI(std::string(UIName::UIStageList), false);
    }
}

// A position missing from the order and one whose level has no screen (18 has none) are
// both left out of the pages.
TEST_F(StageList, AGapInTheOrderMovesLaterPositionsOntoEarlierPages) {
    for (const bool noScreen : {false, true}) {
        SCOPED_TRACE(noScreen ? "level without a screen" : "position missing");
        Stored(1, Levels(61), true);
        Launch();
        if (noScreen) {
            order()[4] = 18;
        } else {
            order().erase(4);
        }
        // pages: 1-3,5-7 | 8-13 | ...
        struct Case {
            double unlocked;
            int page;
        };
        const Case cases[] = {{3, 0}, {4, 0}, {7, 0}, {8, 1}, {13, 1}, {14, 2}, {61, 9}};
        for (const Case& c : cases) {
            record().UnlockHightestLevel = c.unlocked;
            UIStageList* list = Open();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->curIndex, c.page) << c.unlocked;
            EXPECT_EQ(list->classLevelConfigs[0][3].first, 5) << "position 4 is shown";
            ui->CloseUI(std::string(UIName::UIStageList), false);
        }
        Quit();
    }
}

TEST_F(StageList, ThePagesAreCutOncePerScreen) {
    Stored(1, Levels(61), true);
    Launch();
    UIStageList* list = Open();
    ASSERT_EQ(list->classLevelConfigs.size(), 11u);
    ui->CloseUI(std::string(UIName::UIStageList), false);
    for (int p = 62; p <= 70; ++p) {
        order()[p] = 1;  // a longer order arrives
    }
    EXPECT_EQ(Open()->classLevelConfigs.size(), 11u) << "the same screen keeps its pages";
    ui->DestroyUI(std::string(UIName::UIStageList));
    Frames(1);
    EXPECT_EQ(Open()->classLevelConfigs.size(), 12u) << "a new screen cuts the order again";
}

}  // namespace
}  // namespace tw::test
