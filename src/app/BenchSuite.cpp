// The game's performance measurements (see BenchSuite.h).
//
// Times are CPU time of the main thread (CLOCK_THREAD_CPUTIME_ID): a frame's
// own work, not the time the machine gave to other processes. Allocations
// come from the allocation counter (operator new and SDL's allocator).

#include "app/BenchSuite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "app/AllocationCounter.h"
#include "app/Desktop.h"
#include "app/GameMode.h"
#include "app/LevelScripts.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/PlayerData.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/Platform.h"
#include "engine/RectMask.h"
#include "engine/Trace.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "spine/GameContext.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw::bench {

namespace {

namespace fs = std::filesystem;
// Runs the real game without a window and measures its frames, level openings, start-up, record
// saving and memory. PlayLevel is the core: it launches a game, lets the level rest, offers that
// moment to a callback, then plays the scripted solution into the next level, sampling each frame.
// The other functions time one operation repeatedly and return its median, except for the memory
// peak. The layout cache, the data manager, the trace sink and the component registry are shared
// by the whole process, so measurements must run one after another. The fixed step of 1/60 s keeps
// repeated runs comparable.
constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// A reference-size picture that the software renderer draws into.
struct Canvas {
    // The members are initialised in this order, each null if the one before it failed, so testing
    // renderer alone covers all three.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<sdl::Renderer> renderer = sdl ? std::make_unique<sdl::Renderer>(sdl) : nullptr;
    // Taken down in reverse: the wrapper uses the SDL renderer, and that one draws into the
    // surface.
    ~Canvas() {
        renderer.reset();
        if (sdl)
            SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    /// One frame as the window draws it: the scene, the debug pass, the present.
    void Draw(Engine& engine, bool debug) {
        renderer->Draw(engine);
        renderer->DrawDebug(debug);
        SDL_RenderPresent(sdl);
    }
};

/// A folder of its own for each game this process starts.
std::string FreshDataFolder() {
    // The process id separates benches running side by side, the counter separates games within
    // one. Leftovers of an earlier process with the same id are removed first. The error code
    // keeps file system failures from throwing.
    static int next = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("tw-bench-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string();
}

void RemoveFolder(const std::string& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

/// Keeps the logs to errors while a measurement runs (a game without a server
/// logs its retries).
struct QuietLogs {
    // Initialised before the constructor body runs, so it holds the level from before the change.
    spdlog::level::level_enum previous = spdlog::get_level();
    QuietLogs() { spdlog::set_level(spdlog::level::err); }
    ~QuietLogs() { spdlog::set_level(previous); }
};

void RegisterEverything() {
    // Registration lasts for the whole process, while PlayLevel, OpenLevelMs and StartupMs each
    // ask for it; the flag turns repeats into nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    alloc::CountSdlAllocations();
    sdl::InstallAssetProviders();
    RegisterEngineComponents();
    RegisterCoreComponents();
    RegisterGameComponents();
    RegisterRuntimeComponents();
    FollowGameLanguage();
}

// The common start of a measured game. PlayLevel passes it on as the base for the script's own
// arguments, and StartupMs uses it to create the record.
AppOptions GameOptionsFor(double number, const std::string& dataDir) {
    AppOptions o;
    o.headless = true;
    o.gender = 1;
    o.organic = 0;  // every level is in the order
    o.level = number;
    o.language = 1;  // English
    o.dataDir = dataDir;
    o.server = "http://127.0.0.1:9/";  // no server answers: nothing waits on one
    return o;
}

bool AnyMaskActive(const Element* e) {
    // An inactive element hides everything below it, so a mask there does not count.
    if (!e->ActiveSelf())
        return false;
    for (auto& c : e->Components()) {
        if (c->enabled() && dynamic_cast<const Mask*>(c.get()))
            return true;
    }
    for (auto& ch : e->Children()) {
        if (AnyMaskActive(ch.get()))
            return true;
    }
    return false;
}

// Reaches inactive elements too, and puts each mask into the same state without remembering what
// it was before.
void SetMasksEnabled(Element* e, bool on) {
    for (auto& c : e->Components()) {
        if (auto* m = dynamic_cast<Mask*>(c.get()))
            m->SetEnabled(on);
    }
    for (auto& ch : e->Children()) SetMasksEnabled(ch.get(), on);
}

}  // namespace

const char* TransitionName(Transition kind) {
    switch (kind) {
        case Transition::Marker:
            return "marker";
        case Transition::Passed:
            return "passed";
        case Transition::Opening:
            return "opening";
        // Named rather than covered by a default, so a compiler can point out a kind added later.
        // It yields the empty string.
        case Transition::None:
            break;
    }
    return "";
}

// Takes a copy because sorting reorders it. An even count averages the middle two: 5, 1, 9, 3 sort
// to 1, 3, 5, 9 and give 4. Without samples the result is 0.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<LevelUnderTest> DiscoverLevels() {
    // The map sorts by number, so level 2 comes before level 10, unlike in a sort of file names.
    // If two folders hold the same number, the one found last stays.
    std::map<double, std::string> scripts;
    const fs::path catalogue = fs::path(TW_SOURCE_DIR) / "src" / "levels" / "catalogue";
    static const std::regex kName(R"(UILevel(\d+)\.solve\.script)");
    std::error_code ec;
    // With the error code a missing folder ends the loop instead of throwing, and the list comes
    // back empty.
    for (fs::recursive_directory_iterator it(catalogue, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::smatch m;
        const std::string name = it->path().filename().string();
        // The whole name has to match: UILevel12.solve.script gives 12, a name with anything
        // before or after it is skipped.
        if (std::regex_match(name, m, kName))
            scripts[std::stod(m[1].str())] = it->path().string();
    }
    std::vector<LevelUnderTest> levels;
    for (const auto& [number, script] : scripts) {
        // A script alone is not enough; the level's layout must exist as an asset as well.
        if (Files::AssetExists("Prefabs/Level/UILevel" + Tool::PlainNumber(number) + ".json"))
            levels.push_back({number, script});
    }
    return levels;
}

// Plays one level from launch to the opening of the next. Failures do not throw: they are reported
// in run.error, together with whatever was sampled until then. Frames are marked as startup, play
// or transition while they are recorded, and the callers sort them by these marks.
LevelRun PlayLevel(const LevelUnderTest& level, const RunOptions& options,
                   const std::function<void(const RestAccess&)>& atRest) {
    RegisterEverything();
    QuietLogs quiet;
    LevelRun run;
    const std::string dataDir = FreshDataFolder();
    // The game its test plays: the bench's own start, then the script's "# args:"
    // (a level in neither built-in order names its own, for instance).
    AppOptions o;
    std::string text, why;
    // Either step leaves its reason in why, and the game is not started.
    if (!Files::ReadFile(level.solveScript, &text, &why) ||
        !LevelTestOptions(text, GameOptionsFor(level.number, dataDir), &o, &why)) {
        run.error = "level " + Tool::PlainNumber(level.number) + ": " + why;
        RemoveFolder(dataDir);
        return run;
    }
    ApplyPlatformOptions(o);
    Layouts::ClearCache();  // each run opens its screens as the first play of a run does

    run.frames.reserve(8192);  // the samples' own storage is not the game's allocation
    Canvas canvas;
    if (!canvas.renderer) {
        run.error = std::string("no software renderer: ") + SDL_GetError();
        return run;
    }
    Engine engine;
    // Together with the fixed step, the seed makes frame i the same moment in each run.
    engine.random().Seed(o.seed);
    // Screen changes and the marker, as the trace reports them.
    int levelsOpened = 0;
    // Set by the trace sink in the middle of a frame and read by frame() once the frame is drawn,
    // so the marker's own frame can be reclassified.
    bool correctThisFrame = false;
    Transition phase = Transition::None;
    // The frame source and the sink hold references to locals of this function, so both must be
    // cleared on each way out from here.
    Trace::SetFrameSource([&engine] { return engine.Frame(); });
    Trace::SetSink([&](std::string_view line) {
        // The first word of a line is skipped and the rest decides; a line without a space is
        // ignored.
        const size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return;
        const std::string_view rest = line.substr(space + 1);
        if (rest.rfind("correct ", 0) == 0) {
            correctThisFrame = true;
            // The phase only moves forward from here: marker, passed screen, opening. A second
            // "correct" line does not set it back.
            if (phase == Transition::None)
                phase = Transition::Marker;
        } else if (rest.rfind("level ", 0) == 0) {
            // Counted during launch too, but the phase changes only after a solution, so the first
            // opening is not taken for a transition.
            ++levelsOpened;
            if (phase != Transition::None)
                phase = Transition::Opening;
        } else if (rest == "open UILevelPass" && phase == Transition::Marker) {
            phase = Transition::Passed;
        }
    });

    bool launching = true;
    // Records one frame. beforeStep runs inside the measured span, so its work counts as update
    // time. If it returns false, nothing is stepped or drawn and no sample is added.
    auto frame = [&](bool play, const std::function<bool()>& beforeStep = {}) {
        FrameSample s;
        s.play = play;
        s.startup = launching;
        const uint64_t a0 = alloc::Count();
        const double t0 = ThreadCpuMs();
        if (beforeStep && !beforeStep())
            return false;
        engine.Step(kFrame);
        const double t1 = ThreadCpuMs();
        canvas.Draw(engine, options.drawDebug);
        const double t2 = ThreadCpuMs();
        s.updateMs = t1 - t0;
        s.drawMs = t2 - t1;
        s.allocations = alloc::Count() - a0;
        // The frame that shows the marker starts out as play but is filed under transitions. This
        // comes before the test below, which gives it its phase.
        if (correctThisFrame)
            s.play = false;
        if (!s.play && !s.startup)
            s.transition = phase;
        run.frames.push_back(s);
        return true;
    };

    std::string error;
    Element* layoutRoot = nullptr;
    const double t0 = ThreadCpuMs();
    const uint64_t a0 = alloc::Count();
    if (!BuildScene(engine, o, &layoutRoot, &error)) {
        run.error = "level " + Tool::PlainNumber(level.number) + ": " + error;
        StopGame();
        Trace::SetSink({});
        Trace::SetFrameSource({});
        RemoveFolder(dataDir);
        return run;
    }
    // Building the first scene belongs to the first frame's work.
    const double buildMs = ThreadCpuMs() - t0;
    const uint64_t buildAllocations = alloc::Count() - a0;
    frame(false);
    // The build ran outside frame(), so its time and allocations are added to the sample just
    // pushed.
    run.frames.back().updateMs += buildMs;
    run.frames.back().allocations += buildAllocations;
    frame(false);
    if (UIManager* ui = UIManager::Instance(); ui && ui->curLevel == 0) {
        // At the last position start opens level selection: open the level itself.
        for (const auto& [position, number] : DataManager::Instance().levelConfigs) {
            // OpenLevel takes the position in the order, not the level number, so the number is
            // searched for first.
            if (number == level.number) {
                ui->CloseUI(std::string(UIName::UIStageList), false);
                ui->OpenLevel(position);
                break;
            }
        }
    }
    frame(false);
    frame(false);  // the level's first frame drawn
    launching = false;
    UIManager* ui = UIManager::Instance();
    run.opened = ui && ui->curLevel != 0 && ui->LevelScreenAt(ui->curLevel);
    if (!run.opened) {
        run.error = "level " + Tool::PlainNumber(level.number) + " did not open";
    } else {
        // These frames let the screen settle. They count as play frames in the timings, but their
        // allocations stay out of the average.
        for (int i = 0; i < options.restFrames; ++i) frame(true);
        uint64_t restAllocations = 0;
        for (int i = 0; i < options.countedRest; ++i) {
            frame(true);
            restAllocations += run.frames.back().allocations;
            // Halfway through the counted frames, for example at i = 30 of 60. This frame's sample
            // is already taken, so the callback's own drawing and allocations enter no figure.
            if (i == options.countedRest / 2) {
                // Read before the callback, whose extra draws go through the same renderer.
                run.restQuads = canvas.renderer->stats().pictures + canvas.renderer->stats().texts;
                run.restHasMask = AnyMaskActive(engine.Root());
                if (atRest) {
                    RestAccess access;
                    access.renderer = canvas.renderer.get();
                    // Draws without stepping the engine, so repeated calls show the same scene.
                    // The functions handed out refer to locals and are valid only while atRest
                    // runs.
                    access.drawOnce = [&] {
                        const double d0 = ThreadCpuMs();
                        canvas.Draw(engine, options.drawDebug);
                        return ThreadCpuMs() - d0;
                    };
                    // Hands over the bare SDL renderer. The callback has to present by itself if
                    // the figure is to match drawOnce, which includes the present.
                    access.drawFloor = [&](const std::function<void(SDL_Renderer*)>& draw) {
                        const double d0 = ThreadCpuMs();
                        draw(canvas.sdl);
                        return ThreadCpuMs() - d0;
                    };
                    access.enableMasks = [&](bool on) { SetMasksEnabled(engine.Root(), on); };
                    atRest(access);
                }
            }
        }
        // The divisor is at least 1, so zero counted frames give 0 and not a division by zero.
        run.allocationsPerSteadyFrame =
            static_cast<double>(restAllocations) / std::max(1, options.countedRest);

        ScriptPlayer player;
        // Left empty on purpose: a run for resting figures ends here with solved still false and
        // no error.
        if (!options.playSolution) {
        } else if (!player.Load(level.solveScript, &error)) {
            run.error = error;
        } else {
            ConnectScript(player, engine, nullptr);
            bool playing = true;
            // The script acts just before the engine step, so its input takes effect in the same
            // frame. The loop ends when the script is over or has failed, or with the marker
            // below.
            while (frame(playing, [&] { return player.Step(engine); })) {
                if (correctThisFrame) {
                    playing = false;
                    run.solved = true;
                }
                // Must be cleared for each frame, or the next one would be taken for the marker's
                // too.
                correctThisFrame = false;
                if (run.solved)
                    break;
            }
            if (player.failed())
                run.error = level.solveScript + ": " + player.error();
            // The marker, the level-passed screen and the next level's opening.
            const int opened = levelsOpened;
            // -1 means the next level has not opened yet. Its opening sets 30, which counts down
            // one per frame to 0 and ends the loop. If no level opens, afterSolve limits the wait.
            int tail = -1;
            for (int i = 0; run.solved && i < options.afterSolve && tail != 0; ++i) {
                frame(false);
                if (tail < 0 && levelsOpened > opened)
                    tail = 30;  // and half a second of the next level
                else if (tail > 0)
                    --tail;
            }
        }
    }
    StopGame();
    Trace::SetSink({});
    Trace::SetFrameSource({});
    RemoveFolder(dataDir);
    return run;
}

// Times a level's screen by itself, without a running game: instantiating it, the first step and
// the first draw. Returns -1 if the screen cannot be built.
double OpenLevelMs(double number, bool cold, int runs) {
    RegisterEverything();
    QuietLogs quiet;
    const std::string path = "Prefabs/Level/UILevel" + Tool::PlainNumber(number);
    Engine engine;
    auto canvas = std::make_unique<Canvas>();
    std::vector<double> times;
    // Makes one opening more than asked. With runs = 9 a warm figure drops the first and keeps 9
    // samples, a cold one keeps all 10.
    for (int i = 0; i <= runs; ++i) {
        if (cold) {
            // Both caches are emptied before the clock starts: the parsed layouts, and the
            // pictures, which go with the old renderer.
            Layouts::ClearCache();
            canvas = std::make_unique<Canvas>();  // no picture loaded
        }
        std::string error;
        const double t0 = ThreadCpuMs();
        Element* screen = Layouts::Instantiate(path, engine.Root(), &error);
        if (!screen)
            return -1;
        engine.Step(kFrame);
        canvas->renderer->DrawTree(engine.Root(), ScreenMapping::Fit(1080, 1920));
        const double ms = ThreadCpuMs() - t0;
        if (i > 0 || cold)  // a warm figure needs one opening before it
            times.push_back(ms);
        // Removing the screen and stepping once more happen after the time is taken, so the next
        // opening starts from a tree without it.
        Element::Destroy(screen);
        engine.Step(kFrame);
    }
    return Median(times);
}

// Starts the real window runner five times on an existing record and returns the median, or -1 if
// a start fails.
double StartupMs() {
    RegisterEverything();
    QuietLogs quiet;
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the runner starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A returning player: the record and the order are on disk.
    const std::string dataDir = FreshDataFolder();
    {
        // The block ends the preparing game and its engine before the first measured start.
        AppOptions o = GameOptionsFor(1, dataDir);
        o.level.reset();
        ApplyPlatformOptions(o);
        Engine engine;
        std::string error;
        Element* root = nullptr;
        if (!BuildScene(engine, o, &root, &error))
            return -1;
        engine.Step(kFrame);
        StopGame();
    }
    const std::string script = dataDir + "/one-frame.script";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the runner reads it.
    std::ofstream(script) << "frames 1\n";
    AppOptions o;
    o.script = script;
    o.dataDir = dataDir;
    o.language = std::nullopt;
    o.server = "http://127.0.0.1:9/";
    std::vector<double> times;
    // The window runner prints its trace on standard output: not into the table.
    std::fflush(stdout);
    // Keeps a second descriptor for the real output, so it can be put back after the starts. The
    // swap is made on the descriptor, which catches printing by any route. The flush above keeps
    // table text already buffered from going to the sink.
    const int savedOut = dup(STDOUT_FILENO);
    if (FILE* sink = std::fopen("/dev/null", "w")) {
        dup2(fileno(sink), STDOUT_FILENO);
        std::fclose(sink);
    }
    for (int i = 0; i < 5; ++i) {
        if (RunDesktop(o) != 0) {
            // One failed start discards the earlier samples too, which makes the result -1 and not
            // a median of fewer starts.
            times.clear();
            break;
        }
        times.push_back(LastStartupSeconds() * 1000);
    }
    // Pushes the runner's buffered text into the sink before the descriptor is switched back;
    // otherwise it would turn up in the table.
    std::fflush(stdout);
    if (savedOut >= 0) {
        dup2(savedOut, STDOUT_FILENO);
        close(savedOut);
    }
    if (times.empty())
        return -1;
    RemoveFolder(dataDir);
    return Median(times);
}

void RecordSaveLoadUs(int runs, double* saveUs, double* loadUs) {
    const std::string dir = FreshDataFolder();
    DataPath::SetDataFolder(dir);
    // Drops any manager left by an earlier measurement, so the record adopted below goes into a
    // fresh one that works in the new folder.
    DataManager::ResetInstance();
    PlayerData record;
    record.Gender = 1;
    record.brainPower = 1234;
    record.UnlockHightestLevel = 42;
    DataManager::Instance().AdoptRecord(record);
    std::vector<double> saves, loads;
    for (int i = 0; i < runs; ++i) {
        // Changes the record each time, so no save writes the same content as the one before.
        DataManager::Instance().playerData.brainPower += 1;
        double t0 = ThreadCpuMs();
        DataManager::Instance().SavePlayerData();
        double t1 = ThreadCpuMs();
        DataManager::Instance().LoadPlayerData();
        double t2 = ThreadCpuMs();
        saves.push_back((t1 - t0) * 1000);
        loads.push_back((t2 - t1) * 1000);
    }
    // Leaves no trace of the made-up record for whatever uses the manager next.
    DataManager::ResetInstance();
    RemoveFolder(dir);
    *saveUs = Median(saves);
    *loadUs = Median(loads);
}

double PeakMemoryMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports ru_maxrss in kilobytes: 204800 becomes 200 MB. It is a peak, so it does not
    // fall when memory is freed.
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace tw::bench
