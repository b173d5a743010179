// `tinkerwit --bench`: every figure of the performance suite in one table.

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "app/BenchSuite.h"
#include "app/ScriptPlayer.h"
#include "data/Tool.h"
#include "engine/Platform.h"

namespace tw::bench {

namespace {

// Plays each wanted level several times, reduces the samples to one table row per level and turns
// figures over budget into the exit status. RunBench picks the levels and hands them one by one to
// MeasureLevel, which collects the runs, takes medians and leaves the search for the slowest
// frames to WorstFrames. The rows are kept after printing, because the later sections choose from
// them: the worst transitions, the level compared with plain SDL, and the levels with a mask.
// Broken budgets gather in one list that is printed last, so one broken budget does not stop the
// remaining measurements.
struct LevelRow {
    double number = 0;
    double updateUs = 0, drawUs = 0, worstPlayMs = 0, worstTransitionMs = 0;
    double allocations = 0, coldMs = 0, warmMs = 0;
    /// The worst transition frame of each kind (index: Transition).
    double worstByKind[4] = {0, 0, 0, 0};
    int quads = 0;
    bool mask = false, solved = false;
    std::string error;
};

/// Per frame index, the median over the runs of that frame's work; the worst of
/// those among play frames and among transitions (also by kind). Runs replay the
/// same frames (fixed frame time, seeded randomness), so frame i is the same
/// moment in each.
void WorstFrames(const std::vector<LevelRun>& runs, double* play, double* transition,
                 double* byKind) {
    *play = *transition = 0;
    // A run that failed ends early, so the comparison stops at the shortest run. SIZE_MAX survives
    // when there are no runs at all; a run without a single frame makes n 0, and the results stay
    // 0.
    size_t n = SIZE_MAX;
    for (const LevelRun& r : runs) n = std::min(n, r.frames.size());
    if (runs.empty() || n == SIZE_MAX)
        return;
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> work;
        for (const LevelRun& r : runs) work.push_back(r.frames[i].updateMs + r.frames[i].drawMs);
        // The median comes before the maximum so that one hiccup cannot become the worst frame: 3,
        // 3 and 40 ms for the same frame in three runs count as 3 ms.
        const double m = Median(work);
        if (runs.front().frames[i].startup)
            continue;  // the start-up figure covers the launch
        // The first run's flags file the frame for all runs, which holds as long as the runs
        // replay the same frames.
        const FrameSample& f = runs.front().frames[i];
        double& worst = f.play ? *play : *transition;
        worst = std::max(worst, m);
        // Play frames carry no transition, so they land in the slot of Transition::None, which the
        // report by kind does not read.
        double& kind = byKind[static_cast<int>(f.transition)];
        kind = std::max(kind, m);
    }
}

LevelRow MeasureLevel(const LevelUnderTest& level, int runs) {
    LevelRow row;
    row.number = level.number;
    std::vector<LevelRun> played;
    std::vector<double> update, draw, allocations;
    for (int i = 0; i < runs; ++i) {
        LevelRun run = PlayLevel(level, RunOptions{});
        // The first error is kept, while solved, quads and mask below are overwritten and end up
        // with the last run's values.
        if (!run.error.empty() && row.error.empty())
            row.error = run.error;
        row.solved = run.solved;
        row.quads = run.restQuads;
        row.mask = run.restHasMask;
        allocations.push_back(run.allocationsPerSteadyFrame);
        // Play frames of all runs go into one pool, so the median is over frames and not over
        // runs. Samples are in milliseconds and the columns in microseconds, hence the factor
        // 1000.
        for (const FrameSample& f : run.frames) {
            if (f.play) {
                update.push_back(f.updateMs * 1000);
                draw.push_back(f.drawMs * 1000);
            }
        }
        // Moved only now, after the last read of run; WorstFrames needs the frames of all runs
        // side by side.
        played.push_back(std::move(run));
    }
    row.updateUs = Median(update);
    row.drawUs = Median(draw);
    row.allocations = Median(allocations);
    WorstFrames(played, &row.worstPlayMs, &row.worstTransitionMs, row.worstByKind);
    // Single openings are short, so more of them are taken: 3 runs ask for 9 openings. A -1 in
    // these two columns means the screen could not be built.
    row.coldMs = OpenLevelMs(level.number, true, runs * 3);
    row.warmMs = OpenLevelMs(level.number, false, runs * 3);
    return row;
}

}  // namespace

int RunBench(const BenchOptions& options) {
    const Budgets budget;
    std::vector<double> wanted;
    std::stringstream in(options.levels);
    // An empty list yields no items and leaves wanted empty, which selects every level found;
    // "3,12" yields 3 and 12.
    for (std::string item; std::getline(in, item, ',');) {
        double n = 0;
        if (!ParseNumber(item, &n)) {
            std::fprintf(stderr, "tinkerwit: --bench-levels wants level numbers N1,N2,...\n");
            return 2;
        }
        wanted.push_back(n);
    }
    std::vector<LevelUnderTest> levels;
    for (const LevelUnderTest& l : DiscoverLevels()) {
        // Exact comparison of doubles is fine here, as discovered numbers are whole. A wanted
        // number without a level is passed over, and only when nothing is left does the run end
        // with 1.
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), l.number) != wanted.end())
            levels.push_back(l);
    }
    if (levels.empty()) {
        std::fprintf(stderr, "tinkerwit: --bench: no level to measure\n");
        return 1;
    }
    // With at least one run the medians have something to work on, even for a count of 0 or less.
    const int runs = std::max(1, options.runs);
    std::printf(
        "Tinkerwit performance: %s build, software renderer at 1080x1920, main-thread "
        "CPU time, medians of %d runs\n",
        Platform::IsDebugBuild() ? "DEBUG (figures not representative)" : "release", runs);
    if (!alloc::Available())
        std::printf("(this build does not count allocations: the column reads 0)\n");
    std::printf("\n%-8s %10s %9s %11s %13s %12s %9s %9s %6s\n", "level", "update_us", "draw_us",
                "worst_play", "worst_transit", "allocs/frame", "open_cold", "open_warm", "quads");
    std::printf("%-8s %10s %9s %11s %13s %12s %9s %9s %6s\n", "", "", "", "ms", "ms", "at rest",
                "ms", "ms", "");
    std::vector<std::string> broken;
    std::vector<LevelRow> rows;
    for (const LevelUnderTest& level : levels) {
        LevelRow r = MeasureLevel(level, runs);
        std::string name = Tool::PlainNumber(r.number) + (r.mask ? " lens" : "");
        std::printf("%-8s %10.1f %9.0f %11.2f %13.2f %12.2f %9.2f %9.2f %6d%s\n", name.c_str(),
                    r.updateUs, r.drawUs, r.worstPlayMs, r.worstTransitionMs, r.allocations,
                    r.coldMs, r.warmMs, r.quads, r.solved ? "" : "  NOT SOLVED");
        // Measuring a level takes a while; flushing shows its row at once, also when the output
        // goes to a pipe.
        std::fflush(stdout);
        const std::string at = "level " + Tool::PlainNumber(r.number);
        if (!r.error.empty())
            broken.push_back(at + ": " + r.error);
        if (!r.solved)
            broken.push_back(at + ": the scripted solution did not solve it");
        // The comparison is strict, here and in the budgets below: a figure equal to its budget
        // still holds.
        if (r.worstPlayMs > budget.playFrameMs)
            broken.push_back(at + ": a play frame over " + Tool::PlainNumber(budget.playFrameMs) +
                             " ms");
        if (r.worstTransitionMs > budget.transitionFrameMs)
            broken.push_back(at + ": a transition frame over " +
                             Tool::PlainNumber(budget.transitionFrameMs) + " ms");
        if (r.allocations > budget.allocationsPerSteadyFrame)
            broken.push_back(at + ": allocations in a resting frame");
        rows.push_back(r);
    }

    // The worst transition frame of each kind, and the level it belongs to.
    std::printf("\n%-44s", "worst transition frames");
    // Transition::None is left out, since its slot holds the play frames.
    for (Transition kind : {Transition::Marker, Transition::Passed, Transition::Opening}) {
        const LevelRow* worst = nullptr;
        for (const LevelRow& r : rows) {
            const int k = static_cast<int>(kind);
            // On a tie the earlier level stays, because only a strictly larger figure replaces it.
            if (!worst || r.worstByKind[k] > worst->worstByKind[k])
                worst = &r;
        }
        if (worst)
            std::printf("   %s %.2f ms (level %s)", TransitionName(kind),
                        worst->worstByKind[static_cast<int>(kind)],
                        Tool::PlainNumber(worst->number).c_str());
    }
    std::printf("\n");
    const double startup = StartupMs();
    std::printf("%-44s %9.1f ms   (budget %.0f)\n", "start-up to the first drawn title frame",
                startup, budget.startupMs);
    // StartupMs returns -1 on failure, which would pass the test against the budget, so a negative
    // figure is counted as broken too.
    if (startup < 0 || startup > budget.startupMs)
        broken.push_back("start-up over " + Tool::PlainNumber(budget.startupMs) + " ms");
    double saveUs = 0, loadUs = 0;
    // Printed for information; no budget is checked against these two figures.
    RecordSaveLoadUs(25, &saveUs, &loadUs);
    std::printf("%-44s %9.1f us / %.1f us\n", "record save / load", saveUs, loadUs);

    // The floor: the busiest level without a mask (a plain program has none).
    const LevelRow* busiest = nullptr;
    for (const LevelRow& r : rows) {
        if (!r.mask && (!busiest || r.quads > busiest->quads))
            busiest = &r;
    }
    // Stays null when each measured level has a mask, and then the comparison with plain SDL is
    // skipped.
    if (busiest) {
        for (const LevelUnderTest& l : levels) {
            if (l.number != busiest->number)
                continue;
            // A row holds the number but not the script, so the level is looked up again. The 200
            // frames are taken as 20 blocks of ten for each side.
            FloorFigures f = MeasureFloor(l, 200);
            std::printf("%-44s %9.3f ms   floor %.3f ms   ratio %.3f (budget %.2f)\n",
                        ("drawing level " + Tool::PlainNumber(f.level) + ", " +
                         std::to_string(f.quads) + " quads, vs plain SDL")
                            .c_str(),
                        f.drawMs, f.floorMs, f.Ratio(), budget.floorRatio);
            if (f.Ratio() > budget.floorRatio)
                broken.push_back("drawing over " + Tool::PlainNumber(budget.floorRatio) +
                                 " times the floor");
        }
    }
    for (const LevelRow& r : rows) {
        if (!r.mask)
            continue;
        for (const LevelUnderTest& l : levels) {
            if (l.number != r.number)
                continue;
            LensFigures f = MeasureLens(l, 100);
            std::printf("%-44s %9.3f ms   without %.3f ms   ratio %.3f (budget %.2f)\n",
                        ("lens level " + Tool::PlainNumber(f.level) + " with its mask").c_str(),
                        f.withMaskMs, f.withoutMaskMs, f.Ratio(), budget.lensRatio);
            if (f.Ratio() > budget.lensRatio)
                broken.push_back("lens level " + Tool::PlainNumber(f.level) + ": mask over " +
                                 Tool::PlainNumber(budget.lensRatio) + " times the scene");
        }
    }
    // The peak covers the whole process up to this point, so it comes after the measurements.
    std::printf("%-44s %9.1f MB\n", "peak memory (resident)", PeakMemoryMb());
    std::printf("\n");
    if (broken.empty()) {
        std::printf("every budget holds\n");
        return 0;
    }
    for (const std::string& b : broken) std::printf("BROKEN: %s\n", b.c_str());
    return 1;
}

}  // namespace tw::bench
