#pragma once
// The monkey: hostile random play of the whole game, headless.
//
//   tinkerwit --headless --monkey SECONDS --seed N [--level L] [--data-dir DIR]
//
// plays SECONDS of game time at the fixed 1/60 s frame: it taps, double-taps,
// drags, holds, pinches, drags with two fingers, tilts and shakes the phone,
// over the level screens and every screen around them (the HUD's buttons,
// level passed, hints, level selection, store, VIP, settings and its language
// drop-down, the gender and rating dialogs), now and then plays a level's own
// scripted solution, sends the app to the background and back, or quits and
// relaunches it. The SDK stand-in grants, refuses, fails and answers late at
// random, and the servers (MonkeyServer.h) are up, down, slow or broken. The
// checks of MonkeyChecks.h run every frame.
//
// Without --level the monkey starts from a fresh install (the gender dialog).
// With --level L it starts on level L (a gender and attribution whose order
// holds L, from the seed) and keeps coming back to it, as a player who picks it
// in level selection. Without --data-dir it plays in a fresh temporary folder,
// never in the player's own; with it, it also writes the whole trace there, each
// step's line before its input ("monkey.trace").
//
// Everything follows from the seed: the same command replays the same run. At
// the first breach it prints "monkey: breach at seed N, step S (frame F, T s):
// WHAT", the command that replays it, its last steps and trace lines, and exits
// with status 3; a crash or a sanitizer report prints the seed and the step
// first. A run without breach prints a summary and exits with 0.

#include "app/Options.h"

namespace tw {

int RunMonkey(const AppOptions& options);

}  // namespace tw
