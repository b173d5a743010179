// The device-motion levels 78, 80, 85 and 95, played on their shipped layouts
// with the acceleration set frame by frame as a phone's sensor (or the desktop
// window's keys) would: the tilt threshold, the boy's arrival and the gifts, the
// die's rolls and its face, the swings and the dizzy child, and what readings no
// phone gives, a sensor that never reports and a level closed mid-roll do.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/sdl/StandIns.h"
#include "level_fixture.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

class MotionLevel : public LevelTest {
protected:
    MotionLevel() { opening = {.frames = 2, .freshTrace = true}; }
    /// Opens the shipped level (position 2 is a plain screen).
    void Open(double number) { OpenShipped(number, {1}); }
    float X(const std::string& path) const { return At(path).x; }
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// --- level 85: the car on the bridge ---------------------------------------------------

TEST_F(MotionLevel, Level85RollsTheCarOnlyFromHalfAGRightAndTenUnitsAFrame) {
    Open(85);
    const float start = X("imgCar");
    struct Case {
        float x;
        int frames;
        float moved;  // since the case before
    };
    const Case cases[] = {
        {0.49f, 30, 0}, {0.5f, 1, 10}, {0.5f, 5, 50}, {0, 20, 0}, {-0.9f, 20, 0}, {0.9f, 3, 30},
    };
    float was = start;
    for (const Case& c : cases) {
        Accel(c.x, -0.8f, 0, c.frames);
        EXPECT_FLOAT_EQ(X("imgCar") - was, c.moved) << "x = " << c.x;
        was = X("imgCar");
    }
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(MotionLevel, Level85IsSolvedOnTheFirstTiltedFrameAfterTheCarReached400) {
    Open(85);
    const int frames = static_cast<int>((400 - Find("imgCar")->LocalPosition().x) / 10);
    Accel(0.6f, -0.8f, 0, frames);
    EXPECT_FLOAT_EQ(Find("imgCar")->LocalPosition().x, 400);
    Accel(0, -1, 0, 30);  // arrived, but no tilted frame since
    EXPECT_EQ(Corrects(), 0u);
    Accel(0.6f, -0.8f, 0, 30);
    EXPECT_FLOAT_EQ(Find("imgCar")->LocalPosition().x, 400) << "it rolled past the bank";
    EXPECT_EQ(Reports(), std::vector<std::string>{"correct 0 -300 2"});
}

// --- level 78: the boy on the bench ----------------------------------------------------

TEST_F(MotionLevel, Level78GiftsOnEitherOfThemAreWrongElsewhereSilentAndAllGoBack) {
    Open(78);
    struct Case {
        const char* gift;
        const char* onto;  // null: the grass
        bool wrong;
    };
    const Case cases[] = {
        {"imgFlower", "imgBench/imgGirl", true},
        {"imgFood", "imgBench/imgBoy", true},
        {"imgGameConsole", nullptr, false},
        {"imgFlower", "imgBench/trsTarget", false},  // the empty seat between them
    };
    for (const Case& c : cases) {
        const Vec2 home = At(c.gift);
        const size_t before = Wrongs();
        DropItem(c.gift, c.onto ? At(c.onto) + Vec2{40, 150} : Vec2{400, -250}, 10);
        EXPECT_EQ(Wrongs() - before, c.wrong ? 1u : 0u) << c.gift;
        EXPECT_EQ(At(c.gift), home) << c.gift << " did not go back";
    }
    EXPECT_EQ(Corrects(), 0u);
}

TEST_F(MotionLevel, Level78TheArrivalFadesThemIntoTheCoupleAndSolvesHalfASecondLater) {
    Open(78);
    EXPECT_FALSE(Shown("imgBench/imgTogether"));
    const Vec2 gift = At("imgFood");
    Down({gift.x, gift.y});  // a gift held while he arrives
    Move({gift.x, gift.y + 40});
    Accel(0.6f, -0.8f, 0, 36);  // 35 steps of 10 to the seat beside her, then the arrival
    EXPECT_FLOAT_EQ(X("imgBench/imgBoy"), X("imgBench/trsTarget"));
    EXPECT_TRUE(Shown("imgBench/imgTogether"));
    EXPECT_EQ(At("imgFood"), gift) << "the held gift did not go back at the arrival";
    Up({gift.x, gift.y + 200});
    Frames(20);
    EXPECT_EQ(Corrects(), 0u) << "solved before the fade ended";
    EXPECT_EQ(Wrongs(), 0u);
    Frames(11);
    EXPECT_EQ(Reports(), std::vector<std::string>{"correct 0 -300 2"});
    EXPECT_FALSE(Shown("imgBench/imgBoy"));
    EXPECT_FALSE(Shown("imgBench/imgGirl"));
    EXPECT_FLOAT_EQ(Find("imgBench/imgTogether")->GetComponent<Image>()->GetAlpha(), 1);
}

// --- level 80: the die -----------------------------------------------------------------

class Level80 : public MotionLevel {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(80)); }
    /// Throws and plays the roll to its end; the face it showed.
    std::string Roll() {
        Jolt();
        Frames(125);
        return SpriteOf("AniDice/imgDice");
    }
};

TEST_F(Level80, TheFourthRollAlwaysShowsSixAndSolvesWhateverTheFirstThreeShowed) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ReopenLevel();
        engine.random().Seed(seed);
        std::vector<std::string> faces;
        while (Corrects() == 0 && faces.size() < 4) {
            faces.push_back(Roll());
        }
        ASSERT_EQ(Corrects(), 1u);
        EXPECT_EQ(faces.back(), "Atlas/Level80:dice2_6");
        for (size_t i = 0; i + 1 < faces.size(); ++i) {
            EXPECT_NE(faces[i], "Atlas/Level80:dice2_6");
        }
        EXPECT_EQ(Wrongs(), faces.size() - 1);
    }
}

TEST_F(Level80, TheFirstThreeRollsDrawEveryFaceOverManyGames) {
    std::vector<int> seen(7, 0);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        ReopenLevel();
        engine.random().Seed(seed);
        const std::string face = Roll();
        seen[static_cast<size_t>(face.back() - '0')]++;
    }
    for (int face = 1; face <= 6; ++face) {
        EXPECT_GT(seen[static_cast<size_t>(face)], 0) << "face " << face << " never came";
    }
}

TEST_F(Level80, TheFaceShowsAfter1point6SecondsAndAShakeDuringTheRollStartsNothing) {
    Jolt();  // the throw: this frame and the next are the roll's first two
    Frames(93);
    EXPECT_FALSE(Shown("AniDice/imgDice")) << "the face showed before 1.6 s";
    Jolt(3);  // during the roll
    EXPECT_TRUE(Shown("AniDice/imgDice"));
    Frames(40);
    EXPECT_EQ(Reports().size(), 1u) << "a shake during the roll threw again";
    Frames(150);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(Level80, ALevelClosedMidRollLeavesNothingRunning) {
    const int tweensBefore = engine.tweens().ActiveCount();
    const int routinesBefore = engine.routines().Count();
    Jolt();
    Frames(30);
    ASSERT_GT(engine.tweens().ActiveCount(), tweensBefore) << "no roll under way";
    ui->OpenLevel(2);  // another position: the level goes mid-roll
    Frames(2);
    EXPECT_EQ(ui->GetUI("UILevel80"), nullptr);
    EXPECT_LE(engine.tweens().ActiveCount(), tweensBefore);
    EXPECT_LE(engine.routines().Count(), routinesBefore);
    Frames(240);
    EXPECT_TRUE(Reports().empty()) << "the closed roll reported";
}

// --- level 95: the swings --------------------------------------------------------------

TEST_F(MotionLevel, Level95SixShakenFramesMakeTheThirdChildDizzyAndOnlyThenRight) {
    Open(95);
    Tap(At("Content/Kid3"));
    Jolt(5);
    Frames(30);
    EXPECT_EQ(SpriteOf("Content/Kid3"), "Atlas/Level95:kid3") << "five frames made it dizzy";
    Tap(At("Content/Kid3"));
    Jolt(1);  // the sixth, another shake: they need not be one
    EXPECT_EQ(SpriteOf("Content/Kid3"), "Atlas/Level95:dizzy");
    for (const char* other : {"Content/Kid1", "Content/Kid2", "Content/Kid4"}) {
        Tap(At(other));
    }
    EXPECT_EQ(Wrongs(), 5u);
    EXPECT_EQ(Corrects(), 0u);
    Frames(120);
    Tap(At("Content/Kid3"));  // still swinging a little: the mark is where the tap found it
    const Vec2 kid = At("Content/Kid3");
    ASSERT_EQ(Corrects(), 1u);
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(TracedKind("correct")[0].c_str(), "correct %f %f", &x, &y), 2);
    EXPECT_NEAR(x, kid.x, 1) << "not on the child (it swings on by a frame at most)";
    EXPECT_NEAR(y, kid.y, 1);
}

TEST_F(MotionLevel, Level95SwingsRideOutAShakeWithinReachAndSettle) {
    Open(95);
    const Vec2 home = At("Content/Kid4");
    Jolt(120);  // two seconds of shaking
    float widest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(Find("Content/Kid4")->LocalRotation()));
    }
    EXPECT_GT(widest, 5.0f) << "the swings did not move";
    EXPECT_LE(widest, 15.0f);
    Frames(600);
    EXPECT_NEAR(At("Content/Kid4").x, home.x, 2) << "the swing did not settle";
}

// --- bad input -------------------------------------------------------------------------

struct WildLevel {
    double number;
    const char* moving;  // what motion would move: it must stay where it is
};
const WildLevel kWildLevels[] = {
    {78, "imgBench/imgBoy"}, {80, "AniDice"}, {85, "imgCar"}, {95, "Content/Kid3"}};

TEST_F(MotionLevel, ReadingsNoPhoneGivesAndReadingsThatAreNoNumberMoveNothingAndAreLoggedOnce) {
    for (const WildLevel& w : kWildLevels) {
        SCOPED_TRACE("level " + Tool::PlainNumber(w.number));
        LogLines log;
        Open(w.number);
        const Vec2 start = At(w.moving);
        const std::string name = "UILevel" + Tool::PlainNumber(w.number);
        for (int i = 0; i < 600; ++i) {  // ten seconds of a broken sensor
            const float g = i % 2 ? 300.0f : -300.0f;
            Accel(i % 3 ? g : 0.7f, i % 3 ? -g : kNaN, i % 5 ? 0 : kInf);
        }
        Accel(0, -1, 0, 120);
        EXPECT_EQ(At(w.moving), start);
        EXPECT_TRUE(Reports().empty());
        if (w.number == 95) {
            EXPECT_EQ(SpriteOf("Content/Kid3"), "Atlas/Level95:kid3");
        }
        EXPECT_EQ(log.With({name, "not a number"}).size(), 1u);
        EXPECT_EQ(log.With({name, "beyond the 32 g"}).size(), 1u);
    }
}

TEST_F(MotionLevel, ASensorThatNeverReportsLeavesEveryLevelWaiting) {
    for (const WildLevel& w : kWildLevels) {
        SCOPED_TRACE("level " + Tool::PlainNumber(w.number));
        Open(w.number);  // at rest, as the input stands when no reading ever came
        const Vec2 start = At(w.moving);
        Frames(600);
        EXPECT_EQ(At(w.moving), start);
        EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(MotionLevel, ALongHardRealShakeThrowsTheDieAgainAndAgainAndSolvesItOnlyByTheRules) {
    Open(80);
    for (int i = 0; i < 60 * 15; ++i) {  // fifteen seconds at the edge of a phone's range
        Accel(i % 2 ? 30.0f : -30.0f, i % 2 ? -30.0f : 30.0f);
    }
    ASSERT_EQ(Corrects(), 1u) << "the fourth roll at the latest shows six";
    EXPECT_LE(Wrongs(), 3u);
    EXPECT_EQ(SpriteOf("AniDice/imgDice"), "Atlas/Level80:dice2_6");
}

// --- the desktop window's keys ---------------------------------------------------------

TEST_F(MotionLevel, TheDesktopArrowKeyTiltsTheCarAndTheBoyAcross) {
    for (double number : {85.0, 78.0}) {
        Open(number);
        sdl::StandIns keys;
        keys.SetTilt(sdl::StandIns::Tilt::Left, true);
        DesktopFrames(keys, 30);
        keys.SetTilt(sdl::StandIns::Tilt::Left, false);
        keys.SetTilt(sdl::StandIns::Tilt::Right, true);  // the right arrow: 0.7 g
        DesktopFrames(keys, 150);
        EXPECT_EQ(Corrects(), 1u) << "level " << number;
    }
}

TEST_F(MotionLevel, TheDesktopShakeKeyThrowsTheDieAndMakesTheChildDizzy) {
    Open(80);
    sdl::StandIns keys;
    keys.Shake();  // the S key
    DesktopFrames(keys, 130);
    EXPECT_EQ(Reports().size(), 1u) << "one press, one throw";
    Open(95);
    keys.Shake();
    DesktopFrames(keys, 20);
    EXPECT_EQ(SpriteOf("Content/Kid3"), "Atlas/Level95:dizzy");
}

}  // namespace
}  // namespace tw::test
