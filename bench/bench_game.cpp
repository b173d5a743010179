// The game's performance suite as Google Benchmark programs: the same
// measurements as `tinkerwit --bench` (src/app/BenchSuite.h), one benchmark
// per figure, medians over repetitions. Each level found on disk gets its own
// row, so a new level is measured without an edit here:
//
//   Level/N      update_us, draw_us   median CPU time of a play frame's update and drawing
//                worst_play_ms        the worst play frame (budget 8 ms)
//                worst_transit_ms     the worst transition frame (budget 16 ms)
//                marker_ms, passed_ms, opening_ms   the worst of each kind of transition
//                allocs_per_frame     allocations in a resting frame (budget 0)
//                open_cold_ms, open_warm_ms
//   Startup      start-up to the first drawn title frame (budget 300 ms)
//   Record       save_us, load_us
//   Floor/N      draw_ms, floor_ms, ratio   the busiest level against plain SDL (budget 1.05)
//   Lens/N       with_ms, without_ms, ratio  a lens level's mask (budget 1.5)
//   PeakMemory   peak_mb
//
// A broken budget marks its row with an error.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/AllocationCounter.h"
#include "app/BenchSuite.h"
#include "data/Tool.h"

namespace {

using namespace tw::bench;

const Budgets kBudget;

void Level(benchmark::State& state, const LevelUnderTest& level) {
    for (auto _ : state) {
        LevelRun run = PlayLevel(level, RunOptions{});
        double worstPlay = 0, worstTransition = 0;
        double byKind[4] = {0, 0, 0, 0};
        std::vector<double> update, draw;
        for (const FrameSample& f : run.frames) {
            if (f.startup)
                continue;
            double& worst = f.play ? worstPlay : worstTransition;
            worst = std::max(worst, f.updateMs + f.drawMs);
            double& kind = byKind[static_cast<int>(f.transition)];
            kind = std::max(kind, f.updateMs + f.drawMs);
            if (f.play) {
                update.push_back(f.updateMs * 1000);
                draw.push_back(f.drawMs * 1000);
            }
        }
        state.SetIterationTime((Median(update) + Median(draw)) / 1e6);
        state.counters["update_us"] = Median(update);
        state.counters["draw_us"] = Median(draw);
        state.counters["worst_play_ms"] = worstPlay;
        state.counters["worst_transit_ms"] = worstTransition;
        for (Transition kind : {Transition::Marker, Transition::Passed, Transition::Opening})
            state.counters[std::string(TransitionName(kind)) + "_ms"] =
                byKind[static_cast<int>(kind)];
        state.counters["allocs_per_frame"] = run.allocationsPerSteadyFrame;
        state.counters["open_cold_ms"] = OpenLevelMs(level.number, true, 5);
        state.counters["open_warm_ms"] = OpenLevelMs(level.number, false, 5);
        if (!run.error.empty() || !run.solved) {
            state.SkipWithError(run.error.empty() ? "not solved" : run.error.c_str());
        } else if (run.allocationsPerSteadyFrame > kBudget.allocationsPerSteadyFrame) {
            state.SkipWithError("allocations in a resting frame");
        } else if (worstPlay > kBudget.playFrameMs) {
            state.SkipWithError("a play frame over 8 ms");
        } else if (worstTransition > kBudget.transitionFrameMs) {
            state.SkipWithError("a transition frame over 16 ms");
        }
    }
}

void Startup(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = StartupMs();
        state.SetIterationTime(ms / 1000);
        state.counters["startup_ms"] = ms;
        if (ms < 0 || ms > kBudget.startupMs)
            state.SkipWithError("start-up over 300 ms");
    }
}

void Record(benchmark::State& state) {
    for (auto _ : state) {
        double save = 0, load = 0;
        RecordSaveLoadUs(25, &save, &load);
        state.SetIterationTime((save + load) / 1e6);
        state.counters["save_us"] = save;
        state.counters["load_us"] = load;
    }
}

void Floor(benchmark::State& state, const LevelUnderTest& level) {
    for (auto _ : state) {
        FloorFigures f = MeasureFloor(level, 200);
        state.SetIterationTime(f.drawMs / 1000);
        state.counters["draw_ms"] = f.drawMs;
        state.counters["floor_ms"] = f.floorMs;
        state.counters["ratio"] = f.Ratio();
        state.counters["quads"] = f.quads;
        if (f.Ratio() > kBudget.floorRatio)
            state.SkipWithError("drawing over 1.05 times the floor");
    }
}

void Lens(benchmark::State& state, const LevelUnderTest& level) {
    for (auto _ : state) {
        LensFigures f = MeasureLens(level, 100);
        state.SetIterationTime(f.withMaskMs / 1000);
        state.counters["with_ms"] = f.withMaskMs;
        state.counters["without_ms"] = f.withoutMaskMs;
        state.counters["ratio"] = f.Ratio();
        if (f.Ratio() > kBudget.lensRatio)
            state.SkipWithError("the mask over 1.5 times the scene without it");
    }
}

void PeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(0.001);
        state.counters["peak_mb"] = PeakMemoryMb();
    }
}

template <class F>
void Register(const std::string& name, F fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tw::alloc::CountSdlAllocations();
    const std::vector<LevelUnderTest> levels = DiscoverLevels();
    // Which level is busiest and which have a lens comes from one quick play of each.
    const LevelUnderTest* busiest = nullptr;
    int busiestQuads = -1;
    std::vector<const LevelUnderTest*> lenses;
    RunOptions look;
    look.playSolution = false;
    look.restFrames = 10;
    look.countedRest = 2;
    for (const LevelUnderTest& l : levels) {
        Register("Level/" + tw::Tool::PlainNumber(l.number),
                 [&l](benchmark::State& s) { Level(s, l); });
        LevelRun r = PlayLevel(l, look);
        if (r.restHasMask)
            lenses.push_back(&l);
        else if (r.restQuads > busiestQuads)
            busiest = &l, busiestQuads = r.restQuads;
    }
    Register("Startup", Startup);
    Register("Record", Record);
    if (busiest)
        Register("Floor/" + tw::Tool::PlainNumber(busiest->number),
                 [busiest](benchmark::State& s) { Floor(s, *busiest); });
    for (const LevelUnderTest* l : lenses)
        Register("Lens/" + tw::Tool::PlainNumber(l->number),
                 [l](benchmark::State& s) { Lens(s, *l); });
    Register("PeakMemory", PeakMemory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
