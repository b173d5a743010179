#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "diagnostics/FPSCounter.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/sdl/DebugDraw.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"

namespace OrvenaFW {
namespace {

using tw::Color;
using tw::DebugDraw;
using tw::KeyCode;
using tw::Platform;

constexpr float kFrame = 1.0f / 60.0f;

/// An engine with the counter on one element, a clock the test moves, and
/// debug or release behaviour as asked.
class FPSCounterTest : public ::testing::Test {
protected:
    tw::Engine engine;
    double now = 10;
    FPSCounter* counter = nullptr;

    explicit FPSCounterTest(bool debug = true) {
        Platform::Reset();
        Platform::SetDebugBuild(debug);
        Platform::SetRealtimeSource([this] { return now; });
        tw::sdl::InstallAssetProviders();  // the font that measures the texts
        DebugDraw::Clear();
        counter = engine.Root()->CreateChild("fps")->AddComponent<FPSCounter>();
    }
    ~FPSCounterTest() override {
        tw::Element::Destroy(counter->element());
        engine.Step(kFrame);
        Platform::Reset();
        DebugDraw::Clear();
    }
    /// One frame that took `seconds` of real time.
    void Frame(double seconds = 1.0 / 60) {
        now += seconds;
        engine.Step(kFrame);
    }
    void Press(KeyCode key) {
        engine.input().QueueKey(key, true);
        engine.input().QueueKey(key, false);
    }
    /// What the drawing pass queues this frame.
    std::vector<std::string> Queued() {
        DebugDraw::Clear();
        DebugDraw::RunPasses();
        std::vector<std::string> texts;
        for (const auto& item : DebugDraw::Items())
            texts.push_back(item.kind == DebugDraw::Kind::Text ? item.text : "#");
        DebugDraw::Clear();
        return texts;
    }
};

class ReleaseFPSCounterTest : public FPSCounterTest {
protected:
    ReleaseFPSCounterTest() : FPSCounterTest(false) {}
};

TEST_F(FPSCounterTest, SetsThePacingAndDrawsTheReadOutInADebugBuild) {
    EXPECT_EQ(Platform::VSyncCount(), 1);
    Frame();
    EXPECT_EQ(Platform::VSyncCount(), 0);
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
    EXPECT_EQ(FPSCounter::instance, counter);
    for (int i = 0; i < 30; ++i) Frame();
    std::vector<std::string> texts = Queued();
    ASSERT_EQ(texts.size(), 14u);
    // The first interval also counts the frame that started it: 17 frames in 16/60 s.
    EXPECT_EQ(texts[0], "FPS 63.7");
    EXPECT_EQ(texts[7], "FPS 63.7");
    EXPECT_EQ(texts[11], "Avg:");
    EXPECT_EQ(texts[13], "Max:");
}

TEST_F(ReleaseFPSCounterTest, OnlySetsThePacing) {
    Frame();
    EXPECT_EQ(Platform::VSyncCount(), 0);
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
    for (int i = 0; i < 30; ++i) Frame();
    Press(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(counter->displayType, GUIType::DisplayRunning);  // the key is not read
    EXPECT_EQ(counter->totalFrameCount, 0);                    // nothing is measured
    EXPECT_TRUE(Queued().empty());                             // nothing is drawn
}

TEST_F(FPSCounterTest, GradientRunsFromRedThroughYellowToGreen) {
    struct Case {
        float fps;
        Color color;
    } cases[] = {
        {0, {1, 0, 0, 1}},     {15, {1, 0, 0, 1}}, {26.25f, {1, 0.5f, 0, 1}},
        {37.5f, {1, 1, 0, 1}}, {60, {0, 1, 0, 1}}, {120, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Color got = counter->EvaluateGradient(c.fps);
        EXPECT_NEAR(got.r, c.color.r, 1e-4) << c.fps;
        EXPECT_NEAR(got.g, c.color.g, 1e-4) << c.fps;
        EXPECT_NEAR(got.b, c.color.b, 1e-4) << c.fps;
    }
}

TEST_F(FPSCounterTest, FirstNumbersAppearAfterMoreThanOneInterval) {
    Frame();  // Start, then the first Update restarts the measurement and counts its frame
    EXPECT_EQ(counter->totalFrameCount, 1);
    EXPECT_FLOAT_EQ(counter->minimumFPS, 999.9f);
    for (int i = 0; i < 5; ++i) Frame(0.049);  // 0.245 s: not yet an interval
    EXPECT_EQ(counter->totalFrameCount, 6);
    EXPECT_TRUE(counter->currentFPSText.empty());
    EXPECT_FLOAT_EQ(counter->minimumFPS, 999.9f);
    Frame(0.055);  // 7 frames in 0.30 s
    EXPECT_NEAR(counter->currentFPS, 7 / 0.3, 0.01);
    EXPECT_EQ(counter->currentFPSText, "FPS 23.3");
    EXPECT_EQ(counter->minFPSText, "23.3");
    EXPECT_EQ(counter->tempFrameCount, 0);
    // A fifth of the way from red to green: red with some yellow in it.
    EXPECT_NEAR(counter->bigStyle.textColor.r, 1, 1e-4);
    EXPECT_NEAR(counter->bigStyle.textColor.g, 2 * (7 / 0.3 - 15) / 45, 1e-3);
    // Faster frames raise the maximum and the average, not the minimum.
    for (int i = 0; i < 13; ++i) Frame(0.02);
    EXPECT_NEAR(counter->currentFPS, 50, 0.01);
    EXPECT_NEAR(counter->maximumFPS, 50, 0.01);
    EXPECT_NEAR(counter->minimumFPS, 7 / 0.3, 0.01);
    EXPECT_NEAR(counter->averageFPS, 20 / 0.56, 0.01);
    EXPECT_EQ(counter->avgFPSText, "35.7");
}

TEST_F(FPSCounterTest, TheKeyHidesAndShowsTheReadOutButNotTheResults) {
    for (int i = 0; i < 40; ++i) Frame();
    Press(KeyCode::Space);  // another key does nothing
    Frame();
    EXPECT_EQ(counter->displayType, GUIType::DisplayRunning);
    Press(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(counter->displayType, GUIType::DisplayNothing);
    EXPECT_TRUE(Queued().empty());
    const int counted = counter->totalFrameCount;
    Frame();
    EXPECT_EQ(counter->totalFrameCount, counted);  // hidden: not measured
    Press(KeyCode::Backspace);
    Frame();  // shown again; this frame still counts towards the old run
    EXPECT_EQ(counter->displayType, GUIType::DisplayRunning);
    Frame();  // the first frame after the switch starts afresh, and counts
    EXPECT_EQ(counter->totalFrameCount, 1);
    EXPECT_FLOAT_EQ(counter->minimumFPS, 999.9f);

    counter->acceptInput = false;
    Press(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(counter->displayType, GUIType::DisplayRunning);
    counter->acceptInput = true;

    for (int i = 0; i < 40; ++i) Frame();
    counter->StopBenchmark();
    Frame();
    Press(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(counter->displayType, GUIType::DisplayResults);
    EXPECT_FALSE(counter->avgTextGUI.empty());
    EXPECT_EQ(counter->avgTextGUI, counter->avgFPSText);
    std::vector<std::string> texts = Queued();
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[0], "BENCHMARK RESULTS");
    EXPECT_EQ(texts[1], "#");  // the rule
    EXPECT_EQ(texts[2], "AVERAGE FPS:");
    EXPECT_EQ(texts.back(), counter->instructions);
    counter->StartBenchmark();
    Frame();
    EXPECT_EQ(counter->displayType, GUIType::DisplayRunning);
    EXPECT_EQ(Queued().size(), 14u);
}

TEST_F(FPSCounterTest, ResetRequestIsServedOnTheNextFrame) {
    for (int i = 0; i < 40; ++i) Frame();
    ASSERT_GT(counter->totalFrameCount, 0);
    counter->reset = true;
    Frame();
    EXPECT_FALSE(counter->reset);
    EXPECT_EQ(counter->totalFrameCount, 0);
    EXPECT_FLOAT_EQ(counter->tStamp, static_cast<float>(now));
}

TEST_F(FPSCounterTest, LaysOutTheReadOutAndTheResultsFromTheScreenSize) {
    counter->SetRectsRun(1080);
    EXPECT_EQ(counter->rectsRun[0], (ScreenRect{1033, 6, 40, 22}));
    EXPECT_EQ(counter->rectsRun[3], (ScreenRect{1047, 60, 26, 22}));
    EXPECT_EQ(counter->rectsRun[4], (ScreenRect{1013, 32, 26, 22}));
    EXPECT_EQ(counter->rectsRun[7], (ScreenRect{1027, 4, 45, 22}));
    EXPECT_EQ(counter->rectsRun[9], (ScreenRect{1046, 44, 26, 22}));
    EXPECT_EQ(counter->rectsRun[13], (ScreenRect{1012, 58, 26, 22}));

    counter->SetRectsResult(1081, 1921);  // halves are whole pixels: 540, 960
    const auto& r = counter->rectsResult;
    EXPECT_GT(r[0].width, 100);
    EXPECT_FLOAT_EQ(r[0].x, 540 - r[0].width / 2);
    EXPECT_FLOAT_EQ(r[0].y, 960);
    EXPECT_EQ(r[1], (ScreenRect{540 - (r[0].width + 10) / 2, 990, r[0].width + 10, 1}));
    EXPECT_EQ(r[2], (ScreenRect{340, 1020, 200, 24}));
    EXPECT_EQ(r[3], (ScreenRect{540, 1008, 65, 24}));
    EXPECT_EQ(r[7], (ScreenRect{540, 1060, 65, 24}));
    EXPECT_FLOAT_EQ(r[9].y, 1100);
    EXPECT_FLOAT_EQ(r[9].x, 540 - r[9].width / 2);
}

TEST_F(FPSCounterTest, DestroyingTheComponentClearsTheInstanceAndItsPass) {
    Frame();
    tw::Element::Destroy(counter->element());
    Frame();
    EXPECT_EQ(FPSCounter::instance, nullptr);
    EXPECT_TRUE(Queued().empty());
    counter = engine.Root()->CreateChild("again")->AddComponent<FPSCounter>();
}

/// Draws the read-out (and the results view) over a grey screen with the software
/// renderer, writes both pictures for a look and checks the corner's colours.
TEST_F(FPSCounterTest, TheReadOutIsDrawnGreenInTheTopRightCorner) {
    tw::sdl::InstallAssetProviders();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    counter->logo = {"Atlas/UIMain", "logoBanner"};
    for (int i = 0; i < 40; ++i) Frame();
    auto draw = [&](const char* png) {
        tw::sdl::Renderer renderer(sdl);
        renderer.SetClearColor(90, 90, 90);
        renderer.Draw(engine);
        renderer.DrawDebug();
        SDL_RenderPresent(sdl);
        IMG_SavePNG(surface, (std::filesystem::temp_directory_path() / png).c_str());
    };
    draw("fps_readout.png");
    SDL_LockSurface(surface);
    int green = 0, other = 0;
    for (int y = 4; y < 28; ++y) {
        for (int x = 1020; x < 1075; ++x) {
            uint32_t p = static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
            int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (g > 150 && r < 100 && b < 100)
                ++green;
            else if (r != 90 || g != 90 || b != 90)
                ++other;
        }
    }
    SDL_UnlockSurface(surface);
    EXPECT_GT(green, 40);                  // "FPS 60.0" in green
    EXPECT_GT(other, 10);                  // and its shadow
    for (int i = 0; i < 20; ++i) Frame();  // past the reset half a second in
    counter->StopBenchmark();
    Frame();
    draw("fps_results.png");
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace OrvenaFW
