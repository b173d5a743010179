#pragma once
// The runner's game mode: starts the game itself (rather than one layout) and
// answers the game's script commands.
//
// StartGame builds the first scene under the current engine's root. With
// --gender it first writes a record of that gender (and --organic) and a level
// order (the built-in one for that gender, or --order N1,N2,... as positions
// 1, 2, ...), with UnlockHightestLevel = --position P or the position of
// --level N (default 1), and once the launch sequence has run it presses the
// title screen's start button, so that position opens under the HUD. Without
// --gender the game launches as on a device (first run: the gender dialog).
// --language sets the record's language (the locale picks it otherwise).
// --organic, --order, --position, --level and --language need --gender. Headless runs use
// a clock that follows the game time, so replays print the same trace. --level-seed K
// seeds the random source with K each time a level opens, before the level's own code
// runs, so a level's chance (a jigsaw's scatter) is the same however the game came to it:
// at the launch or after other levels. When the
// runner has installed no SDK back end, StartGame installs the one --sdk names.
//
//   bool StartGame(const GameOptions& options, std::string* error);
//       false with a reason when the options do not fit or the scene cannot be built.
//   bool GameScriptCommand(const std::vector<std::string>& words, std::string* error);
//       a script line the player does not know; false with a reason for an unknown or
//       malformed command. Commands:
//         record   prints "record FIELD=VALUE" for every record field, in declaration order
//         order    prints "order POSITION=NUMBER ..." (one line, positions in order)
//         net-wait [SECONDS]
//                  steps frames until no server request is in flight (default at most
//                  10 s of game time; an error when they still run then)
//         record-set FIELD VALUE
//                  sets a number or flag of the record and dispatches OnPlayerDataChange
//         language N
//                  the record's language becomes N and OnLanguageChange goes out
//         solve | miss
//                  the open level reports a right move at (0, -300) or a wrong one at (0, 0)
//         focus 0|1
//                  the game loses (0) or regains (1) the focus, as when another app or an
//                  SDK screen comes to the front of a phone and goes again
//         sdk ...  goes to the SDK stand-in when the game mode installed it (see
//                  sdk/DesktopSdk.h: attribution ADID ORGANIC NETWORK, reward, close, ...);
//                  the game mode then also steps the stand-in once per frame
//   void StopGame();
//       tears the game down (the runner calls it before its engine goes).

#include <string>
#include <vector>

#include "app/Options.h"

namespace tw {

/// The game mode reads the game-mode fields of the command-line options.
using GameOptions = AppOptions;

bool StartGame(const GameOptions& options, std::string* error);
bool GameScriptCommand(const std::vector<std::string>& words, std::string* error);
void StopGame();

/// Registers the component types of the screens, dialogs and level screens of this
/// build (the core's own come with the game context).
void RegisterGameComponents();

}  // namespace tw
