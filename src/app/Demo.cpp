// The demo's levels, the options of their tests and the pacer (see Demo.h).
//
// The pacer's timing: before a frame whose input is a finger coming down, the
// ghost travels there (a ring, from where it was or from below and to the
// right of the point) and presses (the ring closes onto the pad); before a
// move of a pressed finger, it takes the time a finger needs for that
// distance; before a lift it lingers a moment, and after it fades out. Before
// a frame whose acceleration starts a tilt, the phone read-out leans over
// first; before the first jolt of a shake (the acceleration's length leaves
// 1 g, which a tilt keeps), it shakes for half a second. Everything else plays
// at the game's own 60 frames a second.

#include "app/Demo.h"

#include "app/LevelScripts.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Engine.h"
#include "engine/Files.h"

namespace tw {

namespace {

constexpr double kIntro = 0.6;         // the level alone, before the first touch
constexpr double kTravelSpeed = 2200;  // world units a second, hand in the air
constexpr double kDragSpeed = 900;     // world units a second, finger on the glass
constexpr double kPress = 0.12;        // ring closing onto the pad
constexpr double kLinger = 0.15;       // pressed a moment longer before a lift
constexpr double kLean = 0.35;         // the phone leaning into a tilt
constexpr double kShakeLead = 0.5;     // the phone shaking before the game feels it
constexpr double kShakeShown = 0.6;    // a shake read-out stays this long after a jolt
constexpr float kPi = 3.14159265358979f;

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Where a ghost finger comes from when it was not on screen: below and to the right.
Vec2 EntryPoint(Vec2 target) {
    return {std::clamp(target.x + 170, -500.0f, 500.0f),
            std::clamp(target.y - 260, -920.0f, 920.0f)};
}

}  // namespace

std::vector<double> DemoLevels() {
    std::vector<double> levels;
    for (const auto& [number, row] : AllLevelConfig::list()) {
        if (LevelOrder::HasScreen(number) && Files::AssetExists(SolutionScriptAsset(number))) {
            levels.push_back(number);
        }
    }
    return levels;
}

bool ChooseDemoLevels(const std::string& which, std::vector<double>* levels, std::string* error) {
    levels->clear();
    if (which == "all") {
        *levels = DemoLevels();
        if (levels->empty()) {
            *error = "--demo all: this build has no level with a demo script (Demo/ in the assets)";
            return false;
        }
        return true;
    }
    double number = 0;
    if (!ParseNumber(which, &number) || number != std::floor(number) || number < 1 ||
        number > 1e6) {
        *error = "--demo wants a level number or \"all\", got \"" + which + "\"";
        return false;
    }
    const std::string n = Tool::PlainNumber(number);
    if (!LevelOrder::HasScreen(number)) {
        *error =
            fmt::format("--demo {}: level {} has no screen in this build (levels with a demo: {})",
                        which, n, fmt::join(DemoLevels(), ", "));
        return false;
    }
    if (!Files::AssetExists(SolutionScriptAsset(number))) {
        *error = fmt::format(
            "--demo {}: level {} has no scripted solution (UILevel{}.solve.script beside its "
            "code, which the build copies to {})",
            which, n, n, SolutionScriptAsset(number));
        return false;
    }
    levels->push_back(number);
    return true;
}

bool DemoPacer::Advance(Engine& engine, double seconds) {
    if (ended_) {
        Fade(seconds);  // the last lift still fades
        return false;
    }
    clock_ += seconds;
    budget_ = std::min(budget_ + seconds, 0.25);
    Fade(seconds);
    while (true) {
        if (!planned_) {
            if (!player_.Prepare(engine)) {
                ended_ = true;
                return false;
            }
            next_ = player_.Next();
            PlanHold(engine);
            planned_ = true;
        }
        if (motionHold_ > 0 || hold_ > 0) {
            if (budget_ <= 0) {
                break;
            }
            const bool leaning = motionHold_ > 0;
            double& hold = leaning ? motionHold_ : hold_;
            const double use = std::min(hold, budget_);
            hold -= use;
            budget_ -= use;
            AnimateHold(leaning);
            continue;
        }
        // Half a frame of slack keeps one game frame per display frame at 60 Hz.
        if (budget_ < kFrame * 0.5) {
            break;
        }
        player_.Step(engine);
        engine.Step(kFrame);
        ++frames_;
        budget_ -= kFrame;
        AfterFrame(next_);
        planned_ = false;
    }
    return true;
}

void DemoPacer::PlanHold(Engine& engine) {
    hold_ = holdLength_ = travel_ = intro_ = 0;
    holdFinger_ = -1;
    PlanMotion(engine);
    PlanPointer(next_);
}

void DemoPacer::PlanPointer(const ScriptPlayer::Upcoming& next) {
    if (!next.hasInput) {
        return;
    }
    Ghost& g = ghosts_[next.finger];
    const bool wasShown = g.shown;
    g.from = wasShown ? g.at : EntryPoint(next.world);
    g.to = next.world;
    g.pressFrom = g.press;
    g.shown = true;
    if (!wasShown) {
        g.alpha = 0;
        g.press = 0;
        g.pressFrom = 0;
        g.at = g.from;
    }
    const double distance = (g.to - g.from).Length();
    switch (next.action) {
        case PointerAction::Down:
            travel_ = std::clamp(distance / kTravelSpeed, 0.15, 0.45);
            intro_ = anyInputYet_ ? 0 : kIntro;
            g.pressTo = 1;
            holdLength_ = intro_ + travel_ + kPress;
            break;
        case PointerAction::Move:
            travel_ =
                std::clamp(distance / (g.down ? kDragSpeed : kTravelSpeed) - kFrame, 0.0, 0.3);
            g.pressTo = g.press;
            holdLength_ = travel_;
            break;
        case PointerAction::Up:
            travel_ = std::clamp(distance / kDragSpeed, 0.0, 0.2);
            g.pressTo = g.down ? 1.0f : g.press;
            holdLength_ = travel_ + kLinger;
            break;
    }
    anyInputYet_ = true;
    hold_ = holdLength_;
    holdFinger_ = next.finger;
}

void DemoPacer::PlanMotion(Engine& engine) {
    const Vec3 a = engine.input().acceleration();
    const Vec3 turn = engine.input().gyroRotationRate();
    if (!(a == lastAcceleration_)) {
        lastAcceleration_ = a;
        const float length = a.Length();
        if (std::fabs(length - 1) > 0.2f) {
            // Tilting keeps gravity at 1 g; anything else is the phone being shaken.
            // A shake is over in a few frames: the phone shakes a moment before it.
            if (motion_.kind != MotionShown::Kind::Shake || sinceJolt_ >= kShakeShown) {
                motionHold_ = motionHoldLength_ = kShakeLead;
            }
            motion_.kind = MotionShown::Kind::Shake;
            motion_.words = "shake";
            motion_.alpha = 1;
            sinceJolt_ = 0;
        } else {
            const float roll = std::atan2(a.x, -a.y) * 180 / kPi;
            const float pitch = std::fabs(a.z) / length;
            const bool atRest = std::fabs(roll) < 4 && pitch < 0.07f;
            if (!atRest) {
                if (motion_.kind != MotionShown::Kind::Tilt) {
                    motion_.roll = 0;
                    motion_.pitch = 0;
                }
                motion_.kind = MotionShown::Kind::Tilt;
                motion_.alpha = 1;
                if (std::fabs(a.x) >= std::fabs(a.z)) {
                    motion_.words = a.x > 0 ? "tilt right" : "tilt left";
                } else {
                    motion_.words = a.z < 0 ? "tilt up" : "tilt down";
                }
            }
            rollFrom_ = motion_.roll;
            pitchFrom_ = motion_.pitch;
            rollTo_ = atRest ? 0 : roll;
            pitchTo_ = atRest ? 0 : pitch;
            if (motion_.kind == MotionShown::Kind::Tilt &&
                (std::fabs(rollTo_ - rollFrom_) > 8 || std::fabs(pitchTo_ - pitchFrom_) > 0.15f)) {
                motionHold_ = motionHoldLength_ = kLean;
            } else {
                motion_.roll = rollTo_;
                motion_.pitch = pitchTo_;
            }
        }
    }
    if (!(turn == lastGyro_)) {
        lastGyro_ = turn;
        if (turn.Length() > 0.01f) {
            motion_.kind = MotionShown::Kind::Turn;
            motion_.words = "turn";
            motion_.alpha = 1;
        }
    }
}

void DemoPacer::AnimateHold(bool leaning) {
    if (leaning) {
        if (motion_.kind != MotionShown::Kind::Tilt) {
            return;  // a shake jiggles on its own (Fade)
        }
        const float t = SmoothStep(static_cast<float>(1 - motionHold_ / motionHoldLength_));
        motion_.roll = rollFrom_ + (rollTo_ - rollFrom_) * t;
        motion_.pitch = pitchFrom_ + (pitchTo_ - pitchFrom_) * t;
        return;
    }
    if (holdFinger_ < 0) {
        return;
    }
    Ghost& g = ghosts_[holdFinger_];
    const double elapsed = holdLength_ - hold_ - intro_;
    if (elapsed < 0) {
        return;  // the level alone for a moment, the finger not yet in sight
    }
    const float t = travel_ > 0 ? static_cast<float>(std::min(1.0, elapsed / travel_)) : 1.0f;
    g.at = Lerp(g.from, g.to, SmoothStep(t));
    g.alpha = std::max(g.alpha, std::min(1.0f, t * 2));
    const double pressing = holdLength_ - intro_ - travel_;
    if (pressing > 0 && elapsed > travel_) {
        const float p = static_cast<float>(std::min(1.0, (elapsed - travel_) / pressing));
        g.press = g.pressFrom + (g.pressTo - g.pressFrom) * p;
    }
}

void DemoPacer::AfterFrame(const ScriptPlayer::Upcoming& played) {
    if (!played.hasInput) {
        return;
    }
    Ghost& g = ghosts_[played.finger];
    g.at = played.world;
    g.alpha = 1;
    switch (played.action) {
        case PointerAction::Down:
            g.down = true;
            g.press = 1;
            break;
        case PointerAction::Move:
            break;
        case PointerAction::Up:
            g.down = false;
            break;
    }
}

void DemoPacer::Fade(double seconds) {
    const auto s = static_cast<float>(seconds);
    const bool holding = motionHold_ > 0 || hold_ > 0;
    for (int i = 0; i <= ScriptLimits::kMaxFinger; ++i) {
        Ghost& g = ghosts_[i];
        if (!g.shown || g.down || (holding && i == holdFinger_)) {
            continue;
        }
        // A lifted finger: the pad opens into a ring that fades away.
        g.press = std::max(0.0f, g.press - s / 0.25f);
        g.alpha = std::max(0.0f, g.alpha - s / 0.8f);
        g.shown = g.alpha > 0;
    }
    switch (motion_.kind) {
        case MotionShown::Kind::Shake:
            sinceJolt_ += seconds;
            if (sinceJolt_ < kShakeShown) {
                const auto c = static_cast<float>(clock_);
                motion_.jiggle = {14 * std::sin(c * 53), 9 * std::sin(c * 41 + 1)};
                motion_.roll = 12 * std::sin(c * 47);
            } else {
                motion_.jiggle = {};
                motion_.roll = 0;
                motion_.alpha = std::max(0.0f, motion_.alpha - s / 0.3f);
            }
            break;
        case MotionShown::Kind::Tilt:
            if (rollTo_ == 0 && pitchTo_ == 0 && motionHold_ <= 0) {
                motion_.alpha = std::max(0.0f, motion_.alpha - s / 0.4f);
            }
            break;
        case MotionShown::Kind::Turn:
            if (lastGyro_.Length() > 0.01f) {
                motion_.roll += 120 * s;
            } else {
                motion_.alpha = std::max(0.0f, motion_.alpha - s / 0.4f);
            }
            break;
        case MotionShown::Kind::None:
            break;
    }
    if (motion_.alpha <= 0) {
        motion_.kind = MotionShown::Kind::None;
    }
}

std::vector<FingerMark> DemoPacer::Marks() const {
    std::vector<FingerMark> marks;
    for (const Ghost& g : ghosts_) {
        if (g.shown && g.alpha > 0) {
            marks.push_back({g.at, g.press, g.alpha});
        }
    }
    return marks;
}

}  // namespace tw
