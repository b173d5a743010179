/*
 * Drives Animator and SequencePlayer frame by frame and checks when steps, events, tweens and end
 * callbacks happen. States come from JSON through SetStates; Play only selects one, and the steps
 * run during the frames that follow. The first frame after Play runs at state time 0, so with 60
 * frames a second, time t is reached on frame 60t + 1. The box element carries the components and
 * lid is its child; events arrive in Hooks, which writes them to a log shared with the fixture.
 * The parameterised cases cover states that SetStates has to refuse.
 */
#include "engine/Animator.h"

#include <json/value.h>

#include "controls_fixture.h"
#include "engine/Image.h"
#include "engine/Layout.h"

namespace tw::test {
namespace {

using Log = std::vector<std::string>;

/// Takes animation events, logging "hook(arg)@frame"; `onHook` runs after.
class Hooks : public Component, public IAnimationEventReceiver {
public:
    TW_COMPONENT(Hooks)
    Hooks(std::shared_ptr<Log> log, const Engine* engine) : log_(std::move(log)), engine_(engine) {}
    bool OnAnimationEvent(const std::string& hook, const std::string& arg) override {
        log_->push_back(hook + "(" + arg + ")@" + std::to_string(engine_->Frame()));
        // Called last, since the callback may start another state or destroy this element; no
        // member is used after it.
        if (onHook)
            onHook(hook);
        return true;
    }
    std::function<void(const std::string&)> onHook;

private:
    // Shared with the fixture, so the entries can still be read once the component is gone.
    std::shared_ptr<Log> log_;
    const Engine* engine_;
};

Json::Value ParseJson(const std::string& text) {
    Json::Value v;
    std::string err;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A parse error marks the test as failed and v is still returned.
    EXPECT_TRUE(Layouts::Parse(text, &v, &err)) << err;
    return v;
}

class Animators : public UiTest {
protected:
    std::shared_ptr<Log> log = std::make_shared<Log>();
    Element* box = nullptr;
    Element* lid = nullptr;
    Animator* animator = nullptr;
    Hooks* hooks = nullptr;
    void SetUp() override {
        box = AddImage(root(), "ImgBox", {0, 0, 0}, {200, 200});
        lid = AddImage(box, "ImgBox1", {0, 0, 0}, {200, 50});
        // Starts inactive so that a step turning it on can be seen.
        lid->SetActive(false);
        hooks = box->AddComponent<Hooks>(log, &engine);
        animator = box->AddComponent<Animator>();
    }
    void States(const std::string& json) {
        std::string err;
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(animator->SetStates(ParseJson(json), &err)) << err;
    }
    std::string Sprite(Element* e) { return e->GetComponent<Image>()->sprite.ToString(); }
};

TEST_F(Animators, StepsRunAtTheirTimes) {
    // The event at 1.0 is listed first on purpose: steps run by time, not by their place in the
    // list. Steps without a path act on the box itself.
    States(R"([{ "name": "Open", "steps": [
        { "t": 1.0, "event": "EndOfGuessing", "arg": "right" },
        { "t": 0, "sprite": "Atlas/Level62:box_open" },
        { "t": 0.5, "active": true, "path": "ImgBox1" },
        { "t": 0.5, "tween": "localMove", "path": "ImgBox1", "to": [0, 80], "duration": 0.5,
          "ease": "Linear" } ] }])");
    Log finished;
    animator->onStateFinished.AddListener([&](const std::string& s) { finished.push_back(s); });
    ASSERT_TRUE(animator->Play("Open"));
    EXPECT_EQ(Sprite(box), "-") << "nothing happens before the animator's update";
    Frames(1);
    EXPECT_EQ(Sprite(box), "Atlas/Level62:box_open");
    EXPECT_FALSE(lid->ActiveSelf());
    Frames(29);
    EXPECT_FALSE(lid->ActiveSelf()) << "0.48 s in";
    Frames(1);
    EXPECT_TRUE(lid->ActiveSelf()) << "0.5 s in";
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(animator->IsPlaying());
    Frames(30);
    // Frame 61 is 60 / 60 = 1 second in. The event, the end of the tween (0.5 + 0.5) and the end
    // of the state coincide there.
    EXPECT_EQ(*log, (Log{"EndOfGuessing(right)@61"}));
    EXPECT_EQ(finished, (Log{"Open"}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->GetCurrentState(), "Open");
    // Further frames must neither send the event nor report the end again.
    Frames(5);
    EXPECT_NEAR(lid->LocalPosition().y, 80, 1e-3);
    EXPECT_EQ(log->size(), 1u);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(Animators, LoopingStateRepeatsAndNeverFinishes) {
    States(R"([{ "name": "Pulse", "loop": true, "length": 0.5,
                 "steps": [ { "t": 0.25, "event": "beat" } ] }])");
    int finished = 0;
    animator->onStateFinished.AddListener([&](const std::string&) { ++finished; });
    animator->Play("Pulse");
    Frames(121);  // two seconds after the first update
    // The last update is at 2.0 seconds, so the beats at 0.25, 0.75, 1.25 and 1.75 have passed.
    EXPECT_EQ(log->size(), 4u);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(Animators, DisablingPausesStepsAndTweens) {
    States(R"([{ "name": "Slide", "steps": [
        { "t": 0, "tween": "localMove", "to": [120, 0], "duration": 1, "ease": "Linear" },
        { "t": 0.8, "event": "late" } ] }])");
    animator->Play("Slide");
    Frames(31);
    float x = box->LocalPosition().x;
    float t = animator->StateTime();
    // Half of the slide is done, about 60 of 120; the loose bound allows for a tween that lags a
    // little.
    EXPECT_GT(x, 40);
    animator->SetEnabled(false);
    // One second is longer than the 0.3 left until the late event, so a clock that kept running
    // would be noticed.
    Frames(60);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, x);
    EXPECT_FLOAT_EQ(animator->StateTime(), t);
    EXPECT_TRUE(log->empty());
    animator->SetEnabled(true);
    // Resumes at 0.5 and gets to about 1.17 seconds, past both the event and the end of the tween.
    Frames(40);
    EXPECT_EQ(log->size(), 1u);
    EXPECT_NEAR(box->LocalPosition().x, 120, 1e-3);
}

TEST_F(Animators, PlayingAnotherStateFromAHookDropsTheRestOfTheOldState) {
    // Both steps of A are due in the same update, and the event comes first, so the switch to B
    // happens while A's sprite step is still waiting.
    States(R"([{ "name": "A", "steps": [ { "t": 0, "event": "next" },
                                           { "t": 0, "sprite": "Atlas/L:a" } ] },
               { "name": "B", "steps": [ { "t": 0, "sprite": "Atlas/L:b" } ] }])");
    hooks->onHook = [this](const std::string&) { animator->Play("B"); };
    animator->Play("A");
    Frames(2);
    EXPECT_EQ(Sprite(box), "Atlas/L:b");
    EXPECT_EQ(animator->GetCurrentState(), "B");
}

TEST_F(Animators, AHookMayDestroyTheElement) {
    States(R"([{ "name": "A", "steps": [ { "t": 0, "event": "bye" },
                                           { "t": 0, "sprite": "Atlas/L:a" } ] }])");
    hooks->onHook = [this](const std::string&) { Element::Destroy(box); };
    animator->Play("A");
    // From here box, animator and hooks point to destroyed objects, so the checks use only the
    // root and the log.
    Frames(2);
    EXPECT_EQ(root()->Find("ImgBox"), nullptr);
    EXPECT_EQ(*log, (Log{"bye()@1"}));
}

TEST_F(Animators, UnknownStateIsRefused) {
    States(R"([{ "name": "Idle" }])");
    EXPECT_FALSE(animator->Play("Run"));
    EXPECT_EQ(animator->GetCurrentState(), "");
    EXPECT_TRUE(animator->HasState("Idle"));
}

struct BadStates {
    const char* json;
    // A piece of the expected message, searched for anywhere in the error text.
    const char* reason;
};

class AnimatorStates : public Animators, public ::testing::WithParamInterface<BadStates> {};

TEST_P(AnimatorStates, InvalidStatesAreRefusedAndTheOldOnesKept) {
    // Valid states go in first; a SetStates that cleared them before it had checked the new ones
    // would lose Idle.
    States(R"([{ "name": "Idle" }])");
    std::string err;
    EXPECT_FALSE(animator->SetStates(ParseJson(GetParam().json), &err));
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
    EXPECT_TRUE(animator->HasState("Idle"));
}

// Each entry has one fault and is otherwise acceptable, so the message shows which check refused
// it. A move needs a pair for 'to', while a scale or fade takes a number. The last entry has no
// path and would switch off the animator's own element.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorStates,
    ::testing::Values(
        BadStates{R"({ "name": "a" })", "must be a list"},
        BadStates{R"([{ "steps": [] }])", "needs a \"name\""},
        BadStates{R"([{ "name": "a" }, { "name": "a" }])", "two states are named 'a'"},
        BadStates{R"([{ "name": "a", "speed": 2 }])", "unknown key 'speed'"},
        BadStates{R"([{ "name": "a", "steps": [{ "t": -1, "event": "x" }] }])", "'t' must"},
        BadStates{R"([{ "name": "a", "steps": [{ "sprite": "x", "event": "y" }] }])",
                  "step 0: a step has both"},
        BadStates{R"([{ "name": "a", "steps": [{ "t": 1 }] }])", "needs one of"},
        BadStates{R"([{ "name": "a", "steps": [{ "tween": "wobble", "to": 1, "duration": 1 }] }])",
                  "'tween' must"},
        BadStates{R"([{ "name": "a", "steps": [{ "tween": "move", "to": 5, "duration": 1 }] }])",
                  "'to' does not suit a move"},
        BadStates{R"([{ "name": "a", "steps": [{ "tween": "fade", "to": 0 }] }])", "'duration'"},
        BadStates{R"([{ "name": "a", "steps": [{ "tween": "scale", "to": 2, "duration": 1,
                                                  "ease": "Wobbly" }] }])",
                  "unknown 'ease'"},
        BadStates{R"([{ "name": "a", "steps": [{ "event": "x", "colour": 1 }] }])",
                  "unknown key 'colour'"},
        BadStates{R"([{ "name": "a", "steps": [{ "active": false }] }])", "own element"}));

TEST_F(Animators, LayoutStatesLoadPlayTheDefaultAndSurviveCloning) {
    std::string err;
    auto doc = ParseJson(R"({ "format": 1, "root": { "name": "Cat", "components": [
        { "type": "Image" },
        { "type": "Animator", "defaultState": "Fire", "states": [
            { "name": "Fire", "steps": [ { "t": 0, "sprite": "Atlas/Level81:cat_fire" } ] } ] } ] } })");
    auto built = Layouts::Build(doc, "Prefabs/Test/Cat.json", &err);
    ASSERT_NE(built, nullptr) << err;
    Element* cat = root()->AddChild(built);
    cat->RunCreate();
    // Cloned before any frame has run, so the copy must bring along its own states and default to
    // show the sprite; nothing here calls Play.
    Element* copy = cat->Clone(root());
    ASSERT_NE(copy, nullptr);
    Frames(2);
    for (Element* e : {cat, copy}) {
        EXPECT_EQ(Sprite(e), "Atlas/Level81:cat_fire") << e->Path();
        EXPECT_EQ(e->GetComponent<Animator>()->GetCurrentState(), "Fire");
    }
}

// --- SequencePlayer ----------------------------------------------------------------

class Sequences : public Animators {
protected:
    SequencePlayer* player = nullptr;
    void SetUp() override {
        // Must come first, as it creates the box that the player is added to.
        Animators::SetUp();
        player = box->AddComponent<SequencePlayer>();
        std::string err;
        ASSERT_TRUE(player->SetSequences(ParseJson(R"([
            { "name": "animation", "steps": [
                { "t": 0, "tween": "scale", "to": 1.5, "duration": 0.5 } ] },
            { "name": "dizzy", "length": 0.25 } ])"),
                                         &err))
            << err;
    }
};

TEST_F(Sequences, PlaysOnceAndReportsItsEnd) {
    int ends = 0;
    ASSERT_TRUE(player->Play("animation", [&] { ++ends; }));
    // The sequence gives no length, so it lasts until its tween ends at 0.5 seconds: frame 30 is
    // at 0.483 and frame 31 at 0.5.
    Frames(30);
    EXPECT_EQ(ends, 0);
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    Frames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(box->LocalScale().x, 1.5, 1e-3);
}

TEST_F(Sequences, ReplacingASequenceDropsItsEndAndEndsMayChain) {
    Log ends;
    player->Play("animation", [&] { ends.push_back("first"); });
    Frames(10);
    // The end of dizzy starts the next sequence from inside its own callback, so the player must
    // accept Play while it is reporting an end. The callback of the interrupted first sequence is
    // dropped.
    player->Play("dizzy", [&] {
        ends.push_back("dizzy");
        player->Play("animation", [&] { ends.push_back("again"); });
    });
    // Enough for 0.25 seconds of dizzy and the 0.5 seconds of the chained sequence.
    Frames(120);
    EXPECT_EQ(ends, (Log{"dizzy", "again"}));
    EXPECT_FALSE(player->Play("missing", [&] { ends.push_back("never"); }));
    Frames(5);
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
}  // namespace tw::test
