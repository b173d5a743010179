// A level's scripted solution and the options its test starts with (see LevelScripts.h).

#include "app/LevelScripts.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "app/ScriptPlayer.h"
#include "data/Tool.h"
#include "engine/Files.h"

namespace tw {

namespace {

// Accepts a whole number from lo to hi, both included: for 0 to 7, "7" passes while "7.5" and "8"
// fail. On failure *out keeps its old value.
bool WholeIn(const std::string& text, int lo, int hi, int* out) {
    double v = 0;
    if (!ParseNumber(text, &v) || v != std::floor(v) || v < lo || v > hi) {
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

std::string SolutionScriptAsset(double level) {
    return fmt::format("Demo/UILevel{}.solve.script", Tool::PlainNumber(level));
}

bool ReadSolutionScript(double level, std::string* text, std::string* error) {
    const std::string asset = SolutionScriptAsset(level);
    if (!Files::AssetExists(asset)) {
        *error = fmt::format(
            "level {} has no scripted solution (UILevel{}.solve.script beside its code, which "
            "the build copies to {})",
            Tool::PlainNumber(level), Tool::PlainNumber(level), asset);
        return false;
    }
    return Files::ReadAsset(asset, text, error);
}

// Copies `base`, then applies the option and value pairs of the args line from left to right, so a
// repeated option ends with its last value. A script without such a line yields `base` unchanged.
// After a false return *options may hold some of the pairs, so the caller must not start a game
// with it.
bool LevelTestOptions(const std::string& scriptText, const AppOptions& base, AppOptions* options,
                      std::string* error) {
    *options = base;
    std::istringstream lines(scriptText);
    std::string line;
    std::string args;
    while (std::getline(lines, line)) {
        if (line.rfind("# args: ", 0) == 0) {
            // Skips the 8 characters of "# args: ".
            args = line.substr(8);
            break;
        }
    }
    // Words are split at white space without any quoting, so a value cannot contain a blank.
    std::istringstream words(args);
    std::vector<std::string> w;
    for (std::string word; words >> word;) {
        w.push_back(word);
    }
    for (size_t i = 0; i < w.size(); i += 2) {
        const std::string& name = w[i];
        if (i + 1 >= w.size()) {
            *error = "# args: " + name + " has no value";
            return false;
        }
        const std::string& value = w[i + 1];
        int n = 0;
        double number = 0;
        bool ok = true;
        if (name == "--gender") {
            ok = WholeIn(value, 1, 2, &n);
            options->gender = n;
        } else if (name == "--organic") {
            ok = WholeIn(value, 0, 1, &n);
            options->organic = n;
        } else if (name == "--language") {
            ok = WholeIn(value, 0, 7, &n);
            options->language = n;
        } else if (name == "--level" || name == "--position") {
            // One names where the test starts; it replaces the other of the base.
            ok = ParseNumber(value, &number);
            // Both are cleared before one is set: a base with position 5 and a script with --level
            // 12 ends with level 12 and no position.
            options->level.reset();
            options->position.reset();
            (name == "--level" ? options->level : options->position) = number;
        } else if (name == "--seed" || name == "--level-seed") {
            // The bound 1.8e19 lies just under 2^64 (about 1.845e19), so a number that passes fits
            // in uint64_t.
            ok = ParseNumber(value, &number) && number >= 0 && number == std::floor(number) &&
                 number < 1.8e19;
            // The cast runs only after the checks, because converting a negative or too large
            // double to an unsigned integer is undefined.
            const uint64_t seed = ok ? static_cast<uint64_t>(number) : 0;
            if (name == "--seed") {
                options->seed = seed;
            } else {
                options->levelSeed = seed;
            }
        } else if (name == "--order") {
            options->order = value;
        } else if (name == "--locale") {
            options->locale = value;
        } else if (name == "--attribution") {
            options->attribution = value;
        } else {
            *error = "# args: " + name + " is not an option a level's test can start with";
            return false;
        }
        if (!ok) {
            *error = "# args: " + name + " " + value + " is out of range";
            return false;
        }
    }
    return true;
}

}  // namespace tw
