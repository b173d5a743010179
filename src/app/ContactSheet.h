#pragma once
// The contact sheet: one picture of the whole level catalogue. For every level
// of the order it plays the level headless from a fresh install, takes its
// first frame and, when the level has a scripted solution beside its code
// (src/levels/catalogue/*/UILevelN.solve.script, the tests' own), the frame
// just after that script solves it, and lays them out in a grid labelled with
// the level numbers. A level of the order without a screen of its own gets a
// grey tile marked "no screen" and fails the sheet.
//
//   tinkerwit --headless --contact-sheet OUT.png [--order N1,N2,...]
//
// --order limits the sheet to those level numbers of the order (default: every
// level of the built-in order, in number order).

#include <string>

#include "app/Options.h"

namespace tw {

/// 0 done, 1 when the sheet could not be made (the reason on standard error).
int MakeContactSheet(const AppOptions& options, const std::string& png);

}  // namespace tw
