/*
 * Checks how running tweens are stopped, paused and resumed, either through their target element
 * or through the handle returned at creation. The tests advance an engine by fixed frames of 1/60
 * s, act on the tweens partway and then compare positions, alphas and completion counters with
 * values worked out from the frame count. The rest covers handles that are empty, ended or left
 * over from a destroyed engine, calls without a usable target or engine, and delayed callbacks
 * tied to an element.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Tween.h"

namespace tw {
namespace {

// 60 steps make one second, so 30 frames bring a one-second tween to its middle.
constexpr float kFrame = 1.0f / 60.0f;

struct Picture : Graphic {
    TW_COMPONENT(Picture)
};

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
}

// Two elements with two tweens each (a move and a fade), all linear over 1 s.
struct TwoTargets {
    // Declared first, because the elements below are created from its root.
    Engine engine;
    Element* a = engine.Root()->CreateChild("a");
    Element* b = engine.Root()->CreateChild("b");
    Picture* aPic = a->AddComponent<Picture>();
    // Each counter is shared by the two tweens of its element, so 2 means that both completed. The
    // callbacks capture this, so the object must stay where it was built.
    int aDone = 0, bDone = 0;

    TwoTargets() {
        Tweens::LocalMoveX(a, 100, 1).SetEase(Ease::Linear).OnComplete([this] { ++aDone; });
        Tweens::Fade(aPic, 0.0f, 1).SetEase(Ease::Linear).OnComplete([this] { ++aDone; });
        Tweens::LocalMoveX(b, 100, 1).SetEase(Ease::Linear).OnComplete([this] { ++bDone; });
        Tweens::Scale(b, 2.0f, 1).SetEase(Ease::Linear).OnComplete([this] { ++bDone; });
    }
};

// After 30 frames a is halfway, at x 50 and alpha 0.5, and has to stay there. By frame 90 the
// tweens of b are over.
TEST(TweenKill, KillingATargetStopsOnlyItsTweensWithoutCallingBack) {
    TwoTargets t;
    Frames(t.engine, 30);
    EXPECT_EQ(Tweens::Kill(t.a), 2);
    EXPECT_FALSE(Tweens::IsTweening(t.a));
    EXPECT_TRUE(Tweens::IsTweening(t.b));
    Frames(t.engine, 60);
    EXPECT_NEAR(t.a->LocalPosition().x, 50, 1e-3f);  // left where it was
    EXPECT_NEAR(t.aPic->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(t.aDone, 0);
    EXPECT_EQ(t.b->LocalPosition().x, 100);
    EXPECT_EQ(t.bDone, 2);
    EXPECT_EQ(Tweens::Kill(t.a), 0);  // nothing left to kill
}

// The counter is checked before another frame runs, so the end values and callbacks must come from
// within Kill itself.
TEST(TweenKill, KillingWithCompleteJumpsToTheEndAndCallsBackOnce) {
    TwoTargets t;
    Frames(t.engine, 10);
    EXPECT_EQ(Tweens::Kill(t.a, true), 2);
    EXPECT_EQ(t.a->LocalPosition().x, 100);
    EXPECT_EQ(t.aPic->color.a, 0.0f);
    EXPECT_EQ(t.aDone, 2);
    Frames(t.engine, 60);
    EXPECT_EQ(t.aDone, 2);
    EXPECT_EQ(t.bDone, 2);
}

// After 5 frames the 3 s delay is far from over. Completing still writes the end value, and x
// keeps its 5.
TEST(TweenKill, CompletingATweenStillInItsDelayStartsItFromWhereTheTargetIs) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    e->SetLocalPosition({5, 6, 0});
    int done = 0;
    Tween t = Tweens::LocalMoveY(e, 60, 1).SetDelay(3).OnComplete([&] { ++done; });
    Frames(engine, 5);
    t.Kill(true);
    EXPECT_EQ(e->LocalPosition(), (Vec3{5, 60, 0}));
    EXPECT_EQ(done, 1);
    t.Kill(true);  // already over
    EXPECT_EQ(done, 1);
}

// Paused time is not counted: 30 frames before the pause and 15 after it make 45, so x is 75,
// although 90 frames have passed for the engine.
TEST(TweenPause, PausingATargetFreezesItsTweensAndResumingKeepsTheirProgress) {
    TwoTargets t;
    Frames(t.engine, 30);
    EXPECT_EQ(Tweens::Pause(t.a), 2);
    Frames(t.engine, 45);
    EXPECT_NEAR(t.a->LocalPosition().x, 50, 1e-3f);
    EXPECT_TRUE(Tweens::IsTweening(t.a));  // paused tweens are still tweens
    EXPECT_EQ(t.bDone, 2);                 // the other element went on
    EXPECT_EQ(Tweens::Resume(t.a), 2);
    Frames(t.engine, 15);
    EXPECT_NEAR(t.a->LocalPosition().x, 75, 1e-3f);
    EXPECT_EQ(t.aDone, 0);
    Frames(t.engine, 15);
    EXPECT_EQ(t.a->LocalPosition().x, 100);
    EXPECT_EQ(t.aDone, 2);
}

// Both tweens belong to the same element. y finishes at frame 60 while x waits at 30, then x needs
// its remaining 30 frames.
TEST(TweenPause, AHandlePausesAndPlaysItsOwnTweenOnly) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tween x = Tweens::LocalMoveX(e, 60, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveY(e, 60, 1).SetEase(Ease::Linear);
    Frames(engine, 30);
    x.Pause();
    EXPECT_TRUE(x.IsActive());
    EXPECT_FALSE(x.IsPlaying());
    Frames(engine, 30);
    EXPECT_EQ(e->LocalPosition().y, 60);
    EXPECT_NEAR(e->LocalPosition().x, 30, 1e-3f);
    x.Play();
    Frames(engine, 30);
    EXPECT_EQ(e->LocalPosition().x, 60);
}

// The 120 paused frames last 2 s, four times the delay. Afterwards the full 30 frames are still
// needed.
TEST(TweenPause, APausedDelayDoesNotRunOut) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int fired = 0;
    DoDelay(e, 0.5f, [&] { ++fired; });
    Tweens::Pause(e);
    Frames(engine, 120);
    EXPECT_EQ(fired, 0);
    Tweens::Resume(e);
    Frames(engine, 30);
    EXPECT_EQ(fired, 1);
}

TEST(TweenHandle, AnEndedOrEmptyHandleIsSafeAndInert) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int done = 0;
    Tween t = Tweens::LocalMoveX(e, 10, 0.1f).OnComplete([&] { ++done; });
    Frames(engine, 10);
    ASSERT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    t.Kill(true);
    // If an ended handle still accepted a callback, done would become 11.
    t.SetEase(Ease::InBack).SetLoops(3).OnComplete([&] { done += 10; });
    Frames(engine, 30);
    EXPECT_EQ(done, 1);

    Tween empty;
    EXPECT_EQ(empty.id(), 0u);
    EXPECT_FALSE(empty.IsActive());
    empty.Kill(true);
    // The setters can be chained even on a handle that refers to no tween.
    empty.SetDelay(1).From().Pause();
}

// The old handle outlives its engine while its tween was still running. Ids must differ between
// engines, or killing through it would stop the new tween.
TEST(TweenHandle, AHandleFromAnEarlierEngineNeverReachesANewTween) {
    Tween old;
    {
        Engine first;
        old = Tweens::LocalMoveX(first.Root()->CreateChild("e"), 10, 5);
        ASSERT_TRUE(old.IsActive());
    }
    Engine second;
    Element* e = second.Root()->CreateChild("e");
    Tween fresh = Tweens::LocalMoveX(e, 10, 1);
    EXPECT_NE(fresh.id(), old.id());
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST(TweenHandle, TweensOnNoElementOrNoComponentAreRefusedWithAnError) {
    Engine engine;
    EXPECT_FALSE(Tweens::LocalMove(nullptr, {1, 1, 0}, 1).IsActive());
    // The casts choose between the Graphic and CanvasGroup overloads, which a bare nullptr would
    // leave ambiguous.
    EXPECT_FALSE(Tweens::Fade(static_cast<Graphic*>(nullptr), 0, 1).IsActive());
    EXPECT_FALSE(Tweens::Fade(static_cast<CanvasGroup*>(nullptr), 0, 1).IsActive());
    EXPECT_FALSE(DoDelay(nullptr, 1, [] {}).IsActive());
    Picture loose;  // on no element
    EXPECT_FALSE(Tweens::Color(&loose, Color::Black(), 1).IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

// No Engine exists in this test, so the static calls have no service to reach and must answer with
// an inactive handle, 0 or false.
TEST(TweenHandle, WithoutAnEngineNothingIsCreatedAndNothingBreaks) {
    std::shared_ptr<Element> e = Element::Create("loose");
    Tween t = Tweens::LocalMoveX(e.get(), 10, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::Kill(e.get()), 0);
    EXPECT_FALSE(Tweens::IsTweening(e.get()));
}

// b is killed at frame 59, one frame before its callback is due. The last 60 frames show that a is
// called just once and b not at all.
TEST(TweenDoDelay, CallsBackAfterItsTimeUnlessItsElementsTweensAreKilled) {
    Engine engine;
    Element* a = engine.Root()->CreateChild("a");
    Element* b = engine.Root()->CreateChild("b");
    std::vector<char> calls;
    DoDelay(a, 1, [&] { calls.push_back('a'); });
    DoDelay(b, 1, [&] { calls.push_back('b'); });
    Frames(engine, 59);
    EXPECT_TRUE(calls.empty());
    Tweens::Kill(b);
    Frames(engine, 1);
    EXPECT_EQ(calls, std::vector<char>{'a'});
    Frames(engine, 60);
    EXPECT_EQ(calls, std::vector<char>{'a'});
}

TEST(TweenDoDelay, LeavesTheElementAsItIs) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    e->SetLocalPosition({1, 2, 3});
    DoDelay(e, 0.1f, [] {});
    Frames(engine, 10);
    EXPECT_EQ(e->LocalPosition(), (Vec3{1, 2, 3}));
}

// The 90 further frames would have finished all four tweens, so a zero sum proves that none
// survived or called back.
TEST(TweenService, KillAllEndsEveryTween) {
    TwoTargets t;
    Frames(t.engine, 1);
    EXPECT_EQ(t.engine.tweens().ActiveCount(), 4);
    Tweens::KillAll();
    EXPECT_EQ(t.engine.tweens().ActiveCount(), 0);
    Frames(t.engine, 90);
    EXPECT_EQ(t.aDone + t.bDone, 0);
}

}  // namespace
}  // namespace tw
