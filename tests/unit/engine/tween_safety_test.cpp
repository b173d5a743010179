// Callbacks that change the world while the tween service steps, and tweens
// that outlive their elements. Run these under the address sanitizer too.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Tween.h"

namespace tw {
namespace {

// Runs the tween service in fixed steps of a sixtieth of a second, so a duration turns into a
// frame count: 0.5 seconds end on frame 30 and 1 second on frame 60. Each test builds its own
// Engine, starts tweens whose callbacks write to locals captured by reference, and steps with
// Frames. Those locals and the service's active count then show which callbacks ran. Several
// results depend on tweens stepping in the order they were created, so swapping two creation lines
// can change what a test proves.
constexpr float kFrame = 1.0f / 60.0f;

struct Picture : Graphic {
    TW_COMPONENT(Picture)
};

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
}

TEST(TweenSafety, ACompletionThatDestroysItsElementEndsItsOtherTweensQuietly) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Element* child = e->CreateChild("child");
    auto* pic = child->AddComponent<Picture>();
    int others = 0;
    Tweens::LocalMoveX(e, 10, 0.5f).OnComplete([e] { Element::Destroy(e); });
    Tweens::LocalMoveY(e, 10, 1).OnComplete([&] { ++others; });
    Tweens::Fade(pic, 0, 1).OnUpdate([&] { ++others; }).OnComplete([&] { ++others; });
    // One frame short of the 0.5 second move's end, so the next step is the one that destroys the
    // element.
    Frames(engine, 29);
    // The fade's OnUpdate has been counting up to here; from zero, a later count can come only
    // from the destroying frame or after it.
    others = 0;
    Frames(engine, 1);  // the first tween completes and destroys the element
    Frames(engine, 60);
    EXPECT_EQ(engine.Root()->ChildCount(), 0u);
    EXPECT_EQ(others, 0);  // the later tweens of that frame already find it destroyed
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST(TweenSafety, ATweenWhoseElementIsDestroyedMidwayNeverTouchesItAgain) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    auto* pic = e->AddComponent<Picture>();
    auto* group = e->AddComponent<CanvasGroup>();
    int calls = 0;
    auto count = [&] { ++calls; };
    Tweens::LocalMove(e, {100, 100, 0}, 1).OnUpdate(count).OnComplete(count);
    Tweens::Fade(pic, 0, 1).OnComplete(count);
    Tweens::Fade(group, 0, 1).OnComplete(count);
    Tweens::Color(pic, Color::Black(), 1).OnComplete(count);
    // The setter takes the value, so it cannot share the count lambda, but it adds to the same
    // counter.
    Tweens::Value(e, 0, 1, 1, [&](float) { ++calls; });
    DoDelay(e, 1, count);
    Frames(engine, 30);
    Element::Destroy(e);  // freed at the end of the next frame step
    calls = 0;
    // 30 + 90 frames run well past the 1 second durations, so a tween that had survived would have
    // completed and been counted.
    Frames(engine, 90);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST(TweenSafety, DestroyingAParentEndsTheTweensOfItsChildren) {
    Engine engine;
    Element* parent = engine.Root()->CreateChild("parent");
    Element* child = parent->CreateChild("child");
    int done = 0;
    Tweens::Scale(child, 3.0f, 1).OnComplete([&] { ++done; });
    Frames(engine, 10);
    Element::Destroy(parent);
    EXPECT_FALSE(Tweens::IsTweening(child));  // destroyed, not yet freed
    Frames(engine, 60);
    EXPECT_EQ(done, 0);
}

TEST(TweenSafety, ACompletionMayKillOtherTweensWhichThenNeverComplete) {
    Engine engine;
    Element* a = engine.Root()->CreateChild("a");
    Element* b = engine.Root()->CreateChild("b");
    std::vector<char> order;
    // b's tweens were created after a's, so they come later in the same step.
    Tweens::LocalMoveX(a, 10, 1).OnComplete([&] {
        order.push_back('a');
        // The move and the delay both belong to b, hence 2. Without a true argument the kill does
        // not complete them, so neither 'b' nor 'd' is pushed.
        EXPECT_EQ(Tweens::Kill(b), 2);
    });
    Tweens::LocalMoveX(b, 10, 1).OnComplete([&] { order.push_back('b'); });
    DoDelay(b, 1, [&] { order.push_back('d'); });
    Frames(engine, 90);
    EXPECT_EQ(order, std::vector<char>{'a'});
    // b was stepped in 59 frames; in the 60th, a's completion killed its move first, so it stays
    // just short of 10.
    EXPECT_NEAR(b->LocalPosition().x, 10 * Evaluate(kDefaultEase, 59.0f / 60), 1e-3f);
}

TEST(TweenSafety, KillingItselfOrItsTargetFromItsOwnCompletionCallsBackOnce) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int done = 0;
    // Declared ahead of the tween because the completion captures it by reference and reads it
    // after the assignment has been made.
    Tween self;
    self = Tweens::LocalMoveX(e, 10, 0.5f).OnComplete([&] {
        ++done;
        self.Kill(true);
        // Completes the other move 1.5 seconds early: y jumps to 20 and its callback adds 100 to
        // the 1 already counted.
        Tweens::Kill(e, true);
    });
    Tweens::LocalMoveY(e, 20, 2).OnComplete([&] { done += 100; });
    Frames(engine, 30);
    EXPECT_EQ(done, 101);  // its own completion once, the other completed by the kill
    EXPECT_EQ(e->LocalPosition(), (Vec3{10, 20, 0}));
    // 150 frames in all, past the 120 that the 2 second move would have needed, so a second
    // completion would show.
    Frames(engine, 120);
    EXPECT_EQ(done, 101);
}

TEST(TweenSafety, ATweenCreatedInACallbackTakesItsFirstStepNextFrame) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tween second;
    Tweens::LocalMoveX(e, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::LocalMoveX(e, 70, 1).SetEase(Ease::Linear);
    });
    Frames(engine, 30);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(e->LocalPosition().x, 10);  // not stepped in the frame that created it
    Frames(engine, 1);
    // From 10 to 70 in 60 linear frames is one unit a frame, so the first step gives 11.
    EXPECT_NEAR(e->LocalPosition().x, 11, 1e-3f);
}

TEST(TweenSafety, ACallbackMayPauseAndCreateTweensOfItsOwnTarget) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Element* other = engine.Root()->CreateChild("other");
    Tween moving = Tweens::LocalMoveY(other, 100, 1).SetEase(Ease::Linear);
    int chained = 0;
    DoDelay(e, 0.5f, [&] {
        Tweens::Pause(other);
        // A chain of delays on the same element, each made by the last.
        DoDelay(e, 0.25f, [&] {
            ++chained;
            DoDelay(e, 0.25f, [&] { ++chained; });
        });
    });
    Frames(engine, 120);
    EXPECT_EQ(chained, 2);
    // other's move was created before the delay, so it had taken its 30th step when the pause
    // came: 100 * 30 / 60 = 50.
    EXPECT_NEAR(other->LocalPosition().y, 50, 1e-3f);
    EXPECT_FALSE(moving.IsPlaying());
}

TEST(TweenSafety, AValueSetterThatDestroysItsOwnerEndsTheTween) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int steps = 0;
    bool completed = false;
    Tweens::Value(e, 0, 1, 1, [&](float v) {
        ++steps;
        if (v > 0.2f)
            Element::Destroy(e);
    }).OnComplete([&] { completed = true; });
    Frames(engine, 120);
    EXPECT_FALSE(completed);
    // A full run would take about 60 steps; the bound of 30 leaves room for the default ease to
    // reach 0.2.
    EXPECT_LT(steps, 30);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST(TweenSafety, KillAllFromACallbackStopsTheRestOfTheStep) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int later = 0;
    DoDelay(e, 0.5f, [] { Tweens::KillAll(); });
    // Due in the same frame as the delay but created after it, so KillAll reaches it before its
    // completion.
    Tween moved = Tweens::LocalMoveX(e, 10, 0.5f).OnComplete([&] { ++later; });
    Frames(engine, 60);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(moved.IsActive());
}

TEST(TweenSafety, TweensOnADetachedElementDieWhenItsLastOwnerLetsGo) {
    Engine engine;
    std::shared_ptr<Element> loose = Element::Create("loose");
    int done = 0;
    Tweens::LocalMoveX(loose.get(), 10, 1).OnComplete([&] { ++done; });
    Frames(engine, 10);
    EXPECT_NEAR(loose->LocalPosition().x, 10 * Evaluate(kDefaultEase, 10.0f / 60), 1e-3f);
    // The tween was given a bare pointer and must not keep the element alive; if it did, the move
    // would finish within the next 60 frames and raise done.
    loose.reset();
    Frames(engine, 60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace tw
