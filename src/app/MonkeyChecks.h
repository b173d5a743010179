#pragma once
// What the monkey checks while it plays (see Monkey.h). Each check sees the
// game through what any player or the device sees: the screens in front and
// their controls (through the input dispatcher's own hit test), the trace lines
// the game writes, the player record in memory and the two data files on disk.
// The first breach is kept; the monkey stops at the end of that frame.
//
// - Ways out: the screen in front that takes input has a control that leads on
//   (a close, return, next or start button, a level-selection or a gender choice)
//   which is active, interactable, on the screen and not covered by anything, or
//   it gets one within kStuckSeconds; a press on a button that leaves a screen
//   leaves it within kLeaveSeconds. While an SDK overlay covers the game, the
//   overlay is in front and these wait.
// - Brain power changes only by the game's amounts: +50 (free brain power, the
//   hint screen's advertisement), +75 (level passed), +100 (VIP), +250, +500,
//   +1000, +2500 (store packs); −50 and −100 for a hint and a skip, −25 and −50
//   for a VIP player; never below 0.
// - Progress: UnlockHightestLevel only moves to the next position of the order,
//   EnterHightestLevel never goes back, and no position beyond the highest
//   unlocked one opens.
// - The record file on disk loads at every moment and, right after a save, holds
//   the record in memory; the level-order file loads whenever it is there.
// - A level reports its success (a "correct" line) at most once per opening (a
//   "level" line).
// - After a relaunch the record that loads is the one the game held at the quit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/PlayerData.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw {

class Element;
class Engine;

/// A screen around the levels and the controls by which the monkey judges it.
struct MonkeyScreen {
    std::string name;
    /// Controls that lead on from the screen (at least one must be usable).
    std::vector<std::string> forward;
    /// Buttons that leave the screen whenever they are pressed.
    std::vector<std::string> leave;
};

/// The screens the monkey knows, by name.
const std::vector<MonkeyScreen>& MonkeyScreens();

class MonkeyChecks {
public:
    static constexpr double kStuckSeconds = 15;
    static constexpr double kLeaveSeconds = 8;

    explicit MonkeyChecks(Engine& engine);

    // --- what the monkey tells the checks --------------------------------------------
    /// The game (re)starts: the record that loads next is new ground, or, after a
    /// relaunch, must be `expected`.
    void GameStarting(std::optional<PlayerData> expected);
    void GameStopped();
    /// A trace line the game wrote (without its frame number).
    void OnTrace(const std::string& line);
    /// The monkey pressed (and let go of) a control of the screen in front at `at` (for
    /// the leave check, which counts the press only when it reached the control: not
    /// when the finger landed elsewhere, nor while a full-screen advertisement holds
    /// the game). Called before the frame step that lets go.
    void Pressed(Element* screen, const std::string& control, Vec2 at);
    /// Once per frame after the engine step; `overlay` tells an SDK overlay covers the game.
    void AfterFrame(bool overlay, double frameCpuSeconds, double frameWallSeconds);

    bool breached() const { return !breach_.empty(); }
    const std::string& breach() const { return breach_; }

    // --- what the checks tell the monkey ---------------------------------------------
    /// The screen in front (a known screen, or null) and its rules.
    Element* FrontScreen(const MonkeyScreen** rule) const;
    /// The named control of a screen when a press could reach it now, else null.
    Element* Usable(Element* screen, const std::string& control) const;
    /// Screens seen in front, by name, with the frames they were in front.
    const std::vector<std::pair<std::string, int64_t>>& screensSeen() const { return seen_; }
    int64_t levelOpenings() const { return openings_; }
    int64_t successes() const { return successesTotal_; }
    int64_t saves() const { return saves_; }
    int64_t languageChanges() const { return languageChanges_; }

private:
    void Breach(const std::string& what);
    void ObserveRecord(const char* where);
    void CheckFiles(bool justSaved);
    void CountSeen(const std::string& name);

    Engine& engine_;
    std::string breach_;
    bool running_ = false;
    std::optional<PlayerData> expectAtLaunch_;

    // The record as last observed.
    bool haveBaseline_ = false;
    double brain_ = 0;
    double unlocked_ = 0;
    double entered_ = 0;
    bool vip_ = false;
    int32_t language_ = 0;
    int64_t languageChanges_ = 0;

    // Level openings and their reports.
    int64_t openings_ = 0;
    int successes_ = 0;
    int64_t successesTotal_ = 0;
    std::string openLevel_;
    int64_t saves_ = 0;

    // The screen in front.
    ElementRef front_;
    std::string frontName_;
    double stuck_ = 0;
    ElementRef leaving_;
    std::string leavingControl_;
    double leaveLeft_ = 0;
    std::vector<std::pair<std::string, int64_t>> seen_;
    int64_t frames_ = 0;
};

}  // namespace tw
