#pragma once
// Everything the command line can set; one struct shared by the runners.

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

struct AppOptions {
    bool headless = false;
    std::string script;
    std::string screenshot;
    std::string dataDir;
    uint64_t seed = 1;
    /// The random source is seeded with this each time a level opens (see GameMode.h).
    std::optional<uint64_t> levelSeed;
    std::string locale;
    std::string layout;
    int windowWidth = 540;
    int windowHeight = 960;

    // Game mode (start with a record of this gender and a level order).
    std::optional<int> gender;
    std::optional<int> organic;
    std::string order;
    std::optional<double> position;
    std::optional<double> level;
    /// The record's language (0 to 7) instead of the one the locale picks.
    std::optional<int> language;

    // Outside parties.
    std::string sdk = "desktop";
    std::string classpath;
    std::string attribution;
    std::string server;

    // Desktop window.
    /// The trace on standard output in the window too (headless runs always print it).
    bool trace = false;
    /// "N" or "all": play those levels' scripted solutions in the window (see app/Demo.h).
    std::string demo;

    /// With headless: hostile random play for this many seconds of game time (app/Monkey.h).
    double monkeySeconds = 0;
    /// With headless: play the whole level order with the levels' own solutions
    /// (app/OrderPlay.h).
    bool playOrder = false;
};

}  // namespace tw
