// Start-up of the desktop window to its first drawn frame: SDL and the
// window, the renderer, the audio device, the assets and the demo screen,
// one frame drawn and presented. Each iteration is a whole start (the
// runner's own run with a one-frame script); the time is the wall time from
// entering the runner to the first present, as the runner measures it.
// Without a display it uses SDL's dummy video driver.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Desktop.h"

namespace {

void BM_WindowToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string script = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                         "/tw_bench_one_frame.txt";
    std::ofstream(script) << "frames 1\n";
    tw::AppOptions options;
    options.layout = "Prefabs/Demo/Showcase";
    options.script = script;
    options.dataDir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    for (auto _ : state) {
        if (tw::RunDesktop(options) != 0) {
            state.SkipWithError("the window runner failed");
            break;
        }
        state.SetIterationTime(tw::LastStartupSeconds());
    }
    std::remove(script.c_str());
}

}  // namespace

BENCHMARK(BM_WindowToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
