#pragma once
// Looking at one level without playing the order up to it: `tinkerwit --level N`
// in the window (without --gender) opens level N at once, and in a development
// build (one without NDEBUG) PageDown and PageUp go to the next and the
// previous level number that has a screen of its own. Such a run plays from a
// fresh record of gender 1 that has every level (--organic 0), kept in a
// scratch folder unless --data-dir names one, so the player record in the
// usual folder is left alone.

#include <string>

#include "app/Options.h"

namespace tw {

#ifdef NDEBUG
inline constexpr bool kLevelKeys = false;
#else
inline constexpr bool kLevelKeys = true;
#endif

/// True when the window options ask for a level without a record of their own
/// (--level or --position without --gender).
bool WantsLevelJump(const AppOptions& options);

/// `base` with a fresh record of gender 1 with every level, opening level number
/// `level` (or, when `level` is 0, the --level or --position `base` names).
AppOptions JumpOptions(const AppOptions& base, double level);

/// The level number after `from` (step 1) or before it (step -1) that has a screen
/// and is in the full order of gender 1; 0 when there is none.
double NextLevelWithScreen(double from, int step);

/// The number of the level open in the game now, 0 when none is.
double OpenLevelNumber();

/// Data folders under the temporary directory, made on demand and removed with
/// their contents when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string purpose) : purpose_(std::move(purpose)) {}
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    /// An empty folder, a new one at each call (the last one goes): the platform
    /// layer keeps what it read from a data folder by its path, so a fresh start
    /// needs a path of its own. "" when it cannot be made.
    std::string Fresh();

private:
    std::string purpose_;
    std::string base_;
    std::string current_;
    int made_ = 0;
};

}  // namespace tw
