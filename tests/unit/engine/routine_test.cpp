/*
 * Steps an engine by hand, a sixtieth of a second at a time, and checks in which frame coroutines
 * resume, what ends them and when their memory is released. Small components supply the routines
 * and record progress in counters and logs, while a guard object inside a coroutine reports the
 * destruction of its frame. A routine is started under a name on a component and first runs in the
 * next step, so most expected frame numbers are one more than the wait alone suggests. Later tests
 * let routines stop, replace or destroy themselves while running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Routine.h"

namespace tw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
}

/// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    explicit FrameGuard(bool* flag) : flag(flag) {}
    // Runs however the coroutine ends, be it by return, exception or being stopped, and writes
    // through the pointer, so the flag must outlive the coroutine. A coroutine freed before its
    // first segment has not built its guard and leaves the flag unset.
    ~FrameGuard() { *flag = true; }
    bool* flag;
};

struct Ticker : Component {
    TW_COMPONENT(Ticker)
    std::vector<int64_t> ticks;  // engine frame of each tick
    int segments = 0;
    bool frameGone = false;

    Routine EverySecond() {
        FrameGuard guard(&frameGone);
        ++segments;
        while (true) {
            co_await WaitSeconds{1};
            ticks.push_back(Engine::Current()->Frame());
        }
    }
    // The counter belongs to the caller and has to outlive the routine, which writes to it on
    // every resume.
    Routine EveryFrame(int* count) {
        while (true) {
            ++*count;
            co_await NextFrame{};
        }
    }
    // The token is taken by value, so the coroutine frame owns a reference from the moment of the
    // call, before any code of the body has run. Its use count therefore reveals whether even an
    // unstarted coroutine was freed.
    Routine Hold(std::shared_ptr<int> token) { co_await WaitSeconds{100}; }
    Routine Wait(float seconds, int* done) {
        co_await WaitSeconds{seconds};
        ++*done;
    }
};

struct World {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    Ticker* t = e->AddComponent<Ticker>();
};

TEST(Routines, AOneSecondWaitTicksOncePerSecondOfGameTime) {
    World w;
    w.t->StartRoutine("tick", w.t->EverySecond());
    Frames(w.engine, 210);  // 3.5 s
    // The first segment runs in frame 1 and each wait takes 60 steps, giving 61, 121 and 181. The
    // next would be 241, past the 210 frames stepped.
    EXPECT_EQ(w.t->ticks, (std::vector<int64_t>{61, 121, 181}));
    EXPECT_TRUE(w.t->IsRoutineRunning("tick"));
}

TEST(Routines, TheFirstSegmentRunsAtTheNextStepNotOnStart) {
    World w;
    w.t->StartRoutine("tick", w.t->EverySecond());
    EXPECT_EQ(w.t->segments, 0);
    EXPECT_TRUE(w.t->IsRoutineRunning("tick"));
    Frames(w.engine, 1);
    EXPECT_EQ(w.t->segments, 1);
}

TEST(Routines, ALongFrameResumesAWaitOnceAndDoesNotCarryTheRest) {
    World w;
    w.t->StartRoutine("tick", w.t->EverySecond());
    Frames(w.engine, 1);
    // The step resumes the wait once, and the new wait starts at its full second: the 2.5 s left
    // over are dropped, so the next tick needs 60 more normal frames.
    w.engine.Step(3.5f);  // crosses three seconds in one step
    EXPECT_EQ(w.t->ticks.size(), 1u);
    Frames(w.engine, 59);
    EXPECT_EQ(w.t->ticks.size(), 1u);
    Frames(w.engine, 1);
    EXPECT_EQ(w.t->ticks.size(), 2u);
}

TEST(Routines, WaitsOfATenthOfASecondFollowTheFrameClock) {
    struct Case {
        float seconds;
        int framesUntilDone;  // counted from the step that runs the first segment
    };
    // Zero, negative and shorter-than-a-frame waits all take one step, since a wait does not end
    // in the step that begins it.
    const Case cases[] = {{0.1f, 6}, {0.4f, 24}, {0.001f, 1}, {0, 1}, {-3, 1}, {1.0f / 60, 1}};
    for (const Case& c : cases) {
        World w;
        int done = 0;
        w.t->StartRoutine("wait", w.t->Wait(c.seconds, &done));
        // One frame for the first segment plus all but the last frame of the wait. For 0.1 s that
        // is 6 frames with nothing done, and the seventh finishes it.
        Frames(w.engine, 1 + c.framesUntilDone - 1);
        EXPECT_EQ(done, 0) << c.seconds;
        Frames(w.engine, 1);
        EXPECT_EQ(done, 1) << c.seconds;
        EXPECT_FALSE(w.t->IsRoutineRunning("wait")) << c.seconds;
    }
}

TEST(Routines, NextFrameResumesOnEveryStep) {
    World w;
    int count = 0;
    w.t->StartRoutine("frames", w.t->EveryFrame(&count));
    Frames(w.engine, 5);
    // Five rather than four, because the first segment already counts in frame 1.
    EXPECT_EQ(count, 5);
}

TEST(Routines, GameTimeScaleSlowsTheWait) {
    World w;
    int done = 0;
    w.engine.timeScale = 0.5f;
    w.t->StartRoutine("wait", w.t->Wait(1, &done));
    // At half speed a step adds 1/120 s, so the wait needs 120 steps after the frame that starts
    // it and ends in frame 121.
    Frames(w.engine, 120);
    EXPECT_EQ(done, 0);
    Frames(w.engine, 1);
    EXPECT_EQ(done, 1);
}

TEST(Routines, StoppingByNameEndsOnlyThatRoutineAndDestroysItsFrame) {
    World w;
    int frames = 0;
    w.t->StartRoutine("tick", w.t->EverySecond());
    w.t->StartRoutine("frames", w.t->EveryFrame(&frames));
    Frames(w.engine, 30);
    w.t->StopRoutine("tick");
    // Checked before any further step: stopping destroys a suspended coroutine at once.
    EXPECT_TRUE(w.t->frameGone);
    EXPECT_FALSE(w.t->IsRoutineRunning("tick"));
    EXPECT_TRUE(w.t->IsRoutineRunning("frames"));
    Frames(w.engine, 60);
    EXPECT_TRUE(w.t->ticks.empty());
    EXPECT_EQ(frames, 90);
    // Stopping an unknown name changes nothing, and the other routine is still counted.
    w.t->StopRoutine("no such routine");
    EXPECT_EQ(w.engine.routines().Count(), 1);
}

TEST(Routines, TheSameNameOnAnotherComponentIsADifferentRoutine) {
    World w;
    Ticker* other = w.engine.Root()->CreateChild("other")->AddComponent<Ticker>();
    w.t->StartRoutine("tick", w.t->EverySecond());
    other->StartRoutine("tick", other->EverySecond());
    Frames(w.engine, 1);
    // Names are looked up per component, so this leaves the routine of the same name on the first
    // one running.
    other->StopRoutine("tick");
    Frames(w.engine, 60);
    EXPECT_EQ(w.t->ticks.size(), 1u);
    EXPECT_TRUE(other->ticks.empty());
}

TEST(Routines, StartingUnderARunningNameReplacesIt) {
    World w;
    int done = 0;
    w.t->StartRoutine("r", w.t->EverySecond());
    Frames(w.engine, 30);
    // The old coroutine is destroyed inside this call, before the new one has run at all.
    w.t->StartRoutine("r", w.t->Wait(0.25f, &done));
    EXPECT_TRUE(w.t->frameGone);
    EXPECT_EQ(w.engine.routines().Count(), 1);
    // Goes on past frame 61, where the replaced routine would have ticked.
    Frames(w.engine, 90);
    EXPECT_TRUE(w.t->ticks.empty());
    EXPECT_EQ(done, 1);
}

TEST(Routines, AnElementDestroyedWhileARoutineWaitsEndsItWithoutResuming) {
    World w;
    w.t->StartRoutine("tick", w.t->EverySecond());
    Frames(w.engine, 30);
    Element::Destroy(w.e);
    // The guard writes into the component and the test reads it there, so this check has to come
    // before the next step frees the component.
    EXPECT_TRUE(w.t->frameGone);
    EXPECT_EQ(w.engine.routines().Count(), 0);
    Frames(w.engine, 120);  // the component is freed after the first of these
}

TEST(Routines, DeactivatingTheElementStopsItsRoutines) {
    World w;
    w.t->StartRoutine("tick", w.t->EverySecond());
    Frames(w.engine, 30);
    w.e->SetActive(false);
    EXPECT_FALSE(w.t->IsRoutineRunning("tick"));
    // Activating the element again does not bring the routine back; it would have to be started
    // anew.
    w.e->SetActive(true);
    Frames(w.engine, 120);
    EXPECT_TRUE(w.t->ticks.empty());
}

TEST(Routines, ARoutineCannotStartOnAnInactiveOrDestroyedElement) {
    World w;
    auto token = std::make_shared<int>(0);  // the coroutine frame holds a copy
    w.e->SetActive(false);
    w.t->StartRoutine("hold", w.t->Hold(token));
    EXPECT_FALSE(w.t->IsRoutineRunning("hold"));
    EXPECT_EQ(token.use_count(), 1);  // the refused coroutine is freed at once

    Ticker loose;  // on no element
    loose.StartRoutine("hold", loose.Hold(token));
    EXPECT_EQ(token.use_count(), 1);

    w.e->SetActive(true);
    Ticker* doomed = w.engine.Root()->CreateChild("doomed")->AddComponent<Ticker>();
    Element::Destroy(doomed->element());
    // The destroyed element's component can still be called here because no step has run since.
    // The start is refused and the coroutine freed, so the token's count returns to 1.
    doomed->StartRoutine("hold", doomed->Hold(token));
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(w.engine.routines().Count(), 0);
}

// A component whose routines reach into the routine list and the tree.
struct Meddler : Component {
    TW_COMPONENT(Meddler)
    std::vector<std::string> log;
    bool selfGone = false;
    Ticker* victim = nullptr;

    Routine StopsEverything() {
        FrameGuard guard(&selfGone);
        co_await WaitSeconds{0.5f};
        log.push_back("stopping");
        // Stops the routine that is running this very line. Its frame cannot be destroyed while it
        // executes, so it ends at its next wait instead.
        StopAllRoutines();
        victim->StopAllRoutines();
        log.push_back("after stop");  // runs on to the next co_await
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine DestroysItsElement() {
        FrameGuard guard(&selfGone);
        co_await NextFrame{};
        // The component's log is still written after this, so the element must stay alive beyond
        // the call; the test also holds a reference to it.
        Element::Destroy(element());
        log.push_back("destroyed");
        co_await WaitSeconds{1};
        log.push_back("never");
    }
    Routine RestartsItself(int round) {
        log.push_back("round " + std::to_string(round));
        co_await NextFrame{};
        // Starting under its own name replaces this routine, so rounds 1 and 2 end at the wait
        // below and only round 3 gets past it.
        if (round < 3)
            StartRoutine("again", RestartsItself(round + 1));
        co_await NextFrame{};
        log.push_back("end " + std::to_string(round));  // only the last round gets here
    }
    Routine Spawns() {
        StartRoutine("child", Child());
        log.push_back("spawned");
        co_return;
    }
    Routine Child() {
        log.push_back("child");
        co_return;
    }
    Routine Throws() {
        // Waits first, so that the exception comes out of a later resume and not out of the first
        // segment.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct MeddlerWorld : World {
    // The base World is built first, so e exists here and both components sit on the same element.
    Meddler* m = e->AddComponent<Meddler>();
};

TEST(RoutineSafety, StoppingAllFromInsideARoutineEndsItAtItsNextWait) {
    MeddlerWorld w;
    w.m->victim = w.t;
    w.t->StartRoutine("tick", w.t->EverySecond());
    w.m->StartRoutine("stop", w.m->StopsEverything());
    // The wait of 0.5 s begins in frame 1 and ends in frame 31, so both coroutines are gone by the
    // end of the step that stopped them.
    Frames(w.engine, 31);
    EXPECT_EQ(w.m->log, (std::vector<std::string>{"stopping", "after stop"}));
    EXPECT_TRUE(w.m->selfGone);
    EXPECT_TRUE(w.t->frameGone);
    EXPECT_EQ(w.engine.routines().Count(), 0);
    Frames(w.engine, 60);
    EXPECT_EQ(w.m->log.size(), 2u);
}

TEST(RoutineSafety, ARoutineMayDestroyItsOwnElement) {
    MeddlerWorld w;
    // Held so the components can be inspected after the destroy.
    std::shared_ptr<Element> keep = w.e->shared_from_this();
    w.t->StartRoutine("tick", w.t->EverySecond());
    w.m->StartRoutine("boom", w.m->DestroysItsElement());
    // Frame 1 runs up to the first wait and frame 2 resumes and destroys the element.
    Frames(w.engine, 2);
    EXPECT_EQ(w.m->log, std::vector<std::string>{"destroyed"});
    EXPECT_TRUE(w.m->selfGone);
    EXPECT_TRUE(w.t->frameGone);
    EXPECT_EQ(w.engine.routines().Count(), 0);
    Frames(w.engine, 90);
}

TEST(RoutineSafety, ARoutineMayRestartItsOwnName) {
    MeddlerWorld w;
    w.m->StartRoutine("again", w.m->RestartsItself(1));
    // Each round takes two frames: the rounds begin in frames 1, 3 and 5, and the last one logs
    // its end in frame 7.
    Frames(w.engine, 10);
    EXPECT_EQ(w.m->log, (std::vector<std::string>{"round 1", "round 2", "round 3", "end 3"}));
    EXPECT_EQ(w.engine.routines().Count(), 0);
}

TEST(RoutineSafety, ARoutineStartedByARoutineBeginsNextFrame) {
    MeddlerWorld w;
    w.m->StartRoutine("parent", w.m->Spawns());
    Frames(w.engine, 1);
    EXPECT_EQ(w.m->log, std::vector<std::string>{"spawned"});
    // The child counts as running although its body has not begun; it logs in the following frame.
    EXPECT_TRUE(w.m->IsRoutineRunning("child"));
    Frames(w.engine, 1);
    EXPECT_EQ(w.m->log, (std::vector<std::string>{"spawned", "child"}));
}

TEST(RoutineSafety, AThrowingRoutineEndsWithAnErrorAndTheOthersGoOn) {
    MeddlerWorld w;
    int frames = 0;
    w.m->StartRoutine("bad", w.m->Throws());
    w.t->StartRoutine("frames", w.t->EveryFrame(&frames));
    // The exception does not leave Step, or the test would fail here, and the other routine keeps
    // its count of one per frame.
    Frames(w.engine, 5);
    EXPECT_FALSE(w.m->IsRoutineRunning("bad"));
    EXPECT_EQ(frames, 5);
}

TEST(RoutineSafety, ADetachedElementFreedWithoutDestroyNeverHasItsRoutineResumed) {
    Engine engine;
    // The element is never attached to the root, yet its routine runs and counts both frames. The
    // root's tree therefore cannot be what tells the engine that the component is gone.
    std::shared_ptr<Element> loose = Element::Create("loose");
    auto* t = loose->AddComponent<Ticker>();
    int count = 0;
    t->StartRoutine("frames", t->EveryFrame(&count));
    Frames(engine, 2);
    loose.reset();  // frees the component without stopping anything
    Frames(engine, 60);
    EXPECT_EQ(count, 2);
    // The engine also drops the entry for the vanished component rather than keeping it idle.
    EXPECT_EQ(engine.routines().Count(), 0);
}

TEST(RoutineSafety, TheEngineEndsEveryRoutineWhenItGoes) {
    bool gone = false;
    {
        World w;
        w.t->StartRoutine("tick", w.t->EverySecond());
        Frames(w.engine, 3);
        Ticker* t = w.t;
        EXPECT_FALSE(t->frameGone);
        // Reports to a flag outside the world, because a flag inside a component, such as
        // frameGone, is freed together with the engine and could not be read afterwards.
        struct Spy : Component {
            TW_COMPONENT(Spy)
            bool* gone;
            explicit Spy(bool* g) : gone(g) {}
            Routine Idle() {
                FrameGuard guard(gone);
                co_await WaitSeconds{100};
            }
        };
        auto* spy = w.e->AddComponent<Spy>(&gone);
        spy->StartRoutine("idle", spy->Idle());
        // Lets Idle reach its wait, since its guard exists only once the body has begun.
        Frames(w.engine, 1);
    }
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace tw
