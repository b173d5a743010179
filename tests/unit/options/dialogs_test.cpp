// The gender dialog (first launch, level order, relaunch) and the rating dialog.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/LevelTables.h"
#include "engine/Controls.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "options/UIGender.h"
#include "options/UIRate.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

// Drives the gender and rating dialogs from their real layouts by sending pointer clicks straight
// to their toggles and buttons, then reads the result from the dialog's fields, the player record,
// the level order, the SDK events and the trace. Each test launches the game and runs a frame
// before it clicks, because the handlers are not wired until then. Confirming a gender only starts
// the building of the level order, so those tests settle the network before they look at the order
// or expect the dialog to be gone. The rating tests build on the same fixture but start from a
// stored player.
class Dialogs : public GameTest {
protected:
    Dialogs() {
        ComponentRegistry::Instance().Add<UIGender>("UIGender");
        ComponentRegistry::Instance().Add<UIRate>("UIRate");
        // The real dialog layouts instead of the plain stand-in.
        std::filesystem::remove(root_ / "assets/Prefabs/UI/UIGender.json");
        // The cache goes after the file is removed, so that a plain layout read earlier cannot be
        // served again.
        Layouts::ClearCache();
    }
    // The toggle is looked up first, so an element with both components is clicked as a toggle. An
    // element with neither is passed over silently, and a null element is not allowed here.
    static void Click(Element* e) {
        PointerEventData data;
        if (auto* toggle = e->GetComponent<Toggle>()) {
            toggle->OnPointerClick(data);
        } else if (auto* button = e->GetComponent<Button>()) {
            button->OnPointerClick(data);
        }
    }
    // Null means either that no such screen is open or that it is of another type, so callers
    // assert on the result before using it.
    UIGender* Gender() {
        UIBase* screen = ui->GetUI("UIGender");
        return screen ? dynamic_cast<UIGender*>(screen) : nullptr;
    }
};

TEST_F(Dialogs, ConfirmStaysOffUntilAChoiceAndKeepsTheLastChoice) {
    Launch("en-US");
    UIGender* dialog = Gender();
    ASSERT_NE(dialog, nullptr);
    Frames(1);  // handlers are wired before the dialog's first frame
    EXPECT_EQ(dialog->txtTitle->GetText(), "What's your gender?");
    EXPECT_FALSE(dialog->btnConfirm->interactable);
    // The click is delivered although the button is off, so it is the button itself that has to
    // refuse it.
    Click(dialog->btnConfirm->element());
    EXPECT_TRUE(ui->GetUIIsOpened("UIGender")) << "a disabled confirm does nothing";

    Click(dialog->toggleMale->element());
    EXPECT_EQ(dialog->gender, 1);
    EXPECT_TRUE(dialog->btnConfirm->interactable);
    Click(dialog->toggleMale->element());  // turned off again: the choice stays
    EXPECT_FALSE(dialog->toggleMale->isOn);
    EXPECT_EQ(dialog->gender, 1);
    EXPECT_TRUE(dialog->btnConfirm->interactable);

    Click(dialog->toggleFemale->element());
    EXPECT_EQ(dialog->gender, 2);
    Click(dialog->toggleMale->element());
    EXPECT_EQ(dialog->gender, 1);
    EXPECT_FALSE(dialog->toggleFemale->isOn) << "choosing one turns the other off";
}

// One first launch and what confirming must produce: firstSix holds positions 1 to 6 of the level
// order, and last is the level at position entries, the end of the order.
struct GenderCase {
    const char* toggle;
    bool organic;
    size_t entries;
    std::vector<double> firstSix;
    double last;
    const char* event;
};

TEST_F(Dialogs, ConfirmingBuildsTheOrderAndARelaunchKeepsEverything) {
    const GenderCase cases[] = {
        {"toggleMale", false, 70, {1, 2, 6, 7, 5, 97}, 92, "Gender M"},
        {"toggleMale", true, 61, {1, 6, 5, 97, 11, 8}, 92, "Gender M"},
        {"toggleFemale", false, 70, {1, 5, 6, 7, 9, 11}, 92, "Gender F"},
    };
    for (const GenderCase& c : cases) {
        SCOPED_TRACE(std::string(c.toggle) + (c.organic ? " organic" : ""));
        // Without both files the next launch is a first launch again; otherwise the second case
        // would find the first one's order and open no dialog.
        std::filesystem::remove(DataFile("PlayerData.txt"));
        std::filesystem::remove(DataFile("LevelConfig.txt"));
        sdk->events.clear();
        Launch("zh-Hant-TW");
        // Set after the launch but before the confirm, because the order is built from it then:
        // the same male choice gives 70 entries, or 61 when organic.
        record().isOrganic = c.organic;
        Frames(1);
        UIGender* dialog = Gender();
        ASSERT_NE(dialog, nullptr);
        Click(dialog->element()->Find(c.toggle));
        Click(dialog->btnConfirm->element());
        EXPECT_TRUE(ui->GetUIIsOpened("UIGender")) << "open until the order is there";
        SettleNetwork();

        EXPECT_FALSE(ui->GetUIIsOpened("UIGender"));
        EXPECT_TRUE(Traced("destroy UIGender"));
        EXPECT_EQ(sdk->events, std::vector<std::string>{c.event});
        ASSERT_EQ(order().size(), c.entries);
        // Positions are doubles counted from 1, so i = 0 reads position 1. For the organic male
        // case, position 6 must hold level 8.
        for (size_t i = 0; i < c.firstSix.size(); ++i) {
            EXPECT_EQ(order().at(static_cast<double>(i + 1)), c.firstSix[i])
                << "position " << i + 1;
        }
        EXPECT_EQ(order().at(static_cast<double>(c.entries)), c.last);
        EXPECT_TRUE(std::filesystem::exists(DataFile("PlayerData.txt")));
        EXPECT_TRUE(std::filesystem::exists(DataFile("LevelConfig.txt")));

        const auto recordBefore = record().DescribeFields();
        const LevelOrderMap orderBefore = order();
        Quit();
        // The first launch has already traced the opening of the dialog, which would make the
        // check after the relaunch fail.
        trace.clear();
        Launch("ko-KR");
        EXPECT_FALSE(ui->GetUIIsOpened("UIGender"));
        EXPECT_FALSE(Traced("open UIGender"));
        EXPECT_EQ(order(), orderBefore);
        EXPECT_EQ(record().DescribeFields(), recordBefore);
        // The first launch in zh-Hant-TW stored TW, and the relaunch in ko-KR must not replace it.
        EXPECT_EQ(record().curLanguage.Get(), Language::TW);
        Quit();
    }
}

// The network has not settled between the two clicks, so the dialog is still open and both reach
// its handler. The event is sent for each click, while the order must come from a single build.
TEST_F(Dialogs, ConfirmingTwiceQuicklyReportsTwiceButBuildsTheOrderOnce) {
    Launch();
    record().isOrganic = true;
    Frames(1);
    UIGender* dialog = Gender();
    ASSERT_NE(dialog, nullptr);
    Click(dialog->toggleMale->element());
    Click(dialog->btnConfirm->element());
    Click(dialog->btnConfirm->element());
    SettleNetwork();
    EXPECT_EQ(sdk->events, (std::vector<std::string>{"Gender M", "Gender M"}));
    EXPECT_FALSE(ui->GetUIIsOpened("UIGender"));
    EXPECT_EQ(order().size(), 61u) << "an organic order built twice would hold 122 entries";
}

class Rating : public Dialogs {
protected:
    UIRate* Open() {
        UIBase* screen = ui->GetUIComponent("UIRate", true);
        Frames(1);
        return dynamic_cast<UIRate*>(screen);
    }
    // Counts the active star images, so a drop from 5 to 2 shows that the stars above the pressed
    // one go dark again.
    int Lit(UIRate* rate) {
        int n = 0;
        for (Image* star : rate->imgStars) n += star->element()->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(Rating, StarsLightUpToThePressedOne) {
    Stored(1, {1});
    Launch();
    UIRate* rate = Open();
    ASSERT_NE(rate, nullptr);
    ASSERT_EQ(rate->btnStars.size(), 5u);
    EXPECT_EQ(Lit(rate), 0);
    EXPECT_EQ(rate->txtTips->GetText(), "How would you rate the game?");
    Click(rate->btnStars[4]->element());
    EXPECT_EQ(Lit(rate), 5);
    // Index 1 is the second star, and num counts from 1, so it becomes 2.
    Click(rate->btnStars[1]->element());
    EXPECT_EQ(Lit(rate), 2);
    EXPECT_EQ(rate->num, 2);
}

// All three cases share one launch, so their order matters: 3 stars ask for nothing, 4 ask and set
// the reviewed flag, and 5 stay quiet because the flag is already set.
TEST_F(Rating, OnlyFourOrMoreStarsAskForAReviewAndOnlyOnce) {
    struct Case {
        int star;  // 1-based
        bool prompt;
    };
    const Case cases[] = {{3, false}, {4, true}, {5, false}};
    Stored(1, {1});
    Launch();
    int reviews = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        sdk->events.clear();
        trace.clear();
        UIRate* rate = Open();
        ASSERT_NE(rate, nullptr);
        Click(rate->btnStars[static_cast<size_t>(c.star - 1)]->element());
        Click(rate->btnOk->element());
        EXPECT_FALSE(ui->GetUIIsOpened("UIRate"));
        // The SDK's review count is not cleared between cases, so it is compared with a running
        // total of 0, 1, 1.
        reviews += c.prompt ? 1 : 0;
        EXPECT_EQ(sdk->appReviews, reviews);
        EXPECT_EQ(sdk->events,
                  c.prompt ? std::vector<std::string>{"rate 1"} : std::vector<std::string>{});
        EXPECT_EQ(Traced("record-saved"), c.prompt);
        EXPECT_EQ(record().isAppReviewed.Get(), c.star >= 4);
    }
}

}  // namespace
}  // namespace tw::test
