// Runs the real tinkerwit binary headless on scripts and reads its trace.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// exitCode stays -1 when the process did not end by a normal exit, so no test that expects 0 or 2
// passes on a killed run. The string out holds all of stdout and then all of stderr.
struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Writes the script to a file, runs the binary on it and gathers the output of both streams. The
// folder is named after the test's process id, so test processes running side by side don't
// overwrite each other's files; calls within one process reuse the same files, so they must come
// one after another. The arguments go into a shell command unquoted, and the shell splits them at
// spaces.
RunResult Tinkerwit(const std::string& args, const std::string& script) {
    auto dir = std::filesystem::temp_directory_path() / ("tw_runner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary opens it.
    std::ofstream(file) << script;
    // popen carries only stdout, so stderr goes to a file of its own. The redirection truncates
    // that file, so nothing from an earlier run is left in it.
    std::string cmd = std::string(TINKERWIT_BIN) + " --headless --data-dir " + dir.string() +
                      " --script " + file.string() + " " + args + " 2>" + (dir / "err").string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the child to end, so the error file is complete when it is read below. It
    // returns a wait status, not an exit code, hence the two macros.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir / "err");
    // Stderr is put after stdout, so the order between the two streams is lost. Tests may look for
    // a line but not for its place relative to one from the other stream.
    r.out += std::string(std::istreambuf_iterator<char>(err), {});
    return r;
}

// Matches anywhere in the output, even in the middle of a line. Callers pin the ends themselves: "
// demo tick 1\n" cannot match tick 10 or 11, because the newline must follow the 1.
bool Has(const std::string& out, const std::string& line) {
    return out.find(line) != std::string::npos;
}

const char* kDemo = "--layout Prefabs/Test/RunnerDemo";

// The ball starts at -300,400 and is grabbed at its centre, so after the drag it stands exactly on
// the finger's last position, 100,-50.
TEST(ScriptRunner, DragMovesTheElementUnderTheFinger) {
    RunResult r = Tinkerwit(kDemo, "dump Ball\ndrag @Ball 100,-50 5\ndump Ball\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(
        Has(r.out, "element Ball active=1 x=-300 y=400 w=160 h=160 alpha=1 sprite=- text=-"))
        << r.out;
    // The space after -50 belongs to the match; without it y=-500 would pass too.
    EXPECT_TRUE(Has(r.out, "element Ball active=1 x=100 y=-50 ")) << r.out;
}

// Dumps on both sides of the wait show the change: 1.1 seconds are 66 frames, in which the slider
// goes from x=-400 to x=400 and the bubble disappears.
TEST(ScriptRunner, TweenArrivesAndSelfDestroyedElementIsGone) {
    RunResult r =
        Tinkerwit(kDemo, "dump Slider\ndump Bubble\nwait 1.1\ndump Slider\ndump Bubble\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "element Slider active=1 x=-400 y=-200")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Bubble active=1 x=300 y=400")) << r.out;
    EXPECT_TRUE(Has(r.out, "demo arrived Slider")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Slider active=1 x=400 y=-200")) << r.out;
    // Dumping an element that is gone prints "missing" and the script goes on, which is why exit
    // code 0 is expected above.
    EXPECT_TRUE(Has(r.out, "element Bubble missing")) << r.out;
}

// 3.5 seconds are 210 frames. With the first tick on frame 61, the second and third fall on 121
// and 181, and a fourth would need frame 241, so exactly three ticks are expected.
TEST(ScriptRunner, RoutineTicksOncePerSecondOnFrameNumbers) {
    RunResult r = Tinkerwit(kDemo, "wait 3.5\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " demo tick 1\n")) << r.out;
    EXPECT_TRUE(Has(r.out, " demo tick 3\n")) << r.out;
    EXPECT_FALSE(Has(r.out, " demo tick 4")) << r.out;
    // One second is sixty frames: tick 1 lands on frame 61 (Start ran in frame 1).
    EXPECT_TRUE(Has(r.out, "61 demo tick 1\n")) << r.out;
}

TEST(ScriptRunner, BadLinesStopWithTheirNumberAndExitTwo) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\nfly 1,2\n", "line 2: unknown command 'fly'"},
        {"# comment\nframes x\n", "line 2: 'frames' wants a whole number of frames"},
        {"tap 1;2\n", "line 1: bad position '1;2'"},
        {"drag @Nope 0,0\n", "line 1: no element 'Nope'"},
        {"down 0,0 12\n", "line 1: finger must be 0 to 9"},
        {"accel 1 2\n", "line 1: 'accel' takes 3 argument(s)"},
    };
    for (auto& c : cases) {
        RunResult r = Tinkerwit(kDemo, c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script << r.out;
        EXPECT_TRUE(Has(r.out, c.message)) << c.script << " -> " << r.out;
    }
}

// The finger goes down at -290,380 (the ball's -300,400 plus 10,-20) and ends at -400,-100 (the
// slider's starting point -400,-200 plus 0,100). The slider is being tweened to the right
// meanwhile, so x=-400 also shows that the target is worked out from where the slider started.
TEST(ScriptRunner, PositionsTakeOffsetsAndAbsolutePaths) {
    RunResult r =
        Tinkerwit(kDemo, "drag @Ball+10,-20 @/RunnerDemo/Slider+0,100 4\ndump /RunnerDemo/Ball\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The ball's centre was grabbed 10 right and 20 below; it lands at the finger.
    EXPECT_TRUE(Has(r.out, "element /RunnerDemo/Ball active=1 x=-400 y=-100")) << r.out;
}

const char* kPaths = "--layout Prefabs/Test/RunnerPaths";

TEST(ScriptRunner, QuotedPathsReachElementsWhoseNamesHaveSpaces) {
    RunResult r = Tinkerwit(kPaths,
                            "dump \"Content/Scroll View/Viewport/Content/item1\"\n"
                            "click \"Content/Scroll View/Viewport/Content/item1\"\n"
                            "drag \"@Content/Scroll View/Viewport/Content/item1\" "
                            "@\"Content/Scroll View\"+100,-50 4\n"
                            "dump \"Content/Scroll View/Viewport/Content/item1\"\n"
                            "dump \"Content/Say \\\"hi\\\" \\\\ now\"\n"
                            "dump \"a b/c\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The trace writes the path as the script does, in quotes when it has spaces.
    EXPECT_TRUE(Has(r.out,
                    "0 element \"Content/Scroll View/Viewport/Content/item1\" active=1 "
                    "x=-200 y=400 w=120 h=120"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "2 demo click item1\n")) << r.out;
    EXPECT_TRUE(Has(r.out,
                    "element \"Content/Scroll View/Viewport/Content/item1\" active=1 "
                    "x=100 y=250 "))
        << r.out;
    EXPECT_TRUE(Has(r.out, "element \"Content/Say \\\"hi\\\" \\\\ now\" active=1 x=0 y=-450"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "element \"a b/c\" missing")) << r.out;
}

// Telling a path from its offset is ambiguous here. The "e+0" in imgPerspective+0 could be read as
// part of a number with an exponent, yet 1e1 is a real offset of 10. "btn+2" is a whole name,
// since no x,y pair follows, and "btn+2+-20,0" is that name moved by -20,0.
TEST(ScriptRunner, OffsetsOfPathsEndingInEAndPathsWithPlusAndDigits) {
    RunResult r = Tinkerwit(kPaths,
                            "tap @Content/imgPerspective+0,-100\n"  // below it: the board
                            "tap @Content/imgPerspective+0,20\n"
                            "click Content/imgPerspective+1e1,-1e1\n"
                            "click Content/btn+2\n"
                            "tap @Content/btn+2+-20,0\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Each of the five lines takes two frames, so their clicks would show on frames 2, 4, 6, 8 and
    // 10. The first tap lands below the image and must leave frame 2 without a click.
    EXPECT_FALSE(Has(r.out, "2 demo click")) << r.out;
    EXPECT_TRUE(Has(r.out, "4 demo click imgPerspective\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "6 demo click imgPerspective\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "8 demo click btn+2\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "10 demo click btn+2\n")) << r.out;
}

// A segment such as #1 picks a child by its index from 0, but a child that really has that name
// wins. The grid's child at index 1 is itself named "#3", so the click on #1 reports "#3", and the
// dump of #3 finds an element although no index 3 exists. #01 is not taken as an index. A # after
// a space starts a comment, while one inside a path does not.
TEST(ScriptRunner, HashSegmentsNameChildrenByIndexAfterNames) {
    RunResult r = Tinkerwit(kPaths,
                            "click Content/Grid/#0\n"
                            "click Content/Grid/#1\n"
                            "dump Content/Grid/#2\n"
                            "dump Content/Grid/#3\n"
                            "dump Content/Grid/#4\n"
                            "dump Content/Grid/#01\n"
                            "dump /RunnerPaths/#1/#0/#0/#0/item1\n"
                            "dump Content/Grid/#2/../#0\n"
                            "dump ./#0 # a comment after a space\n"
                            "click Content/Grid/#4\n");
    // Exit code 2 comes from the tenth line alone: click needs its element, while dump only
    // reports a missing one. The nine lines before it have already played, so their trace is there
    // to check.
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(Has(r.out, "2 demo click Element\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "4 demo click #3\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Content/Grid/#2 active=0 x=0 y=-700 ")) << r.out;
    // A child named "#3" is found by its name (the grid has three children).
    EXPECT_TRUE(Has(r.out, "element Content/Grid/#3 active=1 x=200 y=-700 ")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Content/Grid/#4 missing")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Content/Grid/#01 missing")) << r.out;
    EXPECT_TRUE(Has(r.out, "element /RunnerPaths/#1/#0/#0/#0/item1 active=1 x=-200 y=400"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "element Content/Grid/#2/../#0 active=1 x=-200 y=-700")) << r.out;
    EXPECT_TRUE(Has(r.out, "element ./#0 active=1 x=0 y=0 ")) << r.out;
    EXPECT_TRUE(Has(r.out, "line 10: no element 'Content/Grid/#4'")) << r.out;
}

TEST(ScriptRunner, HostileLinesAreBadLinesNotCrashes) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nwait 1e300\n", "line 2: 'wait' wants seconds (0 to 35791394)"},
        {"frames 2147483648\n", "line 1: 'frames' wants a whole number of frames (0 to"},
        {"accel nan nan nan\n", "line 1: 'accel' wants three numbers"},
        {"drag 0,0 1,1 99999999999\n", "line 1: 'drag' steps must be 1 to 10000"},
        {"down 0,0 1e300\n", "line 1: finger must be 0 to 9"},
        {"tap 1e300,1\n", "line 1: position '1e300,1' is out of range"},
        {"\n\nclick \"Content/Scroll View\n", "line 3: unterminated quote"},
        {"dump \"\\q\"\n", "line 1: unknown escape \\q"},
    };
    for (auto& c : cases) {
        RunResult r = Tinkerwit(kPaths, c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script << r.out;
        EXPECT_TRUE(Has(r.out, c.message)) << c.script << " -> " << r.out;
    }
}

TEST(ScriptRunner, AHugeWaitPlaysWithoutMemoryUpFront) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the memory limit";
#else
    // Two billion frames: queued up front they needed tens of gigabytes and the run
    // died at once under this 1 GB limit; played as they come, the run is still
    // going when the timeout stops it.
    auto dir = std::filesystem::temp_directory_path() / ("tw_runner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "huge.txt";
    // 35000000 seconds are 2.1 billion frames, still below the accepted maximum, so the script is
    // valid and really starts to play.
    std::ofstream(file) << "wait 35000000\n";
    // ulimit -v counts in kilobytes and holds for everything started after it. The exec lets
    // timeout take the shell's place, so the status that comes back is timeout's own.
    std::string cmd = "bash -c 'ulimit -v 1000000; exec timeout 1 " + std::string(TINKERWIT_BIN) +
                      " --headless --layout Prefabs/Test/RunnerDemo --script " + file.string() +
                      " >/dev/null 2>&1'";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // timeout exits with 124 when it had to stop the command itself. A run that ended early, by
    // finishing or by running out of memory, gives another status.
    EXPECT_EQ(WEXITSTATUS(status), 124) << "the run should still be playing at the timeout";
#endif
}

// A script that cannot be read is a bad script: a clear line and exit code 2, whether the
// run plays a layout or the game, and never a crash on the way out.
TEST(ScriptRunner, AScriptThatCannotBeReadStopsTheRunWithExitTwo) {
    // This folder is separate from the one Tinkerwit uses, because it is removed whole at the end.
    // It also serves as the path that is a folder and not a script.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tw_runner_unreadable_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // script is a std::string because the paths are built at run time; a plain pointer into those
    // temporaries would dangle once the table is built.
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {(dir / "missing.script").string(), "No such file or directory"},
        {dir.string(), "it is a folder"},
    };
    // Both ways of starting are tried with both bad paths, four runs in all. The server is on the
    // loopback address, so no other machine is contacted.
    for (const char* mode : {kDemo, "--gender 1 --server http://127.0.0.1:9/"}) {
        for (const Case& c : cases) {
            const std::string cmd = std::string(TINKERWIT_BIN) + " --headless --data-dir " +
                                    dir.string() + " " + mode + " --script " + c.script + " 2>&1";
            FILE* p = popen(cmd.c_str(), "r");
            ASSERT_NE(p, nullptr);
            std::string out;
            std::array<char, 4096> buf;
            size_t n;
            while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            const int status = pclose(p);
            // A shell may report a child killed by a signal as a normal exit with 128 plus the
            // signal's number; the check for 2 below refuses that as well.
            ASSERT_TRUE(WIFEXITED(status)) << mode << " " << c.script << ": " << out;
            EXPECT_EQ(WEXITSTATUS(status), 2) << mode << " " << c.script << ": " << out;
            EXPECT_TRUE(Has(out, "tinkerwit: cannot read script " + c.script + ": " + c.message))
                << out;
        }
    }
    std::filesystem::remove_all(dir);
}

// Has the same upper bound as wait, for the same reason. The seconds may be left out, so the last
// script, with and without them, must end with exit code 0.
TEST(ScriptRunner, NetWaitTakesOnlySecondsItsFrameCountHolds) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"net-wait 1e300\n", "line 1: usage: net-wait [SECONDS], with SECONDS from 0 to 35791394"},
        {"net-wait -1\n", "line 1: usage: net-wait [SECONDS], with SECONDS from 0"},
        {"net-wait nan\n", "line 1: usage: net-wait [SECONDS], with SECONDS from 0"},
        {"net-wait 1 2\n", "line 1: usage: net-wait [SECONDS]"},
    };
    for (auto& c : cases) {
        RunResult r = Tinkerwit("--server http://127.0.0.1:9/", c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script << r.out;
        EXPECT_TRUE(Has(r.out, c.message)) << c.script << " -> " << r.out;
    }
    RunResult ok = Tinkerwit("--server http://127.0.0.1:9/", "net-wait 0.5\nnet-wait\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
}

// --level-seed: the random source takes the seed as a level opens, so the level's
// chance (the memory level's row of pictures) is the same whatever the run's seed and
// whatever the launch drew before.
TEST(ScriptRunner, ALevelSeedGivesTheLevelTheSameChanceWhateverTheRunsSeed) {
    // The five frames come first so that the level is open and its row filled before the dumps
    // read it. The dumps begin at child #1, so child #0 is left out.
    std::string script = "frames 5\n";
    for (int i = 1; i <= 7; ++i) {
        script += "dump trsTipsGrid/#" + std::to_string(i) + "\n";
    }
    // Turns a run's trace into one character per "tips_" found: the prefix is five characters
    // long, so at + 5 is what follows it. Seven dumped elements give a string such as "6715234".
    // The exit code is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    auto row = [&](const std::string& seeds) {
        const RunResult r = Tinkerwit(
            "--gender 1 --organic 0 --level 50 --server "
            "http://127.0.0.1:9/ " +
                seeds,
            script);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::string pictures;
        for (size_t at = r.out.find("tips_"); at != std::string::npos;
             at = r.out.find("tips_", at + 1)) {
            pictures += r.out[at + 5];
        }
        return pictures;
    };
    EXPECT_EQ(row("--seed 1 --level-seed 7"), "6715234");
    EXPECT_EQ(row("--seed 2 --level-seed 7"), "6715234");
}

}  // namespace

namespace {

// Exit status 0 tells that the listed levels were solved, and the image's size tells how the sheet
// was laid out.
TEST(ContactSheet, LaysOutEachLevelsStartAndSolvedFrames) {
    const auto png = std::filesystem::temp_directory_path() /
                     ("tw_sheet_" + std::to_string(::getpid()) + ".png");
    const std::string cmd = std::string(TINKERWIT_BIN) + " --headless --contact-sheet " +
                            png.string() + " --order 1,5 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a level's scripted solution did not solve it";
    // A PNG header with the sheet's size: 7 cells of 372 with margins, one row.
    std::ifstream in(png, std::ios::binary);
    // Starts as 24 zero bytes, so a missing or short file fails the "PNG" check below and is not
    // read past its end. A PNG begins with an 8-byte signature whose second to fourth bytes are
    // "PNG"; the first chunk's length and type take 8 more, which puts the width at byte 16 and
    // the height at byte 20.
    std::string header(24, '\0');
    in.read(header.data(), 24);
    ASSERT_EQ(header.substr(1, 3), "PNG");
    // PNG stores its numbers with the highest byte first. The casts matter where char is signed:
    // 2796 is 0x0AEC, and its byte 0xEC would otherwise become a negative int and set all the
    // higher bits.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    // Seven cells of 372 take 2604, which leaves 192 for the margins. The sheet keeps its full
    // width although only two levels are asked for.
    EXPECT_EQ(be32(16), 2796u);
    EXPECT_EQ(be32(20), 420u);
    std::filesystem::remove(png);

    // Level 18 makes the run fail with 1, not with the 2 of a bad script.
    const int bad = std::system((std::string(TINKERWIT_BIN) +
                                 " --headless --contact-sheet /dev/null --order 18 2>/dev/null")
                                    .c_str());
    EXPECT_EQ(WEXITSTATUS(bad), 1) << "a level number outside the order";
}

}  // namespace
