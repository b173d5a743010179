#pragma once
// The demo: `tinkerwit --demo N` opens level N in the window and plays its
// scripted solution, the same UILevelN.solve.script its test plays, at a pace
// a person can follow, with a ghost finger; `--demo all` walks through every
// level that has a screen and a scripted solution, in level-number order.
//
// Where the scripts come from: they live beside the level code
// (src/levels/catalogue/<family>/). The build copies each one into the asset
// folder it bakes, as Demo/UILevelN.solve.script, and the demo reads them
// through the asset file layer like any other asset. So the build tree, an
// installed game and a package that carries its baked assets all find them
// the same way, no source path is compiled in, and a new level's script is
// picked up by the next build with no list to edit. Which levels exist comes
// from the level table: every number with a level screen and a demo script.
//
// Why a demo cannot show a solution that does not work: the game gets exactly
// the frames its test gives it (the same input on the same frames, 1/60 s
// each, the same seed, a fresh record, no server, the game clock and the
// reference phone screen, whatever the window's size). Human speed comes from
// holding the game still between two frames while the ghost finger travels,
// presses or lifts, or while the phone tilts or shakes, never from changing
// the frames. And the demo checks: a script that ends without the level
// reporting its solution is a failed level.

#include <cstdint>
#include <string>
#include <vector>

#include "app/DesktopOverlay.h"
#include "app/Options.h"
#include "app/ScriptPlayer.h"
#include "engine/Math.h"

namespace tw {

class Engine;

/// The level numbers of the level table with a screen and a demo script, ascending.
std::vector<double> DemoLevels();

/// "N" (a level with a screen and a demo script) or "all"; false with the reason
/// for anything else (a word, a number without a screen, a screen without a script).
bool ChooseDemoLevels(const std::string& which, std::vector<double>* levels, std::string* error);

/// Plays a script into an engine at human speed (see the top of this file).
class DemoPacer {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit DemoPacer(ScriptPlayer& player) : player_(player) {}

    /// Spends `seconds` of real time: holds, or plays game frames (one script frame
    /// and one engine step of 1/60 s each). False once the script has ended or failed.
    bool Advance(Engine& engine, double seconds);
    /// Game frames played so far.
    int64_t frames() const { return frames_; }

    std::vector<FingerMark> Marks() const;
    const MotionShown& motion() const { return motion_; }

private:
    struct Ghost {
        bool shown = false;  ///< on screen (possibly fading out)
        bool down = false;   ///< the game sees this finger touching
        Vec2 at, from, to;   ///< now, and the ends of the current travel
        float press = 0;     ///< 0 ring, 1 pad
        float pressFrom = 0, pressTo = 0;
        float alpha = 0;
    };
    void PlanHold(Engine& engine);
    void PlanPointer(const ScriptPlayer::Upcoming& next);
    void PlanMotion(Engine& engine);
    void AnimateHold(bool leaning);
    void AfterFrame(const ScriptPlayer::Upcoming& played);
    void Fade(double seconds);

    ScriptPlayer& player_;
    Ghost ghosts_[ScriptLimits::kMaxFinger + 1];
    bool planned_ = false;
    bool anyInputYet_ = false;
    bool ended_ = false;
    int64_t frames_ = 0;
    double budget_ = 0;
    // The hold before the frame now due: travel, then pressing (or lifting).
    double hold_ = 0, holdLength_ = 0, travel_ = 0, intro_ = 0;
    int holdFinger_ = -1;
    ScriptPlayer::Upcoming next_;
    // Motion read-out.
    MotionShown motion_;
    Vec3 lastAcceleration_{0, -1, 0};
    Vec3 lastGyro_{};
    float rollFrom_ = 0, rollTo_ = 0, pitchFrom_ = 0, pitchTo_ = 0;
    double motionHold_ = 0, motionHoldLength_ = 0;
    double sinceJolt_ = 1e9;
    double clock_ = 0;
};

}  // namespace tw
