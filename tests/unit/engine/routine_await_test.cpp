// Routines that wait for tweens, and sequences built on them: a routine goes
// on in the frame its tween completes and ends where the tween is cut short.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"

namespace tw {
namespace {

// Sixty steps make one second, so a tween of 0.5 s takes 30.
constexpr float kFrame = 1.0f / 60.0f;

struct Animated : Component {
    TW_COMPONENT(Animated)
    std::vector<std::string> log;

    // Stamps each entry with the current engine frame, as in "moved@31", so one comparison checks
    // both order and timing.
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Engine::Current()->Frame()));
    }
    Routine MoveThenNote(Element* target, float seconds) {
        Note("start");
        // The tween is made when the body gets here, in the routine's first step, and not when
        // StartRoutine is called.
        co_await Tweens::LocalMoveX(target, 100, seconds);
        Note("moved");
    }
    Routine BothThenNote(Element* a, Element* b) {
        co_await All(Tweens::LocalMoveX(a, 10, 0.5f), Tweens::LocalMoveY(b, 10, 1.0f));
        Note("both");
    }
    // The tween is made by the caller and the routine keeps a copy of the handle. Both refer to
    // the same tween, so killing the caller's also ends this wait.
    Routine AwaitHandle(Tween tween) {
        co_await tween;
        Note("after");
    }
};

// The engine is declared first because the other members are built from its root in declaration
// order.
struct World {
    Engine engine;
    Element* owner = engine.Root()->CreateChild("owner");
    Element* target = engine.Root()->CreateChild("target");
    Animated* a = owner->AddComponent<Animated>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST(RoutineAwait, ARoutineGoesOnInTheFrameItsTweenCompletes) {
    // Made in frame 1's routine step, the tween first steps in frame 2 and takes
    // 30 steps; the routine goes on in the same frame 31.
    World w;
    w.a->StartRoutine("move", w.a->MoveThenNote(w.target, 0.5f));
    w.Frames(31);
    EXPECT_EQ(w.a->log, (std::vector<std::string>{"start@1", "moved@31"}));
    EXPECT_FLOAT_EQ(w.target->LocalPosition().x, 100);
}

struct CutCase {
    const char* what;
    void (*cut)(World& w, Tween& t);
    std::vector<std::string> log;
};

TEST(RoutineAwait, ATweenCutShortEndsTheRoutineAndACompletedOneResumesIt) {
    const CutCase cases[] = {
        {"target destroyed", [](World& w, Tween&) { Element::Destroy(w.target); }, {}},
        {"tween killed", [](World&, Tween& t) { t.Kill(); }, {}},
        {"target's tweens killed", [](World& w, Tween&) { Tweens::Kill(w.target); }, {}},
        {"killed with complete", [](World&, Tween& t) { t.Kill(true); }, {"after@11"}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Tween t = Tweens::LocalMoveX(w.target, 50, 2.0f);
        w.a->StartRoutine("wait", w.a->AwaitHandle(t));
        w.Frames(10);
        // A cut made after frame 10 is acted on in the next step, so the completed case logs
        // "after@11" and not from within Kill itself.
        c.cut(w, t);
        // The tween would need 120 steps, so 200 more frames expose a routine that was merely
        // still waiting.
        w.Frames(200);
        EXPECT_EQ(w.a->log, c.log);
        EXPECT_FALSE(w.a->IsRoutineRunning("wait"));
    }
}

TEST(RoutineAwait, AwaitingATweenWithoutTargetEndsTheRoutine) {
    World w;
    w.a->StartRoutine("wait", w.a->AwaitHandle(Tweens::LocalMoveX(nullptr, 1, 1)));
    w.Frames(5);
    EXPECT_TRUE(w.a->log.empty());
    EXPECT_FALSE(w.a->IsRoutineRunning("wait"));
}

TEST(RoutineAwait, AllWaitsForItsLongestTween) {
    World w;
    Element* other = w.engine.Root()->CreateChild("other");
    w.a->StartRoutine("both", w.a->BothThenNote(w.target, other));
    w.Frames(70);
    // The longer tween takes 60 steps from frame 2 and ends in 61; the shorter one, over in frame
    // 31, resumes nothing.
    EXPECT_EQ(w.a->log, (std::vector<std::string>{"both@61"}));
}

TEST(TweenSequence, StepsRunOneAfterAnotherAndTogether) {
    World w;
    Element* other = w.engine.Root()->CreateChild("other");
    Element* target = w.target;
    Animated* a = w.a;
    // Steps take functions, so each tween is made when its turn comes; tweens made here would all
    // start running at once. The lambdas copy plain pointers because they run long after this
    // statement.
    TweenSequence()
        .Then([target] { return Tweens::LocalMoveX(target, 100, 0.5f); })
        .Call([a] { a->Note("first"); })
        .Together({[target] { return Tweens::LocalMoveY(target, 50, 0.25f); },
                   [other] { return Tweens::Scale(other, 2.0f, 0.5f); }})
        .Call([a] { a->Note("together"); })
        .Wait(1)
        .Call([a] { a->Note("waited"); })
        .Play(a, "seq");
    w.Frames(200);
    ASSERT_EQ(a->log.size(), 3u);
    EXPECT_EQ(a->log[0], "first@31");
    // Tweens run together last as long as the longest: 30 steps after frame 31 gives 61, and the
    // one second wait adds 60 for 121.
    EXPECT_EQ(a->log[1], "together@61");
    EXPECT_EQ(a->log[2], "waited@121");
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 100);
    EXPECT_FLOAT_EQ(target->LocalPosition().y, 50);
    EXPECT_FLOAT_EQ(other->LocalScale().x, 2);
}

TEST(TweenSequence, StopsWithItsOwnerAndRestartsByName) {
    World w;
    Animated* a = w.a;
    Element* target = w.target;
    auto play = [&] {
        TweenSequence()
            .Then([target] { return Tweens::LocalMoveX(target, 100, 1.0f); })
            .Call([a] { a->Note("done"); })
            .Play(a, "seq");
    };
    play();
    w.Frames(30);
    play();  // restarts: the first never reports
    w.Frames(70);
    // The second run makes its tween in frame 31 and takes 60 steps, ending in 91. The first would
    // have reported in frame 61.
    EXPECT_EQ(a->log, (std::vector<std::string>{"done@91"}));

    a->log.clear();
    play();
    w.Frames(10);
    Element::Destroy(w.owner);
    w.Frames(100);  // a call into the destroyed owner would be a use after free
}

}  // namespace
}  // namespace tw
