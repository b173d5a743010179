// The demo in-process: the pacer gives the game exactly the frames of its
// script while it takes a person's time for touches, its ghost finger and its
// phone read-out; the options of a level's test; which levels it finds.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/LevelJump.h"
#include "app/LevelScripts.h"
#include "app/ScriptPlayer.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/sdl/Sprites.h"

namespace {

using tw::DemoPacer;
using tw::Engine;
using tw::MotionShown;
using tw::ScriptPlayer;
using tw::Vec2;

// Plays small scripts through the pacer and compares what the game saw with the same script played
// straight. A script goes into a ScriptPlayer; PlayStraight steps the engine once per script
// frame, while PlayPaced hands real time to DemoPacer, which decides when the engine steps. Both
// record a text line per engine step, so two runs can be compared as plain lists. The later tests
// check option parsing and level discovery, where the DemoAssets fixture swaps the process-wide
// asset roots and must put them back for the tests that follow.
constexpr double kFrame = 1.0 / 60.0;

/// What the game could see in one frame: its touches and the device's motion.
std::string Seen(Engine& engine) {
    // The frame number is part of the text, so one frame too many or too few shows up as a
    // difference in every later line and not just at the end.
    std::ostringstream s;
    s << engine.Frame() << ":";
    for (const tw::Touch& t : engine.input().touches()) {
        s << " f" << t.fingerId << "@" << t.position.x << "," << t.position.y << "/"
          << static_cast<int>(t.phase);
    }
    const tw::Vec3 a = engine.input().acceleration();
    const tw::Vec3 g = engine.input().gyroRotationRate();
    s << " a" << a.x << "," << a.y << "," << a.z << " g" << g.x << "," << g.y << "," << g.z;
    return s.str();
}

/// Every frame the game sees while the script plays: straight, as the headless
/// runner plays it, or through the pacer spending `tick` of real time a call.
struct Played {
    // One Seen() line for each engine step, in order.
    std::vector<std::string> frames;
    // Game frames times kFrame for a straight run; for a paced run, the tick times the number of
    // Advance calls that returned true.
    double realSeconds = 0;
    std::string error;
};

Played PlayStraight(const std::string& script) {
    Engine engine;
    ScriptPlayer player;
    std::string error;
    player.LoadText(script, &error);
    Played out;
    // Recording hangs on the engine's own step and not on the loop below, because PlayPaced shares
    // this scheme and one Advance call there may step the game several times or not at all.
    engine.afterStep.push_back([&] { out.frames.push_back(Seen(engine)); });
    while (player.Step(engine)) {
        engine.Step(static_cast<float>(kFrame));
    }
    out.realSeconds = static_cast<double>(out.frames.size()) * kFrame;
    out.error = player.error();
    return out;
}

// The tick stands for the display's refresh interval. The pacer gets nothing but this number as
// its clock, so a run of several seconds finishes as fast as the machine can compute it.
Played PlayPaced(const std::string& script, double tick = kFrame) {
    Engine engine;
    ScriptPlayer player;
    std::string error;
    player.LoadText(script, &error);
    DemoPacer pacer(player);
    Played out;
    engine.afterStep.push_back([&] { out.frames.push_back(Seen(engine)); });
    // The guard ends the loop if the pacer never finishes: 100000 calls at 1/60 s are about 1667
    // simulated seconds, far beyond what these scripts need.
    for (int guard = 0; guard < 100000 && pacer.Advance(engine, tick); ++guard) {
        out.realSeconds += tick;
    }
    out.error = player.error();
    return out;
}

TEST(DemoPacer, GivesTheGameExactlyTheFramesOfItsScript) {
    const std::string script =
        "frames 3\n"
        "down 10,20\nmove 300,400\nframes 2\nmove 300,-400\nup 300,-400\n"
        "tap 50,50\n"
        "drag -400,-800 400,800 7\n"
        "down -100,0\ndown 100,0 1\nmove -150,0\nmove 150,0 1\nup -150,0\nup 150,0 1\n"
        "accel 0.7 -0.714 0\nframes 2\naccel 0 0 0\nframes 1\naccel 0 -1 0\n"
        "gyro 0 0 1\nframes 2\ngyro 0 0 0\nwait 0.5\n";
    const Played straight = PlayStraight(script);
    // Whatever the display's rate: 60 Hz, 144 Hz, or 20 Hz with frames to catch up.
    for (double tick : {kFrame, 1.0 / 144, 1.0 / 20}) {
        // At 1/20 s a call covers three game frames (0.05 * 60), so the pacer has to step more
        // than once per call; at 1/144 s a game frame takes 2.4 calls, so many calls must step
        // nothing. The recorded frames may not differ in either case.
        const Played paced = PlayPaced(script, tick);
        EXPECT_EQ(paced.frames, straight.frames) << "display tick " << tick;
        // Equal frames alone would also pass for a pacer that adds no time at all. The extra 3
        // seconds prove that the touches were slowed down for the viewer.
        EXPECT_GT(paced.realSeconds, straight.realSeconds + 3) << "display tick " << tick;
    }
}

TEST(DemoPacer, TakesAPersonsTimeForTouchesAndTheGamesTimeForWaits) {
    struct Case {
        const char* script;
        double atLeast, atMost;  // real seconds
    } cases[] = {
        // Game time plays at the game's rate: 60 frames are a second.
        {"wait 1\n", 1 - 2 * kFrame, 1 + 2 * kFrame},
        // The first touch: the level alone a moment, the finger comes, presses, lifts.
        {"tap 0,0\n", 0.9, 1.6},
        // A long drag on the glass takes the time a finger needs for it.
        {"tap 0,-900\ndrag 0,-900 0,900\n", 1.6 + 0.9, 4},
    };
    for (const Case& c : cases) {
        const Played paced = PlayPaced(c.script);
        // The last case starts from the longest time the tap may take, 1.6 s, and adds 0.9 s. A
        // total of at least 2.5 s therefore means the drag itself took 0.9 s or more, however slow
        // the tap was.
        EXPECT_GE(paced.realSeconds, c.atLeast) << c.script;
        EXPECT_LE(paced.realSeconds, c.atMost) << c.script;
    }
}

// Each pass reads the marks right after Advance, so the ghost and the game's touches are compared
// at the same moment.
TEST(DemoPacer, TheGhostComesDownWhereTheScriptTouchesAndFadesAfterTheLift) {
    Engine engine;
    ScriptPlayer player;
    std::string error;
    player.LoadText("down 100,200\nframes 30\nup 100,200\n", &error);
    DemoPacer pacer(player);
    const Vec2 at{100, 200};
    bool sawApproach = false, sawPressed = false;
    while (pacer.Advance(engine, kFrame)) {
        const auto marks = pacer.Marks();
        // A single finger is scripted, so a second mark would mean that the old ghost stayed
        // behind while a new one was drawn.
        ASSERT_LE(marks.size(), 1u);
        // Three things together make an approach: the game has no touch yet, the finger is not
        // pressed, and it is still more than 20 units from its goal. A mark that simply popped up
        // at the goal would not count.
        if (engine.input().touchCount() == 0 && !marks.empty() && marks[0].press < 0.5f &&
            (marks[0].world - at).Length() > 20) {
            sawApproach = true;  // a ring on its way, before the game is touched
        }
        // A lifted touch is still listed in the frame that ends it, with phase Ended. That frame
        // is left out because the ghost may already be letting go.
        if (engine.input().touchCount() == 1 &&
            engine.input().GetTouch(0).phase != tw::TouchPhase::Ended) {
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0].world, at);
            EXPECT_FLOAT_EQ(marks[0].press, 1);
            sawPressed = true;
        }
    }
    EXPECT_TRUE(sawApproach);
    EXPECT_TRUE(sawPressed);
    EXPECT_FALSE(pacer.Marks().empty()) << "the lifted finger fades, it does not vanish";
    // The script is over, but Advance still has to be called for the fade to move on. 90 calls of
    // 1/60 s give it 1.5 s to finish.
    for (int i = 0; i < 90; ++i) {
        pacer.Advance(engine, kFrame);
    }
    EXPECT_TRUE(pacer.Marks().empty());
}

TEST(DemoPacer, ShowsTiltsShakesAndTurnsAsSuch) {
    struct Case {
        const char* line;
        MotionShown::Kind kind;
        const char* words;
        bool leansFirst;  // real time passes before the game feels it
    } cases[] = {
        {"accel 0.7 -0.714 0", MotionShown::Kind::Tilt, "tilt right", true},
        {"accel -0.7 -0.714 0", MotionShown::Kind::Tilt, "tilt left", true},
        {"accel 0 -0.714 -0.7", MotionShown::Kind::Tilt, "tilt up", true},
        {"accel 0 -0.714 0.7", MotionShown::Kind::Tilt, "tilt down", true},
        {"accel 0 0 0", MotionShown::Kind::Shake, "shake", true},
        {"accel 3 -2.5 0.9", MotionShown::Kind::Shake, "shake", true},
        {"gyro 0 0 1", MotionShown::Kind::Turn, "turn", false},
        {"accel 0 -1 0", MotionShown::Kind::None, "", false},  // at rest: nothing to show
    };
    for (const Case& c : cases) {
        Engine engine;
        ScriptPlayer player;
        std::string error;
        // The 30 frames after the motion line keep the script running, so the motion is still in
        // force when the loop below stops at the first game frame.
        player.LoadText(std::string(c.line) + "\nframes 30\n", &error);
        DemoPacer pacer(player);
        double real = 0;
        // The call that produces the first frame is counted too. A motion without a lead-in
        // therefore gives real = 1/60 s, under the limit of 2/60, while one that leans first needs
        // more than 0.3 s, about 18 calls.
        while (engine.Frame() < 1 && pacer.Advance(engine, kFrame)) {
            real += kFrame;
        }
        EXPECT_EQ(pacer.motion().kind, c.kind) << c.line;
        EXPECT_EQ(pacer.motion().words, c.words) << c.line;
        if (c.leansFirst) {
            EXPECT_GT(real, 0.3) << c.line;
        } else {
            EXPECT_LT(real, 2 * kFrame) << c.line;
        }
    }
}

TEST(DemoPacer, StopsAtABadLineWithItsNumber) {
    // The first two lines are good and play normally; the third stops the run. Searching with
    // rfind from position 0 is a prefix test, so the message may go on after the quoted command.
    const Played paced = PlayPaced("frames 2\ndown 0,0\nfly away\nup 0,0\n");
    EXPECT_EQ(paced.error.rfind("line 3: unknown command 'fly'", 0), 0u) << paced.error;
}

TEST(LevelTestOptions, TakeTheGameOptionsOfTheScriptsArgsLine) {
    struct Case {
        const char* script;
        const char* error;  // "" when it applies
    } cases[] = {
        {"# args: --gender 2 --organic 1 --level 23 --seed 23\nframes 1\n", ""},
        {"# A comment first\n# args: --gender 1 --position 3 --language 4\n", ""},
        {"frames 1\n", ""},  // no args line: the defaults
        {"# args: --gender 1 --server http://x/\n", "--server is not an option"},
        {"# args: --gender\n", "--gender has no value"},
        {"# args: --gender 3\n", "--gender 3 is out of range"},
        {"# args: --organic x\n", "--organic x is out of range"},
        {"# args: --seed -1\n", "--seed -1 is out of range"},
    };
    for (const Case& c : cases) {
        tw::AppOptions base;
        // A value that no script sets, so it can reach the result only by being carried over from
        // the base options.
        base.windowWidth = 400;
        tw::AppOptions o;
        std::string error;
        const bool ok = tw::LevelTestOptions(c.script, base, &o, &error);
        if (*c.error) {
            EXPECT_FALSE(ok) << c.script;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.script << ": " << error;
            continue;
        }
        ASSERT_TRUE(ok) << c.script << ": " << error;
        EXPECT_EQ(o.windowWidth, 400) << "the window's own options stay";
    }
    tw::AppOptions o;
    std::string error;
    ASSERT_TRUE(tw::LevelTestOptions("# args: --gender 2 --organic 1 --level 23 --seed 23\n",
                                     tw::AppOptions{}, &o, &error));
    EXPECT_EQ(o.gender, 2);
    EXPECT_EQ(o.organic, 1);
    EXPECT_EQ(o.level, 23);
    EXPECT_EQ(o.seed, 23u);
    EXPECT_FALSE(o.position);
    // Where the test starts replaces where the base would.
    tw::AppOptions atLevel;
    atLevel.level = 5;
    // Here o still holds level 23 from the call above and the base holds level 5. Neither may
    // survive next to position 3, or the test would have two starting points.
    ASSERT_TRUE(tw::LevelTestOptions("# args: --gender 1 --position 3\n", atLevel, &o, &error));
    EXPECT_EQ(o.position, 3);
    EXPECT_FALSE(o.level);
}

/// A folder of assets of its own for one test; the usual roots come back after it.
class DemoAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before SetAssetRoots below, which replaces the list that TearDown needs.
        saved_ = tw::Files::AssetRoots();
        dir_ = std::filesystem::temp_directory_path() / "tw_demo_assets_";
        // The process id keeps test programs running side by side out of each other's folder. The
        // += appends to the name without a separator, giving for example tw_demo_assets_4711.
        dir_ += std::to_string(::getpid());
        // An output stream creates a file but not its folder, so both folders must exist before
        // Write is called.
        std::filesystem::create_directories(dir_ / "Prefabs/Level");
        std::filesystem::create_directories(dir_ / "Demo");
        // The temporary folder becomes the only root, so the levels the game ships cannot slip
        // into the expected lists.
        tw::Files::SetAssetRoots({dir_.string()});
    }
    void TearDown() override {
        tw::Files::SetAssetRoots(saved_);
        std::filesystem::remove_all(dir_);
    }
    // The contents are the same for layouts and scripts, as these tests turn on which files exist.
    // The stream is a temporary, so the file is closed when the statement ends.
    void Write(const std::string& rel) { std::ofstream(dir_ / rel) << "{}\n"; }
    std::vector<std::string> saved_;
    std::filesystem::path dir_;
};

TEST_F(DemoAssets, FindsEveryLevelWithAScreenAndAScriptWithNoListToEdit) {
    Write("Prefabs/Level/UILevel12.json");
    Write("Demo/UILevel12.solve.script");
    Write("Prefabs/Level/UILevel3.json");
    Write("Demo/UILevel3.solve.script");
    Write("Prefabs/Level/UILevel7.json");  // a screen without a script
    Write("Demo/UILevel9.solve.script");   // a script without a screen
    // Levels 7 and 9 have only one half and are left out. The order is numeric: sorted as text, 12
    // would come before 3.
    EXPECT_EQ(tw::DemoLevels(), (std::vector<double>{3, 12}));
    std::vector<double> levels;
    std::string error;
    EXPECT_TRUE(tw::ChooseDemoLevels("all", &levels, &error)) << error;
    EXPECT_EQ(levels, (std::vector<double>{3, 12}));
    // The vector still holds 3 and 12 from the call above, so this also checks that the result is
    // replaced and not appended to.
    EXPECT_TRUE(tw::ChooseDemoLevels("12", &levels, &error)) << error;
    EXPECT_EQ(levels, (std::vector<double>{12}));

    struct Case {
        const char* which;
        const char* error;
    } cases[] = {
        {"7", "level 7 has no scripted solution (UILevel7.solve.script"},
        {"9", "level 9 has no screen in this build (levels with a demo: 3, 12)"},
        {"1000", "level 1000 has no screen"},
        {"x", "--demo wants a level number or \"all\", got \"x\""},
        {"0", "got \"0\""},
        {"-3", "got \"-3\""},
        {"1.5", "got \"1.5\""},
        {"", "got \"\""},
    };
    for (const Case& c : cases) {
        // Level 1000 has neither file and is reported for its missing screen, so the screen is the
        // first thing to be missed. The last five inputs are not positive whole numbers and are
        // quoted back in the message.
        EXPECT_FALSE(tw::ChooseDemoLevels(c.which, &levels, &error)) << c.which;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.which << ": " << error;
    }
}

TEST_F(DemoAssets, AllWithoutAnyScriptIsAnErrorNotAnEmptyDemo) {
    std::vector<double> levels;
    std::string error;
    EXPECT_FALSE(tw::ChooseDemoLevels("all", &levels, &error));
    EXPECT_NE(error.find("no level with a demo script"), std::string::npos) << error;
}

TEST_F(DemoAssets, LevelKeysStepThroughTheLevelsWithAScreenBothWays) {
    for (const char* n : {"2", "5", "6", "51"}) {
        Write(std::string("Prefabs/Level/UILevel") + n + ".json");
    }
    std::vector<double> forward, backward;
    // Zero serves as the start below the first level and as the sign that no level is left: 0, 2,
    // 5, 6, 51, 0. The step must never return the level it was given, or this loop would not end.
    for (double n = tw::NextLevelWithScreen(0, 1); n != 0; n = tw::NextLevelWithScreen(n, 1)) {
        forward.push_back(n);
    }
    // A start far above the highest level; it need not be a level that exists.
    for (double n = tw::NextLevelWithScreen(1e6, -1); n != 0; n = tw::NextLevelWithScreen(n, -1)) {
        backward.push_back(n);
    }
    EXPECT_EQ(forward, (std::vector<double>{2, 5, 6, 51}));
    EXPECT_EQ(backward, (std::vector<double>{51, 6, 5, 2}));
    EXPECT_EQ(tw::NextLevelWithScreen(5, 1), 6);
    EXPECT_EQ(tw::NextLevelWithScreen(5, -1), 2);
}

TEST(DemoScripts, TheBuildCopiesEveryLevelsSolveScriptForTheDemo) {
    tw::sdl::InstallAssetProviders();
    namespace fs = std::filesystem;
    int scripts = 0;
    for (const auto& e :
         fs::recursive_directory_iterator(fs::path(TW_SOURCE_DIR) / "src/levels/catalogue")) {
        const std::string name = e.path().filename().string();
        // The suffix is 13 characters long. The length check comes first because size() is
        // unsigned: for a shorter name the subtraction would wrap around and substr would throw.
        if (name.size() < 13 || name.substr(name.size() - 13) != ".solve.script") {
            continue;
        }
        ++scripts;
        std::string copied, error;
        // Only the file name is kept, so scripts from all catalogue folders land in one flat Demo
        // folder and their names must be unique.
        ASSERT_TRUE(tw::Files::ReadAsset("Demo/" + name, &copied, &error)) << error;
        std::ifstream in(e.path());
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(copied, source) << name;
    }
    // Without this count, a catalogue in which no file matches the suffix would pass with nothing
    // compared.
    EXPECT_GT(scripts, 0);
}

}  // namespace
