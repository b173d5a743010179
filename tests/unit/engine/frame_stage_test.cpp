// Named stages of the frame step: where they run, and that they end with the
// component that owns them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Tween.h"

namespace tw {
namespace {

// Writes its Start and Update calls into a log owned by the test. Both use the pointer unchecked,
// so one made without a log must not be stepped. It writes nothing when destroyed, which lets a
// test declare the log after the engine.
struct Noter : Component {
    TW_COMPONENT(Noter)
    explicit Noter(std::vector<std::string>* log = nullptr) : log(log) {}
    std::vector<std::string>* log;
    void Start() override { log->push_back("start"); }
    void Update(float) override { log->push_back("update"); }
};

TEST(FrameStage, StagesRunAfterStartAndAfterUpdateWhileTheirOwnerLives) {
    Engine engine;
    std::vector<std::string> log;
    Element* e = engine.Root()->CreateChild("e");
    auto* owner = e->AddComponent<Noter>(&log);
    // The late stage is added before the early one on purpose: the order seen below then comes
    // from the FrameStage value and not from the order of registration.
    engine.AddStage(FrameStage::AfterUpdate, "late", owner, [&](float) { log.push_back("late"); });
    engine.AddStage(FrameStage::AfterStart, "early", owner, [&](float) { log.push_back("early"); });
    engine.Step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "update", "late"}));
    EXPECT_EQ(engine.StageNames(FrameStage::AfterStart), std::vector<std::string>{"early"});

    log.clear();
    e->SetActive(false);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(log.empty()) << "a stage of an inactive owner ran";

    // Made active again before it is destroyed, so that the silence below is due to the
    // destruction and not to the element still being inactive.
    e->SetActive(true);
    Element::Destroy(e);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(log.empty()) << "a stage of a destroyed owner ran";
    // The stage is gone from the list, not merely skipped at each step.
    EXPECT_TRUE(engine.StageNames(FrameStage::AfterUpdate).empty());
}

// A held frame is the game in the background: nothing of it moves, the screen in front
// of it (an advertisement's) still runs and takes the input, and everything goes on
// from where it stood once the hold ends.
TEST(FrameStage, AHeldFrameRunsOnlyTheForegroundAndMovesNoGameTime) {
    Engine engine;
    std::vector<std::string> game, front;
    Element* level = engine.Root()->CreateChild("level");
    // Covers the whole 1080 by 1920 area, so the tap at (540, 960) would land on its button if
    // input reached the game.
    level->SetSize({1080, 1920});
    auto* noter = level->AddComponent<Noter>(&game);
    level->AddComponent<Image>();
    int levelClicks = 0;
    level->AddComponent<Button>()->onClick.AddListener([&] { ++levelClicks; });
    engine.AddStage(FrameStage::AfterStart, "pump", noter, [&](float) { game.push_back("pump"); });
    Element* mover = engine.Root()->CreateChild("mover");
    Tweens::LocalMoveX(mover, 100, 1);
    int afterSteps = 0;
    engine.afterStep.push_back([&] { ++afterSteps; });
    // One ordinary step first: it uses up the level's start and sets the tween going, which gives
    // the time and position that the held frames must not change.
    engine.Step(1.0f / 60);
    const double time = engine.Time();
    const float x = mover->LocalPosition().x;

    bool hold = true;
    // The engine asks this function for the state of the hold, and hold is captured by reference,
    // so the test ends the hold just by changing the variable.
    engine.holdGameTime = [&] { return hold; };
    game.clear();
    auto tap = [&engine] {
        engine.input().QueuePointer({PointerAction::Down, 0, {540, 960}});
        engine.input().QueuePointer({PointerAction::Up, 0, {540, 960}});
    };
    tap();
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 60);
    }
    EXPECT_TRUE(engine.GameTimeHeld());
    EXPECT_TRUE(game.empty()) << "the game ran while held";
    EXPECT_EQ(engine.Time(), time);
    // The two clocks part here: game code sees a step of 0, while FrameTime still gives the real
    // length of the frame for whatever runs in front.
    EXPECT_EQ(engine.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(engine.FrameTime(), 1.0f / 60);
    EXPECT_EQ(mover->LocalPosition().x, x) << "a tween moved";
    EXPECT_EQ(levelClicks, 0) << "with no foreground the input is dropped";
    // The callbacks after a step are not held: 1 ordinary step and 30 held ones make 31.
    EXPECT_EQ(afterSteps, 31);

    // The advertisement's own screen in front: it runs and is tapped; the game is not.
    Element* ad = engine.Root()->CreateChild("ad");
    ad->SetSize({1080, 1920});
    ad->AddComponent<Noter>(&front);
    ad->AddComponent<Image>();
    int adClicks = 0;
    ad->AddComponent<Button>()->onClick.AddListener([&] { ++adClicks; });
    ad->RunCreate();
    // From here on the held frames update this element and send it the input. Until now there was
    // no foreground, and the first tap went nowhere.
    engine.foreground = ad;
    tap();
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    // The first of the two steps starts and updates the screen in front, the second only updates
    // it.
    EXPECT_EQ(front, (std::vector<std::string>{"start", "update", "update"}));
    EXPECT_EQ(adClicks, 1);
    EXPECT_EQ(levelClicks, 0);
    EXPECT_TRUE(game.empty());

    hold = false;
    Element::Destroy(ad);
    tap();
    engine.Step(1.0f / 60);
    EXPECT_FALSE(engine.GameTimeHeld());
    // There is no second start: the level goes on as the component that was started before the
    // hold.
    EXPECT_EQ(game, (std::vector<std::string>{"pump", "update"}));
    // Exactly one click, from the tap just queued. The tap dropped during the hold and the one
    // given to the advertisement are not replayed.
    EXPECT_EQ(levelClicks, 1);
    EXPECT_GT(mover->LocalPosition().x, x);
    // Only the last step counts: the 32 held frames add nothing, so game time does not jump when
    // the hold ends.
    EXPECT_NEAR(engine.Time(), time + 1.0 / 60, 1e-6);
}

}  // namespace
}  // namespace tw
