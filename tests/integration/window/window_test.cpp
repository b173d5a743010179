// The real binary in a window under Xvfb: a script drags a tile through the
// same input path as the mouse, the window saves what it drew, and the test
// looks for the tile where the drag left it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/Picture.h"

namespace {

using tw::test::Near;
using tw::test::Picture;
using tw::test::Rgb;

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
    int status = -1;
    std::string log;
    std::string png;
};

/// Runs the binary; `window` empty means --headless.
Outcome Play(const std::string& name, const std::string& driver, const std::string& window,
             const std::string& layout = "Prefabs/Demo/WindowTest") {
    Outcome r;
    r.png = std::string(TW_WINDOW_OUT) + "/" + name + ".png";
    std::string log = std::string(TW_WINDOW_OUT) + "/" + name + ".log";
    std::remove(r.png.c_str());
    std::string args = std::string(" --layout ") + layout + " --script " + TW_WINDOW_DIR +
                       "/drag_tile.txt --screenshot " + r.png + " --data-dir " + TW_WINDOW_OUT;
    std::string cmd;
    if (window.empty()) {
        cmd = std::string("SDL_VIDEODRIVER=dummy ") + TINKERWIT_BIN + " --headless" + args;
    } else {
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
    EXPECT_NE(r.log.find("window 540x960 renderer software"), std::string::npos) << r.log;
    Picture p(r.png);
    ASSERT_TRUE(p.ok()) << r.png;
    ASSERT_EQ(p.w(), 540);
    ASSERT_EQ(p.h(), 960);
    // Not blank: the board, the label and the star make many colours.
    std::set<uint32_t> colours;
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
    std::string cmd =
        std::string("SDL_RENDER_DRIVER=software xvfb-run -a -s '-screen 0 1200x2000x24' ") +
        TINKERWIT_BIN + " --window 540x960 --locale en-US --data-dir " + data + " --script " +
        script + " >" + log + ".out 2>" + log;
    int status = std::system(cmd.c_str());
    std::string trace = Slurp(log + ".out");
    EXPECT_EQ(status, 0) << Slurp(log);
    EXPECT_NE(trace.find("open UIGender"), std::string::npos) << trace;
    EXPECT_NE(trace.find("analytics Gender M"), std::string::npos) << trace;
    EXPECT_NE(trace.find("destroy UIGender"), std::string::npos) << trace;
}
