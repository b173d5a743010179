// Runs the real tinkerwit binary headless on scripts and reads its trace.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

RunResult Tinkerwit(const std::string& args, const std::string& script) {
    auto dir = std::filesystem::temp_directory_path() / ("tw_runner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "script.txt";
    std::ofstream(file) << script;
    std::string cmd = std::string(TINKERWIT_BIN) + " --headless --data-dir " + dir.string() +
                      " --script " + file.string() + " " + args + " 2>" + (dir / "err").string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir / "err");
    r.out += std::string(std::istreambuf_iterator<char>(err), {});
    return r;
}

bool Has(const std::string& out, const std::string& line) {
    return out.find(line) != std::string::npos;
}

const char* kDemo = "--layout Prefabs/Test/RunnerDemo";

TEST(ScriptRunner, DragMovesTheElementUnderTheFinger) {
    RunResult r = Tinkerwit(kDemo, "dump Ball\ndrag @Ball 100,-50 5\ndump Ball\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(
        Has(r.out, "element Ball active=1 x=-300 y=400 w=160 h=160 alpha=1 sprite=- text=-"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "element Ball active=1 x=100 y=-50 ")) << r.out;
}

TEST(ScriptRunner, TweenArrivesAndSelfDestroyedElementIsGone) {
    RunResult r =
        Tinkerwit(kDemo, "dump Slider\ndump Bubble\nwait 1.1\ndump Slider\ndump Bubble\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "element Slider active=1 x=-400 y=-200")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Bubble active=1 x=300 y=400")) << r.out;
    EXPECT_TRUE(Has(r.out, "demo arrived Slider")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Slider active=1 x=400 y=-200")) << r.out;
    EXPECT_TRUE(Has(r.out, "element Bubble missing")) << r.out;
}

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

TEST(ScriptRunner, PositionsTakeOffsetsAndAbsolutePaths) {
    RunResult r =
        Tinkerwit(kDemo, "drag @Ball+10,-20 @/RunnerDemo/Slider+0,100 4\ndump /RunnerDemo/Ball\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The ball's centre was grabbed 10 right and 20 below; it lands at the finger.
    EXPECT_TRUE(Has(r.out, "element /RunnerDemo/Ball active=1 x=-400 y=-100")) << r.out;
}

}  // namespace
