// The base screen: open and close animations, input pause, and its trace lines.

#include <gtest/gtest.h>

#include "engine/Graphic.h"
#include "engine/Tween.h"
#include "spine/UIBase.h"
#include "spine_fixture.h"

namespace tw::test {
namespace {

// Builds screens for tests that choose an animation before the screen is shown. The component is
// added to an inactive element, which leaves time to set its type and duration; activating the
// element then starts the opening.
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

// The state expected right after activation, before any frame has run.
struct OpenCase {
    UIOpenUIAniType type;
    Vec3 startPos;
    float startScale;
    float startAlpha;
};

TEST_F(UIBaseTest, EveryOpenAnimationStartsWhereTheTableSaysAndEndsAtRest) {
    // Width and height differ, so a slide that used the wrong one would start at the wrong
    // distance. MoveUpIn starts one full height below, at -2340, and travels up.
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
        // No frame has run yet: activation itself must place the screen at its start, or it would
        // flash at rest first.
        EXPECT_EQ(screenElement->LocalPosition(), c.startPos);
        EXPECT_FLOAT_EQ(screenElement->LocalScale().x, c.startScale);
        EXPECT_FLOAT_EQ(ui->canvasGroup->alpha, c.startAlpha);
        // At 60 frames a second this is 66 frames, enough for the one-second fade as well as the
        // shorter moves.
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
    // After 18 of the 30 frames that make up half a second, the screen must still be clearly on
    // its way. Another 15 frames bring it past the end.
    Seconds(0.3f);
    EXPECT_LT(screenElement->LocalPosition().y, -10);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(screenElement->LocalPosition().y, 0);
}

TEST_F(UIBaseTest, FadeInTakesOneSecondWhateverAniTime) {
    UIBase* ui = MakeScreen();
    ui->uiOpenUIAniType = UIOpenUIAniType::FadeIn;
    // If the fade used this value, it would be finished long before the check at half a second,
    // where alpha must still lie between the two ends.
    ui->AniTime = 0.1f;
    screenElement->SetActive(true);
    Seconds(0.5f);
    EXPECT_GT(ui->canvasGroup->alpha, 0.05f);
    EXPECT_LT(ui->canvasGroup->alpha, 0.95f);
    // Together with the first half second this makes 63 frames, just past one second.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(ui->canvasGroup->alpha, 1);
}

// The position is the one left after closing, since a slide is not undone when the screen goes
// inactive.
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
        // With no close animation the screen must already be inactive when DoCloseUI returns, so
        // no frame is run for that case.
        if (c.seconds > 0) {
            // Checking 0.1 seconds early catches a screen that disappears before its animation is
            // over. For 0.35 this means 15 frames, then 6 more.
            Seconds(c.seconds - 0.1f);
            EXPECT_TRUE(screenElement->ActiveSelf()) << "closed before its animation ended";
            Seconds(0.1f);
        }
        EXPECT_FALSE(screenElement->ActiveSelf());
        EXPECT_EQ(screenElement->LocalPosition(), c.endPos);
        Element::Destroy(screenElement);
    }
}

/// Overrides every hook a screen may have, calls no base, and records the calls.
class EveryHookScreen : public UIBase {
public:
    TW_COMPONENT(EveryHookScreen)
    explicit EveryHookScreen(ScreenOptions options = {}) : UIBase(options) {}
    std::vector<std::string> calls;
    void OnCreateUI() override { calls.push_back("OnCreateUI"); }
    void OnOpenUI() override { calls.push_back("OnOpenUI"); }
    void Wire() override { calls.push_back("Wire"); }
    void Tick(float) override {
        // A run of ticks is stored once, so the expected list does not depend on the number of
        // frames. Reading the last entry needs a non-empty list, which holds because OnCreateUI is
        // recorded before the first tick.
        if (calls.back() != "Tick") {
            calls.push_back("Tick");
        }
    }
    void OnCloseUI() override { calls.push_back("OnCloseUI"); }
    void OnPause() override { calls.push_back("OnPause"); }
    void OnResume() override { calls.push_back("OnResume"); }
};

// One way of adding a screen to an inactive element, with what is expected of it. The flag
// groupElement says whether the screen should end up with a canvas group.
struct LifecycleCase {
    const char* what;
    std::function<UIBase*(Element*)> make;
    bool groupElement;
    std::vector<std::string> hooks;  // of EveryHookScreen; empty for the plain screen
};

TEST_F(UIBaseTest, TheBaseRunsItsOwnStepsWhateverAScreenOverrides) {
    // Creation happens once, while opening and closing repeat with each activation. The list ends
    // with OnCloseUI because destroying a visible screen also closes it.
    const std::vector<std::string> everyHook = {"OnCreateUI", "OnOpenUI", "Wire",
                                                "Tick",       "OnPause",  "OnResume",
                                                "OnCloseUI",  "OnOpenUI", "OnCloseUI"};
    const LifecycleCase cases[] = {
        {"overrides nothing", [](Element* e) { return e->AddComponent<UIBase>(); }, true, {}},
        {"overrides every hook", [](Element* e) { return e->AddComponent<EveryHookScreen>(); },
         true, everyHook},
        {"declares no group element",
         [](Element* e) {
             return e->AddComponent<EveryHookScreen>(ScreenOptions{.groupElement = false});
         },
         false, everyHook},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace belongs to the fixture and would otherwise still hold the lines of the
        // previous case.
        trace.clear();
        Element* e = engine.Root()->CreateChild("UIShop");
        e->SetActive(false);
        UIBase* ui = c.make(e);
        e->SetActive(true);
        // Three frames, enough for Wire and at least one Tick to be recorded before the pause.
        Seconds(0.05f);
        ui->Pause();
        // A screen without a group reports true here only to avoid a null pointer; the value is
        // not checked for such a screen.
        const bool pausedBlocks = ui->canvasGroup ? ui->canvasGroup->blocksRaycasts : true;
        ui->Resume();
        const bool hasGroup = ui->canvasGroup != nullptr;
        const bool resumedBlocks = hasGroup && ui->canvasGroup->blocksRaycasts;
        // Hiding and showing again without a frame between them adds no Wire or Tick, so the hook
        // list goes straight from OnCloseUI to OnOpenUI.
        e->SetActive(false);
        e->SetActive(true);
        Element::Destroy(e);
        // Still allocated until the end of the frame.
        const std::vector<std::string> calls =
            c.hooks.empty() ? std::vector<std::string>{} : static_cast<EveryHookScreen*>(ui)->calls;
        // The element is freed while these frames run, so the pointers to it and its screen must
        // not be used below. The checks rely on values copied beforehand.
        Seconds(0.05f);

        // Destroying a visible screen writes only a destroy line and no hide line. The lines must
        // appear even though the overriding hooks never call the base.
        EXPECT_EQ(trace, (std::vector<std::string>{"open UIShop", "hide UIShop", "open UIShop",
                                                   "destroy UIShop"}));
        EXPECT_EQ(hasGroup, c.groupElement);
        if (c.groupElement) {
            EXPECT_FALSE(pausedBlocks) << "pausing left the screen taking input";
            EXPECT_TRUE(resumedBlocks) << "resuming did not give input back";
        }
        EXPECT_EQ(calls, c.hooks);
    }
}

TEST_F(UIBaseTest, AScreenWithoutGroupElementKeepsTakingInputAndHasNoContentToAnimate) {
    Element* e = engine.Root()->CreateChild("UILevel8");
    auto* ui = e->AddComponent<EveryHookScreen>(ScreenOptions{.groupElement = false});
    // PopOut animates the content, which this screen does not have, so the close request has no
    // effect even after a full second.
    ui->uiCloseUIAniType = UICloseUIAniType::PopOut;
    ui->DoCloseUI();
    Seconds(1);
    EXPECT_TRUE(e->ActiveSelf()) << "PopOut without Content closes nothing";
    ui->Pause();
    // Pausing must not create the group that the screen declined.
    EXPECT_EQ(e->GetComponent<CanvasGroup>(), nullptr);
}

TEST_F(UIBaseTest, AScreenThatDeclaresNoOpenAnimationIsShownAtRest) {
    Element* e = engine.Root()->CreateChild("UILevel4");
    e->SetActive(false);
    auto* ui = e->AddComponent<EveryHookScreen>(ScreenOptions{.openAnimation = false});
    // PopIn would start at scale 0. The option given at construction wins over this setting, so
    // the scale is 1 at once.
    ui->uiOpenUIAniType = UIOpenUIAniType::PopIn;
    e->SetActive(true);
    EXPECT_FLOAT_EQ(e->LocalScale().x, 1);
    // No frame has run, so Wire and Tick are not in the list yet.
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"OnCreateUI", "OnOpenUI"}));
}

TEST_F(UIBaseTest, PauseStopsInputAndResumeGivesItBack) {
    UIBase* ui = MakeScreen();
    screenElement->SetActive(true);
    ui->Pause();
    EXPECT_FALSE(ui->canvasGroup->blocksRaycasts);
    ui->Resume();
    EXPECT_TRUE(ui->canvasGroup->blocksRaycasts);
}

TEST_F(UIBaseTest, CreationKeepsALayoutGroupAndCapturesTheScreenSize) {
    // Set before the component exists, because the size is captured at creation.
    Platform::SetScreen({720, 1280}, 320);
    Element* e = engine.Root()->CreateChild("UIShop");
    // Added first, so the screen has to adopt this group instead of adding another one.
    auto* group = e->AddComponent<CanvasGroup>();
    // The element is active and no frame follows, so the checks below see what creation alone has
    // done.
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
    // No frame runs after Destroy, so the destroy line must be written during the call itself.
    EXPECT_EQ(trace, (std::vector<std::string>{"open UIRate", "hide UIRate", "open UIRate",
                                               "destroy UIRate"}));
}

}  // namespace
}  // namespace tw::test
