// The level-passed screen moving on through the level order.

#include <filesystem>

#include "screens/UILevelPass.h"
#include "spine/UIName.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

class LevelPass : public GameTest {
protected:
    LevelPass() {
        ComponentRegistry::Instance().Add<UILevelPass>("UILevelPass");
        std::filesystem::remove(root_ / "assets" / "Prefabs/UI/UILevelPass.json");
        Layouts::ClearCache();
    }
};

TEST_F(LevelPass, AnOrderWithAGapGoesOnToTheNextPositionPresent) {
    Stored(1, {1, 2, 3, 6}, false, 3);
    Launch();
    // An order from the server may skip a position number.
    order() = {{1, 1}, {2, 2}, {3, 3}, {5, 6}};
    ui->OpenLevel(3);
    Frames(1);
    ui->GetImgCorrect({0, -300, 0}, 2);
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 5) << "the unlock skips the missing 4";
    Seconds(2.1f);
    auto* pass = dynamic_cast<UILevelPass*>(ui->GetUI(std::string(UIName::UILevelPass)));
    ASSERT_NE(pass, nullptr);
    trace.clear();
    pass->CloseSelf();
    Frames(1);
    EXPECT_EQ(ui->curLevel, 5);
    EXPECT_TRUE(Traced("level 5 6"));
}

}  // namespace
}  // namespace tw::test
