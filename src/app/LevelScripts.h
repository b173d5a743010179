#pragma once
// A level's scripted solution and the options its test starts with.
//
// The scripts live beside the level code
// (src/levels/catalogue/<family>/UILevelN.solve.script, with the .expect its
// test compares). The build copies each into the asset folder it bakes, as
// Demo/UILevelN.solve.script, so whatever plays one (the demo, the contact
// sheet, the monkey, the bench, the whole-order plays) reads it through the
// asset file layer like any other asset, and no source path is needed.
//
// A script's first "# args:" line names the game options its test starts the
// game with (tests/scenario/run_scenario.sh passes them on the command line):
// LevelTestOptions applies them, so a level plays here as in its test.

#include <string>

#include "app/Options.h"

namespace tw {

/// The asset path of a level's scripted solution: "Demo/UILevel4.solve.script".
std::string SolutionScriptAsset(double level);
/// Reads a level's scripted solution; false with the reason when the build has none.
bool ReadSolutionScript(double level, std::string* text, std::string* error);

/// The options a level's test starts with: `base` with the game-mode options of the
/// script's first "# args:" line (--gender, --organic, --level, --position, --order,
/// --language, --locale, --seed, --level-seed, --attribution; --level and --position
/// replace each other). False with the reason for any other option or a value out of range.
bool LevelTestOptions(const std::string& scriptText, const AppOptions& base, AppOptions* options,
                      std::string* error);

}  // namespace tw
