#pragma once
// The game's performance measurements, shared by `tinkerwit --bench` and the
// Google Benchmark programs under bench/.
//
// Levels are found, not listed: every level screen under
// assets/Prefabs/Level/ that has a scripted solution beside its code
// (src/levels/catalogue/*/UILevelN.solve.script) is measured, so a new level
// is held to the same budgets without an edit here.
//
// A level run starts a fresh game at that level (a new data folder, no
// server, English texts), draws every frame with the software renderer at
// the reference size, lets the level rest, plays its scripted solution and
// follows the correct marker and the level-passed screen until the next
// level opens. Each frame's update (Engine::Step) and drawing are measured in
// CPU time of the main thread, with the allocations that thread made.
// Frames are "play" frames from the level's first rest frame up to the frame
// in which it reports its solution; every other frame (opening,
// marker, level-passed screen, the next opening) is a transition. The launch
// frames up to the level's first drawn frame belong to the start-up figure.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace tw::sdl {
class Renderer;
}

namespace tw::bench {

/// The budgets the figures are held to.
struct Budgets {
    double playFrameMs = 8;
    double transitionFrameMs = 16;
    double allocationsPerSteadyFrame = 0;
    double floorRatio = 1.05;
    double lensRatio = 1.5;
    double startupMs = 300;
};

struct LevelUnderTest {
    double number = 0;
    std::string solveScript;  ///< path of its scripted solution
};

/// Every level screen with a scripted solution, in level-number order.
std::vector<LevelUnderTest> DiscoverLevels();

/// What a transition frame belongs to, by what the game did in it or before it.
enum class Transition {
    None,     ///< a play frame or the launch
    Marker,   ///< from the frame the level reports its solution to the level-passed screen
    Passed,   ///< from the level-passed screen's opening to the next level's
    Opening,  ///< the next level's opening and the frames after it
};

/// The kind's name in the table: "marker", "passed", "opening".
const char* TransitionName(Transition kind);

struct FrameSample {
    double updateMs = 0, drawMs = 0;
    uint64_t allocations = 0;
    bool play = false;     ///< false: a transition frame
    bool startup = false;  ///< the launch, up to the level's first drawn frame (neither)
    Transition transition = Transition::None;
};

struct LevelRun {
    bool opened = false, solved = false;
    std::string error;
    std::vector<FrameSample> frames;
    /// Allocations per frame while the level rests (after settling, drawing included).
    double allocationsPerSteadyFrame = 0;
    /// Quads drawn in a resting frame; with capture set, those quads.
    int restQuads = 0;
    bool restHasMask = false;
};

struct RunOptions {
    /// Frames the level rests before the counted ones: five seconds, so that the
    /// opening tweens have ended and looping ones have gone through their sizes
    /// (and made the copies they keep) at least once.
    int restFrames = 300;
    int countedRest = 60;   ///< resting frames whose allocations are counted
    int afterSolve = 540;   ///< at most this many frames after the solution (9 s)
    bool drawDebug = true;  ///< run the debug drawing pass too, as the window does
    bool playSolution = true;
};

/// What a measurement may do with a resting level (see PlayLevel).
struct RestAccess {
    sdl::Renderer* renderer = nullptr;
    /// Draws the frame again as the window would; its CPU milliseconds.
    std::function<double()> drawOnce;
    /// Runs `draw` on the same target instead; its CPU milliseconds.
    std::function<double(const std::function<void(SDL_Renderer*)>& draw)> drawFloor;
    /// Switches every mask of the scene on or off.
    std::function<void(bool)> enableMasks;
};

/// Plays one level as described above. `atRest`, when given, is called once
/// in the middle of the counted resting frames.
LevelRun PlayLevel(const LevelUnderTest& level, const RunOptions& options,
                   const std::function<void(const RestAccess&)>& atRest = {});

/// Milliseconds to open the level's screen, step it once and draw it: cold
/// (layout and pictures not cached) or warm; the median of `runs`.
double OpenLevelMs(double number, bool cold, int runs);

/// Milliseconds from the start of a run to the first drawn and presented
/// frame of the title screen (a returning player: record and order exist).
double StartupMs();

/// Microseconds to save and to load the player record (median of `runs`).
void RecordSaveLoadUs(int runs, double* saveUs, double* loadUs);

/// The floor: the quads a resting level draws, drawn with bare SDL calls
/// (textures made once at the size they are drawn), against the renderer
/// drawing the same scene. Medians of `frames` frames each, taken in turns.
struct FloorFigures {
    double level = 0;
    int quads = 0;
    double drawMs = 0, floorMs = 0;
    double Ratio() const { return floorMs > 0 ? drawMs / floorMs : 0; }
};
FloorFigures MeasureFloor(const LevelUnderTest& level, int frames);

/// A lens level drawn with its mask and with the mask switched off (the same
/// scene without a lens): medians in milliseconds.
struct LensFigures {
    double level = 0;
    double withMaskMs = 0, withoutMaskMs = 0;
    double Ratio() const { return withoutMaskMs > 0 ? withMaskMs / withoutMaskMs : 0; }
};
LensFigures MeasureLens(const LevelUnderTest& level, int frames);

/// Largest resident size of this process so far, in megabytes.
double PeakMemoryMb();

double Median(std::vector<double> values);

struct BenchOptions {
    int runs = 3;        ///< runs of each level; worst frames are per-frame medians
    std::string levels;  ///< "N1,N2,...": only these levels; empty: every level
};

/// `tinkerwit --bench`: measures everything and prints one table; 0 when every
/// budget holds, 1 when one is broken (the table says which).
int RunBench(const BenchOptions& options);

}  // namespace tw::bench
