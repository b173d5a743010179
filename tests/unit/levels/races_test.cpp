// The race levels on their shipped layouts: 79 (hold the rabbit so that the
// tortoise wins) and 89 (tap the tortoise so that it sprints). Time is counted
// in frames of 1/60 s from the frame in which the start control is tapped,
// which is the race's first frame.

#include <cmath>
#include <ostream>
#include <string>

#include "engine/Element.h"
#include "engine/Image.h"
#include "level_fixture.h"

namespace tw::test {
namespace {

constexpr const char* kRabbit = "Content/Runway/Rabbit";
constexpr const char* kTortoise = "Content/Runway/Tortoise";
constexpr const char* kStart = "Content/Start";

class Race : public LevelTest {
protected:
    float LocalX(const std::string& path) const {
        const Element* e = Find(path);
        EXPECT_NE(e, nullptr) << path;
        return e ? e->LocalPosition().x : NAN;
    }
    /// Taps the start control; the race's first frame is the tap's last.
    void StartRace() {
        Tap(At(kStart));
        raceFrames = 1;
    }
    /// Runs the race on to `seconds` after its start.
    void RunTo(float seconds) {
        const int target = static_cast<int>(std::lround(seconds * 60));
        while (raceFrames < target) {
            Step();
        }
    }
    /// One frame of the race, with a pointer event or without.
    void Step() {
        Frames(1);
        ++raceFrames;
    }
    void Press(const std::string& path) {
        Down(At(path));
        ++raceFrames;
    }
    void Release(const std::string& path) {
        Up(At(path));
        ++raceFrames;
    }
    /// Runs until a marker of `kind` shows, at most `limit` seconds more; the race
    /// time it showed at, or -1.
    float RunUntil(const char* kind, float limit) {
        const size_t before = TracedKind(kind).size();
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            Step();
            if (TracedKind(kind).size() > before) {
                return static_cast<float>(raceFrames) / 60;
            }
        }
        return -1;
    }
    size_t Count(const char* kind) const { return TracedKind(kind).size(); }

    int raceFrames = 0;
};

/// Where a tween of the game's default ease (out-quad) from `from` to `to` over
/// `seconds` stands after `t` seconds.
float OutQuad(float from, float to, float seconds, float t) {
    const float u = std::fmin(t / seconds, 1.0f);
    return from + (to - from) * (1 - (1 - u) * (1 - u));
}

// --- level 79 --------------------------------------------------------------------

class Level79 : public Race {
protected:
    void SetUp() override {
        OpenShipped(79);
        ASSERT_NE(level, nullptr);
        rabbitMark = LocalX(kRabbit);
        tortoiseMark = LocalX(kTortoise);
    }
    float rabbitMark = 0, tortoiseMark = 0;
};

TEST_F(Level79, LeftAloneTheRabbitArrivesAfterFiveSecondsAndBothGoBackToTheirMarks) {
    StartRace();
    EXPECT_NEAR(RunUntil("wrong", 6), 5.0f, 1.5f / 60);
    EXPECT_EQ(TracedKind("wrong").back(), "wrong 0 0");
    EXPECT_EQ(LocalX(kRabbit), rabbitMark);
    EXPECT_EQ(LocalX(kTortoise), tortoiseMark);
    // The tortoise's run was cancelled: it never arrives, and the animals stand still.
    RunTo(10);
    EXPECT_EQ(Count("correct"), 0u);
    EXPECT_EQ(Count("wrong"), 1u);
    EXPECT_EQ(LocalX(kTortoise), tortoiseMark);
    EXPECT_FALSE(level->Solved());
}

TEST_F(Level79, HeldFromOneToFourSecondsTheRabbitResumesWhereItStoppedAndTheTortoiseWinsAtSeven) {
    StartRace();
    RunTo(1);
    Press(kRabbit);
    const float heldAt = LocalX(kRabbit);
    const std::string sprite = SpriteOf(kRabbit);
    RunTo(4);
    EXPECT_EQ(LocalX(kRabbit), heldAt) << "the rabbit moved while held";
    EXPECT_EQ(SpriteOf(kRabbit), sprite) << "the rabbit flipped its picture while held";
    EXPECT_GT(LocalX(kTortoise), OutQuad(tortoiseMark, 355, 7, 3.5f)) << "the tortoise waited";
    Release(kRabbit);
    EXPECT_NEAR(LocalX(kRabbit), heldAt, 10) << "the rabbit did not go on from where it stood";

    EXPECT_NEAR(RunUntil("correct", 3), 7.0f, 1.5f / 60);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
    // Its run had four of its five seconds behind it: it would have arrived at 8 s.
    EXPECT_NEAR(LocalX(kRabbit), OutQuad(rabbitMark, 395, 5, 4), 3);
    EXPECT_LT(LocalX(kRabbit), 395);
    RunTo(9);
    EXPECT_EQ(Count("wrong"), 0u);
}

struct HoldCase {
    float from, seconds;
    const char* winner;  // "correct" (the tortoise) or "wrong" (the rabbit)
    float at;            // race seconds of the marker
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << "held " << c.seconds << " s from " << c.from << " s";
}

class Level79Holds : public Level79, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Level79Holds, TheTortoiseWinsOnlyWhenTheRabbitWasHeldTwoSecondsOrMore) {
    const HoldCase& c = GetParam();
    StartRace();
    RunTo(c.from);
    Press(kRabbit);
    RunTo(c.from + c.seconds);
    Release(kRabbit);
    const char* loser = std::string(c.winner) == "correct" ? "wrong" : "correct";
    EXPECT_NEAR(RunUntil(c.winner, 8), c.at, 1.5f / 60);
    RunTo(12);
    EXPECT_EQ(Count(c.winner), 1u);
    EXPECT_EQ(Count(loser), 0u);
}

INSTANTIATE_TEST_SUITE_P(Holds, Level79Holds,
                         ::testing::Values(HoldCase{1, 3, "correct", 7},
                                           HoldCase{0.5f, 2.1f, "correct", 7},
                                           HoldCase{1, 1.9f, "wrong", 6.9f},
                                           HoldCase{4.5f, 0.4f, "wrong", 5.4f},
                                           // both arrive in the same frame: the tortoise
                                           HoldCase{2, 2, "correct", 7}));

TEST_F(Level79, ARacePausedAndResumedFiftyTimesKeepsItsProgressAndReportsOnce) {
    StartRace();
    // Fifty presses of three frames, two frames apart: 2.5 s held in all.
    const int held = 50 * 3;
    for (int i = 0; i < 50; ++i) {
        Press(kRabbit);
        const float heldAt = LocalX(kRabbit);
        Step();
        Step();
        EXPECT_EQ(LocalX(kRabbit), heldAt);
        Release(kRabbit);
        Step();
    }
    const float running = static_cast<float>(raceFrames - held) / 60;
    EXPECT_NEAR(LocalX(kRabbit), OutQuad(rabbitMark, 395, 5, running), 2);
    EXPECT_NEAR(RunUntil("correct", 4), 7.0f, 1.5f / 60);
    // The win ends the race for good: presses, releases and starts change nothing.
    const float rabbitAt = LocalX(kRabbit);
    Tap(At(kRabbit));
    Tap(At(kStart));
    RunTo(14);
    EXPECT_EQ(Count("correct"), 1u);
    EXPECT_EQ(Count("wrong"), 0u);
    EXPECT_EQ(LocalX(kRabbit), rabbitAt);
}

TEST_F(Level79, EachStartRestartsTheRaceFromTheMarksAndOnlyTheLastOneReports) {
    for (int i = 0; i < 10; ++i) {
        StartRace();
        RunTo(3);
    }
    EXPECT_NEAR(LocalX(kRabbit), OutQuad(rabbitMark, 395, 5, 3), 2);
    EXPECT_NEAR(RunUntil("wrong", 4), 5.0f, 1.5f / 60);
    RunTo(12);
    EXPECT_EQ(Count("wrong"), 1u);
    EXPECT_EQ(Count("correct"), 0u);
}

TEST_F(Level79, APressBeforeAnyRaceMovesNothingButItsReleaseSetsTheAnimalsFlipping) {
    Tap(At(kRabbit));
    EXPECT_EQ(SpriteOf(kRabbit), "Atlas/Level79:rabbit1");
    Frames(6);  // the rabbit's machine first shows its second picture after 0.1 s
    EXPECT_EQ(SpriteOf(kRabbit), "Atlas/Level79:rabbit2");
    Frames(6);
    EXPECT_EQ(SpriteOf(kRabbit), "Atlas/Level79:rabbit3");
    Frames(6);
    EXPECT_EQ(SpriteOf(kRabbit), "Atlas/Level79:rabbit1");
    Frames(6);
    EXPECT_EQ(SpriteOf(kTortoise), "Atlas/Level79:tortoise2");  // after 0.4 s
    EXPECT_EQ(LocalX(kRabbit), rabbitMark);
    EXPECT_EQ(LocalX(kTortoise), tortoiseMark);
    Frames(600);
    EXPECT_EQ(Count("wrong") + Count("correct"), 0u);
}

// --- level 89 --------------------------------------------------------------------

class Level89 : public Race {
protected:
    void SetUp() override {
        OpenShipped(89);
        ASSERT_NE(level, nullptr);
        tortoiseMark = LocalX(kTortoise);
        rabbitMark = LocalX(kRabbit);
    }
    void PlaceTortoise(float x) {
        Element* t = Find(kTortoise);
        Vec3 p = t->LocalPosition();
        p.x = x;
        t->SetLocalPosition(p);
    }
    float tortoiseMark = 0, rabbitMark = 0;
};

TEST_F(Level89, TheFinishIsLocalX365TestedOnEveryFrameRaceOrNot) {
    PlaceTortoise(364.99f);
    Frames(30);
    EXPECT_EQ(Count("correct"), 0u);
    EXPECT_EQ(LocalX(kTortoise), 364.99f) << "the tortoise walked without a race";
    PlaceTortoise(365);
    Frames(1);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 0 2"});
}

TEST_F(Level89, InARaceTheTortoiseWinsOnTheFrameItReaches365AndTheRabbitStops) {
    StartRace();
    PlaceTortoise(365 - 60 * 1.0f);  // one second of walking from the finish
    EXPECT_NEAR(RunUntil("correct", 2), 1.0f, 1.5f / 60);
    EXPECT_GE(LocalX(kTortoise), 365);
    const float rabbitAt = LocalX(kRabbit);
    EXPECT_GT(rabbitAt, rabbitMark);
    Tap(At(kTortoise));
    Tap(At(kStart));
    RunTo(10);
    EXPECT_EQ(LocalX(kRabbit), rabbitAt);
    EXPECT_GE(LocalX(kTortoise), 365);
    EXPECT_EQ(Count("correct"), 1u);
    EXPECT_EQ(Count("wrong"), 0u);
}

struct PressCase {
    int frames;   // frames the finger is down, its press frame included
    float extra;  // units beyond walking
};
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << "a press of " << c.frames << " frames";
}

class Level89Presses : public Level89, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Level89Presses, EachPressIsOneSprintThatEndsWithTheFingerOrAfter008Seconds) {
    StartRace();
    RunTo(0.5f);
    const float before = LocalX(kTortoise);
    const int from = raceFrames;
    Press(kTortoise);
    for (int i = 1; i < GetParam().frames; ++i) {
        Step();
    }
    Release(kTortoise);
    RunTo(2.5f);
    const float walked = 60.0f * static_cast<float>(raceFrames - from) / 60;
    EXPECT_NEAR(LocalX(kTortoise) - before - walked, GetParam().extra, 0.05f);
}

// At 60 frames a second a sprint has four frames at 400 (the fifth reaches 0.08 s).
INSTANTIATE_TEST_SUITE_P(Presses, Level89Presses,
                         ::testing::Values(PressCase{1, 340.0f / 60}, PressCase{2, 680.0f / 60},
                                           PressCase{4, 1360.0f / 60}, PressCase{5, 1360.0f / 60},
                                           PressCase{60, 1360.0f / 60}));

TEST_F(Level89, AfterTheRabbitWinsTheTortoiseStandsOnItsMarkUntilTheNextStart) {
    StartRace();
    EXPECT_NEAR(RunUntil("wrong", 8), 7.0f, 1.5f / 60);
    EXPECT_EQ(TracedKind("wrong").back(), "wrong 0 0");
    EXPECT_EQ(LocalX(kTortoise), tortoiseMark);
    EXPECT_EQ(LocalX(kRabbit), rabbitMark);
    Tap(At(kTortoise));
    Frames(120);
    EXPECT_EQ(LocalX(kTortoise), tortoiseMark);
    StartRace();
    RunTo(1);
    EXPECT_GT(LocalX(kTortoise), tortoiseMark + 55);
}

}  // namespace
}  // namespace tw::test
