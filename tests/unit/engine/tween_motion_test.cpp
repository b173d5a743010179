/*
 * Checks that tweens move the right property along the right curve and finish on the right frame.
 * Each test builds an engine, starts tweens on an element, steps in frames of 1/60 s and compares
 * the element with values computed from the elapsed time. Tables cover the eases, the kinds of
 * tween and the loop types, with a new engine for each row so that no tween or element carries
 * over. Other tests deal with delays, odd durations, endless loops and tweens played from a given
 * value back to the current one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Tween.h"

namespace tw {
namespace {

// A whole number of frames fits the durations used here: 1 s is 60 frames, 0.5 s is 30 and 0.25 s
// is 15.
constexpr float kFrame = 1.0f / 60.0f;

// A bare Graphic that gives the colour and fade tweens something to animate.
struct Picture : Graphic {
    TW_COMPONENT(Picture)
};

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
}

TEST(TweenArrival, EveryEaseIsOnItsCurveHalfwayAndExactlyAtTheEndOnTime) {
    const Ease eases[] = {
        Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
        Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
        Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
        Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,
        Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
    };
    for (Ease ease : eases) {
        Engine engine;
        Element* e = engine.Root()->CreateChild("mover");
        // The y and z values are not zero, so the final comparison also shows that an x move
        // leaves them alone.
        e->SetLocalPosition({0, 7, 3});
        int completions = 0;
        Tween t = Tweens::LocalMoveX(e, 100, 1.0f).SetEase(ease).OnComplete([&] { ++completions; });
        Frames(engine, 30);
        // The move runs from 0 to 100, so the expected x is simply the curve value times 100. The
        // tolerance absorbs rounding in the summed frame times.
        EXPECT_NEAR(e->LocalPosition().x, 100 * Evaluate(ease, 0.5f), 0.05f)
            << "ease " << static_cast<int>(ease);
        // This makes 59 frames, one short of the full second, so the tween must still be active.
        // The next frame has to end it, exactly on the target.
        Frames(engine, 29);
        EXPECT_TRUE(t.IsActive()) << "ease " << static_cast<int>(ease);
        EXPECT_EQ(completions, 0);
        Frames(engine, 1);
        EXPECT_EQ(e->LocalPosition(), (Vec3{100, 7, 3})) << "ease " << static_cast<int>(ease);
        EXPECT_FALSE(t.IsActive());
        // Extra frames show that the completion callback does not come again.
        Frames(engine, 10);
        EXPECT_EQ(completions, 1) << "ease " << static_cast<int>(ease);
    }
}

// A quarter of the way, OutQuad gives 0.4375 and so y = 87.5, whereas a linear tween would be at
// 50.
TEST(TweenArrival, WithoutAnEaseTheDefaultEaseApplies) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("mover");
    Tweens::LocalMoveY(e, 200, 1.0f);
    Frames(engine, 15);
    EXPECT_NEAR(e->LocalPosition().y, 200 * Evaluate(kDefaultEase, 0.25f), 0.05f);
}

// One row per kind of tween: how to start it (from a known state) and how to
// read the animated value back as up to four numbers.
struct KindCase {
    std::string name;
    // Gets the parent as well, so that a case can change it before its tween starts.
    std::function<Tween(Element*, Element* parent)> start;
    // The number and order of the values must match half and end.
    std::function<std::vector<float>(Element*)> read;
    std::vector<float> half;  // linear ease, after half the time
    std::vector<float> end;
};

// Each case starts from world position (120, 20): the parent's 100 plus 2 * 10 in x, and 2 * 10 in
// y. World and local kinds therefore expect different numbers, and mixing up the two spaces shows
// at once.
TEST(TweenKinds, EachKindAnimatesItsOwnPropertyAndArrives) {
    auto pos = [](Element* e) {
        Vec3 p = e->Position();
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto local = [](Element* e) {
        Vec3 p = e->LocalPosition();
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto picture = [](Element* e) { return e->GetComponent<Picture>(); };
    // The full-turn case expects 180 and then 360, so angles are neither wrapped to 0 nor taken
    // the short way round.
    const KindCase cases[] = {
        // The parent sits at (100, 0) and is scaled by 2, the element at local (10, 10).
        {"Move",
         [](Element* e, Element*) {
             // Halfway from (120, 20) to (300, 100) is (210, 60).
             return Tweens::Move(e, {300, 100, 0}, 1);
         },
         pos,
         {210, 60, 0},
         {300, 100, 0}},
        {"MoveX keeps y",
         [](Element* e, Element*) { return Tweens::MoveX(e, 320, 1); },
         pos,
         {220, 20, 0},
         {320, 20, 0}},
        {"MoveY keeps x",
         [](Element* e, Element*) { return Tweens::MoveY(e, -80, 1); },
         pos,
         {120, -30, 0},
         {120, -80, 0}},
        {"LocalMove",
         [](Element* e, Element*) {
             return Tweens::LocalMove(e, {30, 50, 4}, 1);
         },
         local,
         {20, 30, 2},
         {30, 50, 4}},
        {"LocalMoveX",
         [](Element* e, Element*) { return Tweens::LocalMoveX(e, -10, 1); },
         local,
         {0, 10, 0},
         {-10, 10, 0}},
        {"LocalMoveY",
         [](Element* e, Element*) { return Tweens::LocalMoveY(e, 30, 1); },
         local,
         {10, 20, 0},
         {10, 30, 0}},
        {"Scale uniform",
         [](Element* e, Element*) { return Tweens::Scale(e, 3.0f, 1); },
         [](Element* e) {
             // The uniform kind drives z too, so all three axes are read.
             Vec3 s = e->LocalScale();
             return std::vector<float>{s.x, s.y, s.z};
         },
         {2, 2, 2},
         {3, 3, 3}},
        {"Scale per axis",
         [](Element* e, Element*) {
             // Starting from scale 1 on every axis, the halfway point is (0.5, 1.5, 1).
             return Tweens::Scale(e, Vec3{0, 2, 1}, 1);
         },
         [](Element* e) {
             Vec3 s = e->LocalScale();
             return std::vector<float>{s.x, s.y, s.z};
         },
         {0.5f, 1.5f, 1},
         {0, 2, 1}},
        {"Rotate in world degrees",
         [](Element* e, Element* parent) {
             // With the parent turned by 30, the element starts at world 30 and local 0. Going to
             // world 130 puts it at world 80 halfway, which is local 50, and at local 100 in the
             // end.
             parent->SetLocalRotation(30);
             return Tweens::Rotate(e, 130, 1);
         },
         [](Element* e) {
             return std::vector<float>{e->Rotation(), e->LocalRotation()};
         },
         {80, 50},
         {130, 100}},
        {"LocalRotate a full turn",
         [](Element* e, Element*) { return Tweens::LocalRotate(e, 360, 1); },
         [](Element* e) { return std::vector<float>{e->LocalRotation()}; },
         {180},
         {360}},
        {"Size",
         [](Element* e, Element*) {
             // Width and height change in opposite directions, 100 to 300 and 100 to 50, giving
             // (200, 75) halfway.
             return Tweens::Size(e, {300, 50}, 1);
         },
         [](Element* e) {
             return std::vector<float>{e->Size().x, e->Size().y};
         },
         {200, 75},
         {300, 50}},
        {"Fade a picture",
         [picture](Element* e, Element*) { return Tweens::Fade(picture(e), 0.0f, 1); },
         [picture](Element* e) {
             // Red is read along with alpha to show that a fade leaves the colour itself alone.
             Color c = picture(e)->color;
             return std::vector<float>{c.r, c.a};
         },
         {1, 0.5f},
         {1, 0}},
        {"Fade a group",
         [](Element* e, Element*) { return Tweens::Fade(e->GetComponent<CanvasGroup>(), 0.2f, 1); },
         [](Element* e) { return std::vector<float>{e->GetComponent<CanvasGroup>()->alpha}; },
         {0.6f},
         {0.2f}},
        {"Color",
         [picture](Element* e, Element*) {
             // The picture starts as opaque white, so halfway to (0, 0.5, 1, 0) is (0.5, 0.75, 1,
             // 0.5).
             return Tweens::Color(picture(e), {0, 0.5f, 1, 0}, 1);
         },
         [picture](Element* e) {
             Color c = picture(e)->color;
             return std::vector<float>{c.r, c.g, c.b, c.a};
         },
         {0.5f, 0.75f, 1, 0.5f},
         {0, 0.5f, 1, 0}},
        {"Path at an even speed",
         // From world (120, 20): 80 right, then 160 up; half the length is 120.
         [](Element* e, Element*) {
             // The current position is the implied first point. Of the 240 units in total, 120 are
             // done at half time: 80 to the corner and 40 up, which gives y = 60. Equal time for
             // each segment would leave it at the corner.
             return Tweens::Path(e, {{200, 20, 0}, {200, 180, 0}}, 1);
         },
         pos,
         {200, 60, 0},
         {200, 180, 0}},
    };
    for (const KindCase& c : cases) {
        Engine engine;
        Element* parent = engine.Root()->CreateChild("parent");
        parent->SetLocalPosition({100, 0, 0});
        parent->SetLocalScale({2, 2, 1});
        Element* e = parent->CreateChild("target");
        e->SetLocalPosition({10, 10, 0});
        e->SetSize({100, 100});
        e->AddComponent<Picture>();
        e->AddComponent<CanvasGroup>();
        // The tween has not been stepped yet, so setting the ease here still shapes its whole run.
        Tween t = c.start(e, parent).SetEase(Ease::Linear);
        ASSERT_TRUE(t.IsActive()) << c.name;
        Frames(engine, 30);
        std::vector<float> half = c.read(e);
        // Stops the test on a size mismatch, because the loop below indexes both vectors.
        ASSERT_EQ(half.size(), c.half.size()) << c.name;
        for (size_t i = 0; i < half.size(); ++i) {
            EXPECT_NEAR(half[i], c.half[i], 1e-3f) << c.name << " halfway, value " << i;
        }
        Frames(engine, 30);
        std::vector<float> end = c.read(e);
        for (size_t i = 0; i < end.size(); ++i) {
            EXPECT_NEAR(end[i], c.end[i], 1e-3f) << c.name << " at the end, value " << i;
        }
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

// Half a second is 30 steps and the setter is called once in each, with nothing for the start
// value. Index 14 is the 15th step, halfway, so it holds 15. The 10 frames after the end add no
// calls.
TEST(TweenKinds, ValueHandsEachStepsNumberToTheSetterAndEndsOnTheLastOne) {
    Engine engine;
    Element* owner = engine.Root()->CreateChild("owner");
    std::vector<float> seen;
    Tweens::Value(owner, 10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(engine, 40);
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 15, 1e-3f);
    EXPECT_EQ(seen.back(), 20);
}

// Each move may write only its own axis; writing a whole stored position would undo the other's
// progress. y is done after 30 frames and must hold while x goes on.
TEST(TweenKinds, XAndYMovesOfOneElementRunTogether) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tweens::LocalMoveX(e, 100, 1);
    Tweens::LocalMoveY(e, -50, 0.5f);
    Frames(engine, 60);
    EXPECT_EQ(e->LocalPosition(), (Vec3{100, -50, 0}));
}

// The start value is read when the delay ends, not when the tween is created. From 60, half of the
// way to 100 is 80; a start remembered from creation would give 50.
TEST(TweenDelay, WaitsThenStartsFromWhereTheElementIsWhenItStarts) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tween t = Tweens::LocalMoveX(e, 100, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(engine, 15);
    EXPECT_EQ(e->LocalPosition().x, 0);  // untouched during the delay
    EXPECT_TRUE(t.IsActive());
    e->SetLocalPosition({60, 0, 0});  // someone else moves it meanwhile
    // 15 frames use up the rest of the delay and 30 play half of the move.
    Frames(engine, 15 + 30);
    EXPECT_NEAR(e->LocalPosition().x, 80, 1e-3f);
    Frames(engine, 30);
    EXPECT_EQ(e->LocalPosition().x, 100);
    EXPECT_FALSE(t.IsActive());
}

// The first move is killed at 50, so that two tweens do not write x at once. The second starts
// there, and half of the way back to 0 is 25.
TEST(TweenDelay, ATweenStartedWhereAnotherLeftOffContinuesFromThere) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tweens::LocalMoveX(e, 100, 1).SetEase(Ease::Linear);
    Frames(engine, 30);
    Tweens::Kill(e);
    Tweens::LocalMoveX(e, 0, 1).SetEase(Ease::Linear);
    Frames(engine, 30);
    EXPECT_NEAR(e->LocalPosition().x, 25, 1e-3f);
}

// Even with no duration, the value and the callback come from a step rather than from the creating
// call. The delayed one needs 15 frames: 1 + 13 is still one short.
TEST(TweenDelay, ZeroDurationCompletesOnItsFirstStepOrWhenItsDelayEnds) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int now = 0, later = 0;
    Tweens::LocalMoveX(e, 40, 0).OnComplete([&] { ++now; });
    Tweens::Scale(e, 2.0f, 0).SetDelay(0.25f).OnComplete([&] { ++later; });
    Frames(engine, 1);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(e->LocalPosition().x, 40);
    EXPECT_EQ(later, 0);
    Frames(engine, 13);
    EXPECT_EQ(later, 0);
    Frames(engine, 1);  // the 15th frame reaches 0.25 s
    EXPECT_EQ(later, 1);
    EXPECT_EQ(e->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

// A negative duration and a NaN delay both act as 0, so a single frame finishes the tween.
TEST(TweenDelay, BadDurationsAndDelaysCountAsZero) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int done = 0;
    Tweens::LocalMoveX(e, 5, -1).SetDelay(std::nanf("")).OnComplete([&] { ++done; });
    Frames(engine, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(e->LocalPosition().x, 5);
}

TEST(TweenLoops, EachLoopTypeRepeatsAsItSays) {
    struct Case {
        const char* name;
        int loops;
        // Restart jumps back to the start value, Yoyo plays every second loop backwards, and
        // Incremental starts each loop where the previous one ended.
        LoopType type;
        Ease ease;
        // Must fall before the end of the last loop, since no completion is expected by then.
        int framesToSample;
        float sampled;
        float final;  // after all loops
    };
    // Frame 75 is a quarter into the second loop. Yoyo with OutQuad then shows the curve at 0.75,
    // which is 93.75; easing the way back afresh would give 56.25 instead. Incremental at frame 90
    // has one full 100 plus half of the next.
    const Case cases[] = {
        {"restart twice, in the second loop", 2, LoopType::Restart, Ease::Linear, 90, 50, 100},
        {"yoyo twice, on the way back", 2, LoopType::Yoyo, Ease::Linear, 75, 75, 0},
        {"yoyo thrice ends at the end", 3, LoopType::Yoyo, Ease::Linear, 150, 50, 100},
        {"yoyo back is the eased way reversed", 2, LoopType::Yoyo, Ease::OutQuad, 75,
         100 * Evaluate(Ease::OutQuad, 0.75f), 0},
        {"incremental twice, carrying on", 2, LoopType::Incremental, Ease::Linear, 90, 150, 200},
        {"loops 0 plays once", 0, LoopType::Restart, Ease::Linear, 30, 50, 100},
    };
    for (const Case& c : cases) {
        Engine engine;
        Element* e = engine.Root()->CreateChild("e");
        int completions = 0;
        Tween t =
            Tweens::LocalMoveX(e, 100, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completions;
            });
        Frames(engine, c.framesToSample);
        EXPECT_NEAR(e->LocalPosition().x, c.sampled, 1e-2f) << c.name;
        EXPECT_EQ(completions, 0) << c.name;
        // Plays out the remaining frames. A loop count of 0 still plays once, so it is raised to 1
        // here: 60 * 1 - 30 leaves 30 frames.
        Frames(engine, 60 * std::max(c.loops, 1) - c.framesToSample);
        EXPECT_NEAR(e->LocalPosition().x, c.final, 1e-3f) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST(TweenLoops, ForeverKeepsGoingUntilKilledAndCompletingStopsAtTheLoopsEnd) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int completions = 0;
    Tween t = Tweens::LocalMoveX(e, 10, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnComplete([&] { ++completions; });
    // 615 frames at 30 for each loop are 20.5 loops, and each adds 10, so x is 205.
    Frames(engine, 60 * 10 + 15);  // twenty loops and a half
    EXPECT_NEAR(e->LocalPosition().x, 205, 0.05f);
    EXPECT_TRUE(t.IsPlaying());
    // Completing an endless tween finishes the loop it is in, the 21st, and so lands on 21 * 10 =
    // 210.
    t.Kill(true);
    EXPECT_NEAR(e->LocalPosition().x, 210, 0.05f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

// A loop of no length uses up no time, so a step that kept looping until its time was spent would
// never return. The tween must stay active and let each step end.
TEST(TweenLoops, AZeroLengthTweenLoopingForeverDoesNotHangTheStep) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tween t = Tweens::LocalMoveX(e, 10, 0).SetLoops(-1);
    Frames(engine, 3);
    EXPECT_EQ(e->LocalPosition().x, 10);
    EXPECT_TRUE(t.IsActive());
}

// From swaps the ends: the given value becomes the start and the current one the goal. It applies
// at once, even for the tween with a delay and whether the other setters come before or after it.
TEST(TweenFrom, JumpsToTheGivenValueAndPlaysBackToWhereItWas) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    auto* pic = e->AddComponent<Picture>();
    pic->color.a = 0.8f;
    e->SetLocalPosition({50, 50, 0});
    Tweens::Fade(pic, 0.0f, 1).From().SetEase(Ease::Linear).SetDelay(0.5f);
    Tweens::LocalMoveY(e, -50, 1).SetEase(Ease::Linear).From();
    EXPECT_EQ(pic->color.a, 0.0f);  // at once, before any step
    EXPECT_EQ(e->LocalPosition(), (Vec3{50, -50, 0}));
    Frames(engine, 29);
    EXPECT_EQ(pic->color.a, 0.0f);  // still in its delay
    // At frame 30 the move is halfway between -50 and 50, and the delay of the fade has just run
    // out.
    Frames(engine, 1);
    EXPECT_NEAR(e->LocalPosition().y, 0, 1e-3f);
    // At frame 60 the move is over, while the fade, which began 30 frames later, is halfway to
    // 0.8.
    Frames(engine, 30);
    EXPECT_NEAR(pic->color.a, 0.4f, 1e-4f);
    EXPECT_EQ(e->LocalPosition().y, 50);
    Frames(engine, 30);
    EXPECT_NEAR(pic->color.a, 0.8f, 1e-6f);
}

// The line runs from (0, 0) by way of (100, 0) to (100, 100), 200 units long. Played backwards,
// the element jumps to the far end, passes the corner at half time and finishes where it
// originally stood.
TEST(TweenFrom, APathFromPlaysTheLineBackwards) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Tweens::Path(e, {{100, 0, 0}, {100, 100, 0}}, 1).From().SetEase(Ease::Linear);
    EXPECT_EQ(e->Position(), (Vec3{100, 100, 0}));
    Frames(engine, 30);
    EXPECT_NEAR(e->Position().x, 100, 1e-3f);
    EXPECT_NEAR(e->Position().y, 0, 1e-3f);
    Frames(engine, 30);
    EXPECT_EQ(e->Position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace tw
