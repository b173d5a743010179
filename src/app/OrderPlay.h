#pragma once
// The whole game, played:
//
//   tinkerwit --headless --play-order --gender 1|2 [--organic 0|1] [--order N1,N2,...]
//
// starts the game as a fresh install of that gender does (its record, its level
// order, start pressed) and plays every position from the first to the last with
// its level's own scripted solution, the UILevelN.solve.script its test plays (read
// from the baked assets, as the demo reads it). On each level-passed screen it
// answers the rating dialog when one came (its confirm button), presses Next and
// closes the interstitial the stand-in SDK shows; after the last position the title
// screen must show with the HUD hidden.
//
// A level opens here as in its test: a fresh screen, the phone at rest, and, when
// its script names --level-seed K, the random source seeded with K before the
// level's own code runs (a script's --seed seeds a whole run, which a level met on
// the way cannot have: such a script is refused). The other options of its test
// (gender, order, position) play no part.
//
// Standard output: "position P level N solved" per position, then one line for the
// end. Exit 0 when every position was solved and the title shows; 1 at the first
// failure, with "whole order: position P, level N: WHAT" and that level's last trace
// lines on standard error.

#include <functional>
#include <ostream>
#include <string>

#include "app/Options.h"

namespace tw {

/// A level's scripted solution: its text, or false with the reason.
using SolutionSource = std::function<bool(double level, std::string* text, std::string* error)>;

/// The command line's whole-order play, with the shipped solutions.
int PlayOrder(const AppOptions& options);
/// The same with the solutions `solutions` gives, reporting to out and err.
int PlayOrder(const AppOptions& options, const SolutionSource& solutions, std::ostream& out,
              std::ostream& err);

}  // namespace tw
