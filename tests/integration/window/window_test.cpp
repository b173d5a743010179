// The real binary in a window under Xvfb: a script drags a tile through the
// same input path as the mouse, the window saves what it drew, and the test
// looks for the tile where the drag left it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/Picture.h"

namespace {

using tw::test::Near;
using tw::test::Picture;
using tw::test::Rgb;

// A file that is missing or empty comes back as "", so the searches in the tests fail with a
// message rather than an exception.
std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Outcome {
    // This is the raw value of std::system, not an exit code; 0 still means that the command
    // succeeded.
    int status = -1;
    std::string log;
    std::string png;
};

/// Runs the binary; `window` empty means --headless.
Outcome Play(const std::string& name, const std::string& driver, const std::string& window,
             const std::string& layout = "Prefabs/Demo/WindowTest") {
    // The same drag script runs in both modes, and `driver` counts only when a window is asked
    // for. The files are named after `name`, so tests that could run at once need different names.
    Outcome r;
    r.png = std::string(TW_WINDOW_OUT) + "/" + name + ".png";
    std::string log = std::string(TW_WINDOW_OUT) + "/" + name + ".log";
    // A picture left by an earlier run would otherwise pass for this one's when the program saves
    // nothing.
    std::remove(r.png.c_str());
    std::string args = std::string(" --layout ") + layout + " --script " + TW_WINDOW_DIR +
                       "/drag_tile.txt --screenshot " + r.png + " --data-dir " + TW_WINDOW_OUT;
    std::string cmd;
    if (window.empty()) {
        cmd = std::string("SDL_VIDEODRIVER=dummy ") + TINKERWIT_BIN + " --headless" + args;
    } else {
        // The -a option picks a free display number, so several runs can share the machine. The
        // virtual screen of 1200x2000 leaves room for the largest window used here, 1080x1920.
        cmd = "SDL_RENDER_DRIVER=" + driver + " xvfb-run -a -s '-screen 0 1200x2000x24' " +
              TINKERWIT_BIN + " --window " + window + args;
    }
    cmd += " >/dev/null 2>" + log;
    r.status = std::system(cmd.c_str());
    r.log = Slurp(log);
    return r;
}

const Rgb kBoard{0x20, 0x30, 0x4a};
const Rgb kStar{0xff, 0xac, 0x33};

TEST(WindowTest, TheScriptDragsTheTileInTheSoftwareRenderedWindow) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    Outcome r = Play("software", "software", "540x960");
    ASSERT_EQ(r.status, 0) << r.log;
    // SDL may end up with a different renderer from the one named in the variable; the log line
    // shows which one it was.
    EXPECT_NE(r.log.find("window 540x960 renderer software"), std::string::npos) << r.log;
    Picture p(r.png);
    ASSERT_TRUE(p.ok()) << r.png;
    ASSERT_EQ(p.w(), 540);
    ASSERT_EQ(p.h(), 960);
    // Not blank: the board, the label and the star make many colours.
    std::set<uint32_t> colours;
    // Every seventh pixel gives 78 columns by 138 rows. Each colour is packed into one number,
    // kBoard as 0x20304a, so the set counts distinct colours.
    for (int y = 0; y < p.h(); y += 7) {
        for (int x = 0; x < p.w(); x += 7) {
            Rgb c = p.At(x, y);
            colours.insert(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    }
    EXPECT_GT(colours.size(), 8u);
    // The window shows the reference layout at half size: world (200, 300) is
    // pixel (270 + 100, 480 - 150). The tile left the centre.
    EXPECT_TRUE(Near(p.At(370, 336), kStar, 24));
    EXPECT_TRUE(Near(p.At(270, 480), kBoard, 6));
}

TEST(WindowTest, TheOpenGlEs2RendererDrawsTheSameScene) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    Outcome r = Play("gles2", "opengles2", "540x960");
    ASSERT_EQ(r.status, 0) << r.log;
    // The status is checked before this, so a crash fails the test, and only a run that ended up
    // with another renderer is skipped.
    if (r.log.find("renderer opengles2") == std::string::npos) {
        GTEST_SKIP() << "no OpenGL ES 2 on this display: " << r.log;
    }
    Picture p(r.png);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(Near(p.At(370, 336), kStar, 30));
    EXPECT_TRUE(Near(p.At(270, 480), kBoard, 8));
}

TEST(WindowTest, TheSoftwareWindowAndTheHeadlessScreenshotHaveTheSameColours) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    Outcome window = Play("full-window", "software", "1080x1920", "Prefabs/Demo/Showcase");
    Outcome headless = Play("full-headless", "software", "", "Prefabs/Demo/Showcase");
    ASSERT_EQ(window.status, 0) << window.log;
    ASSERT_EQ(headless.status, 0) << headless.log;
    Picture a(window.png), b(headless.png);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(a.w(), b.w());
    ASSERT_EQ(a.h(), b.h());
    // A step of 3 checks 360 x 640 = 230,400 pixels, and not one may be further off than the
    // tolerance of 3.
    int differing = 0, checked = 0;
    for (int y = 0; y < a.h(); y += 3) {
        for (int x = 0; x < a.w(); x += 3) {
            ++checked;
            if (!Near(a.At(x, y), b.At(x, y), 3))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << checked << " pixels";
}

}  // namespace

namespace {

TEST(WindowTest, TheOpenGlEs2WindowMatchesTheHeadlessPictureUpToEdges) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    Outcome window = Play("full-gles2", "opengles2", "1080x1920", "Prefabs/Demo/Showcase");
    ASSERT_EQ(window.status, 0) << window.log;
    if (window.log.find("renderer opengles2") == std::string::npos) {
        GTEST_SKIP() << "no OpenGL ES 2 on this display: " << window.log;
    }
    Outcome headless = Play("full-headless-2", "software", "", "Prefabs/Demo/Showcase");
    ASSERT_EQ(headless.status, 0) << headless.log;
    Picture a(window.png), b(headless.png);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(a.w(), b.w());
    // A step of 4 checks 270 x 480 = 129,600 pixels; fewer than 1,296 of them may fall outside the
    // wider tolerance of 24.
    int differing = 0, checked = 0;
    for (int y = 0; y < a.h(); y += 4) {
        for (int x = 0; x < a.w(); x += 4) {
            ++checked;
            if (!Near(a.At(x, y), b.At(x, y), 24))
                ++differing;
        }
    }
    // Filtering and rasterisation differ along edges only; the masked lens,
    // the hole and the texts must all be where the software renderer puts them.
    EXPECT_LT(differing, checked / 100) << differing << " of " << checked;
    // Picture rows grow downwards while world y grows upwards, so pixel (430, 1320) is world
    // (-110, -360).
    EXPECT_TRUE(Near(a.At(540 - 110, 960 + 360), {0x10, 0x20, 0x3a}, 24));  // x-ray inside the lens
}

}  // namespace

TEST(WindowTest, TheGameStartsAndQuitsCleanlyInAWindow) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    // The whole game, not a layout: the gender dialog of a first run, a choice, and
    // the script's end quits the window; the run must end with status 0.
    std::string data = std::string(TW_WINDOW_OUT) + "/game-data";
    std::string script = std::string(TW_WINDOW_OUT) + "/game-script.txt";
    std::system(("rm -rf " + data).c_str());
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "wait 1.2\nclick /UIGender/toggleMale\nwait 0.3\nclick /UIGender/btnConfirm\nwait 1\n", f);
    std::fclose(f);
    std::string log = std::string(TW_WINDOW_OUT) + "/game.log";
    // The trace goes to standard output when asked for; without --trace the window
    // prints nothing there.
    for (bool traced : {true, false}) {
        // The traced pass leaves its player's data behind; if it stayed, the second pass would not
        // be a first run and its script would find no gender dialog.
        std::system(("rm -rf " + data).c_str());
        std::string cmd =
            std::string("SDL_RENDER_DRIVER=software xvfb-run -a -s '-screen 0 1200x2000x24' ") +
            TINKERWIT_BIN + " --window 540x960 --locale en-US --data-dir " + data + " --script " +
            script + (traced ? " --trace" : "") + " >" + log + ".out 2>" + log;
        int status = std::system(cmd.c_str());
        std::string trace = Slurp(log + ".out");
        EXPECT_EQ(status, 0) << Slurp(log);
        if (!traced) {
            EXPECT_EQ(trace, "");
            continue;
        }
        EXPECT_NE(trace.find("open UIGender"), std::string::npos) << trace;
        EXPECT_NE(trace.find("analytics Gender M"), std::string::npos) << trace;
        EXPECT_NE(trace.find("destroy UIGender"), std::string::npos) << trace;
    }
}

// --- the finger, the help label, the demo and the level jump ---------------------

namespace {

struct Ran {
    int status = -1;  ///< exit code, or -1 when the process did not exit by itself
    std::string out, err;
};

/// Runs a shell command line with standard output and error kept apart.
Ran Shell(const std::string& name, const std::string& cmd) {
    const std::string base = std::string(TW_WINDOW_OUT) + "/" + name;
    Ran r;
    int status = std::system((cmd + " >" + base + ".out 2>" + base + ".err").c_str());
    // std::system gives a wait status: on Linux an exit code of 2 arrives as 512. Unpacking it
    // lets the demo tests compare with plain 1 and 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(base + ".out");
    r.err = Slurp(base + ".err");
    return r;
}

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string file = std::string(TW_WINDOW_OUT) + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a caller starts the program with the file's path.
    std::ofstream(file) << text;
    return file;
}

/// The sum of the three channels: a pad of translucent white is far brighter
/// than the dark board under it.
int Brightness(Rgb c) {
    // Runs from 0 for black to 765 for white; kBoard gives 32 + 48 + 74 = 154.
    return c.r + c.g + c.b;
}

TEST(WindowTest, AHeldButtonShowsAPadWhereTheFingerTouchesAndNoneAfterTheLift) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    // World (-300, -500) is window pixel (120, 730) at half size; the pad's light
    // fill lies between its centre dot and its rim, 12 pixels out.
    for (bool held : {true, false}) {
        const std::string name = held ? "finger-held" : "finger-lifted";
        const std::string png = std::string(TW_WINDOW_OUT) + "/" + name + ".png";
        // The held script ends with the finger still down, so the picture is taken mid-press. The
        // other adds the lift and three more frames for the pad to go away.
        const std::string script =
            WriteFile(name + ".txt", std::string("frames 2\ndown -300,-500\nframes 3\n") +
                                         (held ? "" : "up -300,-500\nframes 3\n"));
        Ran r = Shell(name, std::string("SDL_RENDER_DRIVER=software xvfb-run -a -s "
                                        "'-screen 0 1200x2000x24' ") +
                                TINKERWIT_BIN +
                                " --window 540x960 --layout Prefabs/Demo/WindowTest --script " +
                                script + " --screenshot " + png);
        ASSERT_EQ(r.status, 0) << r.err;
        Picture p(png);
        ASSERT_TRUE(p.ok()) << png;
        const Rgb fill = p.At(120 + 12, 730);
        // A point 60 pixels out is past the pad and must show bare board in both passes, so a
        // bright fill comes from the pad and not from a lighter scene.
        const Rgb beside = p.At(120 + 60, 730);
        EXPECT_TRUE(Near(beside, kBoard, 6));
        if (held) {
            // With the board at 154, the fill's channels must add up to more than 304.
            EXPECT_GT(Brightness(fill), Brightness(kBoard) + 150) << "no pad under the finger";
        } else {
            EXPECT_TRUE(Near(fill, kBoard, 6)) << "a pad stayed after the lift";
        }
    }
}

TEST(WindowTest, TheHelpLabelSitsAtTheBottomOfTheGameClearOfItsButtons) {
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    // The title screen after the first run's gender choice: the label's dark pill
    // at the bottom centre (window pixels 207 to 333 across, 934 to 956 down).
    const std::string data = std::string(TW_WINDOW_OUT) + "/label-data";
    const std::string png = std::string(TW_WINDOW_OUT) + "/label.png";
    // Without an empty data folder no gender dialog would open, and the script's clicks would have
    // nothing to hit.
    std::system(("rm -rf " + data).c_str());
    const std::string script = WriteFile(
        "label.txt",
        "wait 1.2\nclick /UIGender/toggleMale\nwait 0.3\nclick /UIGender/btnConfirm\nwait 1\n");
    Ran r = Shell("label", std::string("SDL_RENDER_DRIVER=software xvfb-run -a -s "
                                       "'-screen 0 1200x2000x24' ") +
                               TINKERWIT_BIN + " --window 540x960 --locale en-US --data-dir " +
                               data + " --script " + script + " --screenshot " + png +
                               " --server http://127.0.0.1:9/");
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p(png);
    ASSERT_TRUE(p.ok()) << png;
    // Both points lie on row 945, one 5 pixels inside the pill's left edge at 207 and the other 17
    // pixels outside it. Comparing neighbours avoids fixing the colour of the title screen behind
    // the label.
    const Rgb pill = p.At(212, 945);
    const Rgb outside = p.At(190, 945);
    EXPECT_LT(Brightness(pill) + 80, Brightness(outside))
        << "no label at the bottom: " << int(pill.r) << "," << int(pill.g) << "," << int(pill.b);
}

/// A baked asset folder like the build's, with demo scripts of the test's own.
std::string BakedWithDemoScripts(const std::string& name,
                                 const std::vector<std::pair<int, std::string>>& scripts) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TW_WINDOW_OUT) / name;
    // remove_all deletes links themselves and does not follow them, so the build's folder behind
    // the links of an earlier run stays as it is.
    fs::remove_all(dir);
    fs::create_directories(dir / "Demo");
    // Everything but Demo is linked, while Demo is a real folder, so the scripts written below
    // land here and not in the build's assets.
    for (const auto& entry : fs::directory_iterator(TW_WINDOW_BAKED)) {
        if (entry.path().filename() != "Demo")
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    }
    for (const auto& [level, text] : scripts) {
        std::string file = "UILevel";
        file += std::to_string(level);
        file += ".solve.script";
        std::ofstream(dir / "Demo" / file) << text;
    }
    return dir.string();
}

// No display or sound device is needed, so these tests run without Xvfb. The trailing space lets
// another variable or the program's path follow directly.
const char* kDummyWindow = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";

TEST(WindowDemo, PlaysALevelsOwnSolutionToItsLevelPassedScreen) {
    Ran r = Shell("demo-1", std::string(kDummyWindow) + TINKERWIT_BIN + " --demo 1 --trace");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("demo: 1 level(s) shown, each solved by its script"), std::string::npos)
        << r.err;
    // The spaces around the word keep "incorrect" from matching.
    EXPECT_NE(r.out.find(" correct "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" open UILevelPass"), std::string::npos) << r.out;
}

TEST(WindowDemo, ANumberWithoutAScreenOrAWordEndsAtOnceWithTheReason) {
    // The first message stops after "1,", so the list of levels with a demo can grow without a
    // change here.
    struct Case {
        const char* which;
        const char* message;
    } cases[] = {
        {"99999", "--demo 99999: level 99999 has no screen in this build (levels with a demo: 1,"},
        {"one", "--demo wants a level number or \"all\", got \"one\""},
    };
    for (const Case& c : cases) {
        Ran r = Shell("demo-bad", std::string(kDummyWindow) + TINKERWIT_BIN + " --demo " + c.which);
        EXPECT_EQ(r.status, 1) << c.which;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first window test finds "window 540x960" in this same stream, so its absence here
        // means that no window was reported.
        EXPECT_EQ(r.err.find("window "), std::string::npos) << "it opened a window first";
    }
}

TEST(WindowDemo, AScriptThatFailsHalfWayOrSolvesNothingIsNamedAndTheOthersStillPlay) {
    const std::string baked = BakedWithDemoScripts(
        "demo-baked", {{1,
                        "# args: --gender 1 --organic 0 --level 1\nframes 5\ntap 0,0\n"
                        "click Content/NoSuchThing\nwait 1\n"},
                       {2, "# args: --gender 1 --organic 0 --level 2\nframes 5\ntap 0,0\n"},
                       {3, "# args: --gender 1 --server http://x/\n"}});
    Ran r = Shell("demo-failing", std::string(kDummyWindow) + "TW_BAKED=" + baked + " " +
                                      TINKERWIT_BIN + " --demo all");
    // Exit code 2 stands apart from 1 for a bad argument and 3 for a closed window. The summary's
    // "3 of 3" shows that the run went on after the first failure.
    EXPECT_EQ(r.status, 2) << r.err;
    for (const char* line : {
             "demo: level 1: Demo/UILevel1.solve.script: line 4: no element 'Content/NoSuchThing'",
             "demo: level 2: Demo/UILevel2.solve.script ended without solving the level",
             "demo: level 3: Demo/UILevel3.solve.script: # args: --server is not an option",
             "demo: 3 of 3 level(s) failed: 1, 2, 3",
         }) {
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    }
}

TEST(WindowDemo, AWindowClosedMidDemoEndsItWithExitThree) {
    // SDL turns SIGTERM into the quit event a closed window sends.
    const std::string err = std::string(TW_WINDOW_OUT) + "/demo-closed.err";
    // Forked here rather than run through Shell, because the test needs the process id to send the
    // signal.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Redirected before execl, since the program inherits the open descriptors.
        if (!std::freopen(err.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout))
            _exit(99);
        execl(TINKERWIT_BIN, TINKERWIT_BIN, "--demo", "all", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves out the exit handlers and buffered output
        // copied from the test process, and 98 and 99 cannot be mistaken for the expected 3.
        _exit(98);
    }
    // The pause must be long enough for level 1 to be on show and short enough that it is not yet
    // solved: the message expects level 1 and "0 of".
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // False if SIGTERM killed the program outright instead of reaching it as a quit event.
    ASSERT_TRUE(WIFEXITED(status)) << "it did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(Slurp(err).find("demo: stopped during level 1 (window closed); 0 of "),
              std::string::npos)
        << Slurp(err);
}

TEST(WindowLevels, LevelOnTheCommandLineOpensItOnAFreshRecordAndLeavesTheOwnOneAlone) {
    // The player's own folder is under XDG_DATA_HOME: nothing may be written there.
    namespace fs = std::filesystem;
    const fs::path home = fs::path(TW_WINDOW_OUT) / "jump-home";
    fs::remove_all(home);
    // The folder has to exist beforehand: the program is expected to write nothing here, and
    // recursive_directory_iterator throws on a missing folder.
    fs::create_directories(home);
    const std::string script = WriteFile("jump.txt", "wait 0.5\n");
    Ran r = Shell("jump", std::string(kDummyWindow) + "XDG_DATA_HOME=" + home.string() + " " +
                              TINKERWIT_BIN + " --level 4 --trace --server http://127.0.0.1:9/" +
                              " --script " + script);
    ASSERT_EQ(r.status, 0) << r.err;
    // The line break ends the name, so "UILevel40" would not match.
    EXPECT_NE(r.out.find(" open UILevel4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("level 4: a fresh record in "), std::string::npos) << r.err;
    size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(home); it != fs::recursive_directory_iterator();
         ++it) {
        files += it->is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 0u) << "the jump wrote into the player's own folder";
}

}  // namespace
