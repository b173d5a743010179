// The base screen: open and close animations, input pause, and its trace lines.

#include <gtest/gtest.h>

#include "engine/Graphic.h"
#include "engine/Tween.h"
#include "spine/UIBase.h"
#include "spine_fixture.h"

namespace tw::test {
namespace {

class UIBaseTest : public SpineTest {
protected:
    /// A screen element under the scene root, inactive until Show().
    UIBase* MakeScreen(const std::string& name = "UITest") {
        screenElement = engine.Root()->CreateChild(name);
        screenElement->SetActive(false);
        return screenElement->AddComponent<UIBase>();
    }
    Element* screenElement = nullptr;
};

struct OpenCase {
    UIOpenUIAniType type;
    Vec3 startPos;
    float startScale;
    float startAlpha;
};

TEST_F(UIBaseTest, EveryOpenAnimationStartsWhereTheTableSaysAndEndsAtRest) {
    Platform::SetScreen({1080, 2340}, 400);
    const OpenCase cases[] = {
        {UIOpenUIAniType::None, {0, 0, 0}, 1, 1},
        {UIOpenUIAniType::PopIn, {0, 0, 0}, 0, 1},
        {UIOpenUIAniType::FadeIn, {0, 0, 0}, 1, 0},
        {UIOpenUIAniType::MoveUpIn, {0, -2340, 0}, 1, 1},
        {UIOpenUIAniType::MoveDownIn, {0, 2340, 0}, 1, 1},
        {UIOpenUIAniType::MoveLeftIn, {-1080, 0, 0}, 1, 1},
        {UIOpenUIAniType::MoveRightIn, {1080, 0, 0}, 1, 1},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UIBase* ui = MakeScreen();
        ui->uiOpenUIAniType = c.type;
        screenElement->SetActive(true);
        EXPECT_EQ(screenElement->LocalPosition(), c.startPos);
        EXPECT_FLOAT_EQ(screenElement->LocalScale().x, c.startScale);
        EXPECT_FLOAT_EQ(ui->canvasGroup->alpha, c.startAlpha);
        Seconds(1.1f);
        EXPECT_EQ(screenElement->LocalPosition(), Vec3(0, 0, 0));
        EXPECT_FLOAT_EQ(screenElement->LocalScale().x, 1);
        EXPECT_FLOAT_EQ(ui->canvasGroup->alpha, 1);
        Element::Destroy(screenElement);
    }
}

TEST_F(UIBaseTest, MoveAndPopAnimationsTakeAniTime) {
    UIBase* ui = MakeScreen();
    ui->uiOpenUIAniType = UIOpenUIAniType::MoveUpIn;
    ui->AniTime = 0.5f;
    screenElement->SetActive(true);
    Seconds(0.3f);
    EXPECT_LT(screenElement->LocalPosition().y, -10);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(screenElement->LocalPosition().y, 0);
}

TEST_F(UIBaseTest, FadeInTakesOneSecondWhateverAniTime) {
    UIBase* ui = MakeScreen();
    ui->uiOpenUIAniType = UIOpenUIAniType::FadeIn;
    ui->AniTime = 0.1f;
    screenElement->SetActive(true);
    Seconds(0.5f);
    EXPECT_GT(ui->canvasGroup->alpha, 0.05f);
    EXPECT_LT(ui->canvasGroup->alpha, 0.95f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(ui->canvasGroup->alpha, 1);
}

struct CloseCase {
    UICloseUIAniType type;
    float seconds;  // when the screen must be inactive
    Vec3 endPos;
};

TEST_F(UIBaseTest, EveryCloseAnimationDeactivatesTheScreenWhenItEnds) {
    Platform::SetScreen({1080, 1920}, 420);
    const CloseCase cases[] = {
        {UICloseUIAniType::None, 0, {0, 0, 0}},
        {UICloseUIAniType::PopOut, 0.35f, {0, 0, 0}},
        {UICloseUIAniType::FadeOut, 1.05f, {0, 0, 0}},
        {UICloseUIAniType::MoveUpOut, 0.35f, {0, 1920, 0}},
        {UICloseUIAniType::MoveDownOut, 0.35f, {0, -1920, 0}},
        {UICloseUIAniType::MoveLeftOut, 0.35f, {-1080, 0, 0}},
        {UICloseUIAniType::MoveRightOut, 0.35f, {1080, 0, 0}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UIBase* ui = MakeScreen();
        ui->uiCloseUIAniType = c.type;
        screenElement->SetActive(true);
        ui->DoCloseUI();
        if (c.seconds > 0) {
            Seconds(c.seconds - 0.1f);
            EXPECT_TRUE(screenElement->ActiveSelf()) << "closed before its animation ended";
            Seconds(0.1f);
        }
        EXPECT_FALSE(screenElement->ActiveSelf());
        EXPECT_EQ(screenElement->LocalPosition(), c.endPos);
        Element::Destroy(screenElement);
    }
}

/// A screen whose creation step skips the base, as a few level screens do.
class ScreenWithoutBase : public UIBase {
public:
    TW_COMPONENT(ScreenWithoutBase)
    void OnCreate() override {}
};

TEST_F(UIBaseTest, PopOutWithoutContentLeavesTheScreenActive) {
    Element* e = engine.Root()->CreateChild("UILevel8");
    auto* ui = e->AddComponent<ScreenWithoutBase>();
    ui->uiCloseUIAniType = UICloseUIAniType::PopOut;
    ui->DoCloseUI();
    Seconds(1);
    EXPECT_TRUE(e->ActiveSelf());
    // Without a group element pausing changes nothing either.
    ui->OnPause();
    EXPECT_EQ(e->GetComponent<CanvasGroup>(), nullptr);
}

TEST_F(UIBaseTest, PauseStopsInputAndResumeGivesItBack) {
    UIBase* ui = MakeScreen();
    screenElement->SetActive(true);
    ui->OnPause();
    EXPECT_FALSE(ui->canvasGroup->blocksRaycasts);
    ui->OnResume();
    EXPECT_TRUE(ui->canvasGroup->blocksRaycasts);
}

TEST_F(UIBaseTest, CreationKeepsALayoutGroupAndCapturesTheScreenSize) {
    Platform::SetScreen({720, 1280}, 320);
    Element* e = engine.Root()->CreateChild("UIShop");
    auto* group = e->AddComponent<CanvasGroup>();
    auto* ui = e->AddComponent<UIBase>();
    EXPECT_EQ(ui->canvasGroup, group);
    EXPECT_EQ(ui->Content.get(), e);
    EXPECT_EQ(ui->width, 720);
    EXPECT_EQ(ui->height, 1280);
}

TEST_F(UIBaseTest, ShowingHidingAndDestroyingAreTraced) {
    MakeScreen("UIRate");
    screenElement->SetActive(true);
    screenElement->SetActive(false);
    screenElement->SetActive(true);
    Element::Destroy(screenElement);
    EXPECT_EQ(trace, (std::vector<std::string>{"open UIRate", "hide UIRate", "open UIRate",
                                               "destroy UIRate"}));
}

}  // namespace
}  // namespace tw::test
