// Opening a level screen: its layout built (components created and shown),
// its first frame stepped and drawn with every sprite it shows, at the
// reference size with the software renderer. One pair of figures per level:
//   LevelOpen/cold/UILevelN  nothing cached: the layout file is parsed again
//                            and every sprite sheet is read and uploaded;
//   LevelOpen/warm/UILevelN  the layout and the sprites cached, as when a
//                            level is played again in the same run.
// The targets are 30 ms cold and 5 ms warm.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "app/GameMode.h"
#include "app/Runner.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Platform.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "spine/GameContext.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Canvas = tw::bench::SoftwareCanvas;

/// Builds, steps and draws the level once; false (with the reason) when it cannot be built.
bool OpenOnce(tw::Engine& engine, Canvas& canvas, const std::string& path, std::string* error) {
    tw::Element* screen = tw::Layouts::Instantiate(path, engine.Root(), error);
    if (!screen) {
        return false;
    }
    engine.Step(kFrame);
    canvas.draw->DrawTree(engine.Root(), tw::ScreenMapping::Fit(1080, 1920));
    tw::Element::Destroy(screen);
    return true;
}

void LevelOpen(benchmark::State& state, const std::string& path, bool cold) {
    tw::Engine engine;
    std::string error;
    auto canvas = std::make_unique<Canvas>();
    if (!OpenOnce(engine, *canvas, path, &error)) {  // and warms the caches
        state.SkipWithError(error.c_str());
        return;
    }
    engine.Step(kFrame);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            tw::Layouts::ClearCache();
            canvas = std::make_unique<Canvas>();  // a renderer with no sprite loaded
            state.ResumeTiming();
        }
        if (!OpenOnce(engine, *canvas, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        engine.Step(kFrame);  // frees the screen
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    tw::sdl::InstallAssetProviders();
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterRuntimeComponents();
    namespace fs = std::filesystem;
    std::vector<std::string> levels;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TW_SOURCE_DIR) / "assets" / "Prefabs" / "Level")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem.rfind("UILevel", 0) == 0) {
            levels.push_back(stem);
        }
    }
    std::sort(levels.begin(), levels.end());
    for (const std::string& name : levels) {
        const std::string path = "Prefabs/Level/" + name;
        for (bool cold : {true, false}) {
            benchmark::RegisterBenchmark(
                (std::string("LevelOpen/") + (cold ? "cold/" : "warm/") + name).c_str(),
                [path, cold](benchmark::State& s) { LevelOpen(s, path, cold); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
