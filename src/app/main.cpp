// tinkerwit: the game. With no arguments it opens a window; with --headless it
// runs without one (scripts, screenshots, tests).

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "app/AllocationCounter.h"
#include "app/BenchSuite.h"
#include "app/ContactSheet.h"
#include "app/Desktop.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/OrderPlay.h"
#include "app/Runner.h"

// Turns the command line into one AppOptions record and hands it to a single runner, whose return
// value becomes the process status. Parsing comes first, then the benchmark, then checks on the
// window size and on options that conflict, and last the choice of runner. That choice is a chain
// of early returns, so the order of the tests decides which mode wins when several are given.
int main(int argc, char** argv) {
    // Logs go to standard error; standard output carries only the trace.
    spdlog::set_default_logger(spdlog::stderr_color_mt("tinkerwit"));

    // CLI11 keeps references to these fields and writes them during the parse, so the record must
    // outlive app; a field whose option is absent keeps its default.
    tw::AppOptions o;
    CLI::App app{"Tinkerwit, a brain-teaser game"};
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--script", o.script, "Play this script (see the README)");
    app.add_option("--screenshot", o.screenshot, "Save the scene to this PNG after the script");
    app.add_option("--data-dir", o.dataDir, "Folder for the player record and level order");
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--level-seed", o.levelSeed,
                   "Seed the random source with this each time a level opens");
    app.add_option("--locale", o.locale, "Device locale tag, for example zh-Hant-TW");
    app.add_option("--layout", o.layout, "Show this layout as the scene (Prefabs/...)");
    std::string window;
    app.add_option("--window", window, "Window size WxH (default 540x960)");
    // The range check runs inside the parse, so --gender 3 ends the program there and no runner
    // starts.
    app.add_option("--gender", o.gender, "Start with a record of this gender (1 or 2)")
        ->check(CLI::Range(1, 2));
    app.add_option("--organic", o.organic, "Start as an organic player (1) or not (0)")
        ->check(CLI::Range(0, 1));
    app.add_option("--order", o.order, "Level order N1,N2,... (default: the built-in one)");
    app.add_option("--position", o.position, "Open this play position");
    app.add_option("--level", o.level, "Open the position of this level number");
    app.add_option("--language", o.language,
                   "Record language 0-7 (CN, EN, TW, VN, RU, ES, KR, ID) instead of the locale's")
        ->check(CLI::Range(0, 7));
    app.add_option("--sdk", o.sdk, "SDK back end: desktop or jni")
        ->check(CLI::IsMember({"desktop", "jni"}));
    app.add_option("--classpath", o.classpath, "Class path of the JVM for --sdk jni");
    app.add_option("--attribution", o.attribution, "Stand-in attribution ADID,ORGANIC,NETWORK");
    app.add_option("--server", o.server, "Base URL of the game servers (ends with /)");
    app.add_flag("--trace", o.trace, "In the window: print the trace on standard output too");
    app.add_option("--demo", o.demo,
                   "Play level N's scripted solution in the window (N or all: every level)");
    std::string contactSheet;
    app.add_option("--contact-sheet", contactSheet,
                   "With --headless: every level's first and solved frame in one PNG");
    bool bench = false;
    tw::bench::BenchOptions benchOptions;
    app.add_flag("--bench", bench, "Measure every level and print the performance table");
    app.add_option("--bench-runs", benchOptions.runs, "With --bench: runs of each level")
        ->check(CLI::Range(1, 20));
    app.add_option("--bench-levels", benchOptions.levels,
                   "With --bench: only these level numbers N1,N2,...");
    app.add_option("--monkey", o.monkeySeconds,
                   "With --headless: play at random for SECONDS of game time, checking the game "
                   "every frame (see the README)")
        ->check(CLI::Range(0.0, 1e7));
    app.add_flag("--play-order", o.playOrder,
                 "With --headless and --gender: play the whole level order with every level's "
                 "scripted solution (see the README)");
    // The macro returns from main on a parse error and also after --help, so the code below sees
    // only arguments that passed their checks.
    CLI11_PARSE(app, argc, argv);
    // The benchmark receives only benchOptions; nothing stored in o reaches it, and the window
    // size is not examined.
    if (bench) {
        tw::alloc::CountSdlAllocations();  // before SDL allocates anything
        return tw::bench::RunBench(benchOptions);
    }

    if (!window.empty()) {
        int w = 0, h = 0;
        // Both numbers must be read and lie in 100 to 8192: 540x960 gives w = 540 and h = 960,
        // while 540 alone yields one number and 50x960 is too narrow, so both end with status 1.
        if (std::sscanf(window.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 8192 ||
            h > 8192) {
            spdlog::error("--window wants WxH, for example 540x960");
            return 1;
        }
        o.windowWidth = w;
        o.windowHeight = h;
    }
    if (o.headless && !o.demo.empty()) {
        spdlog::error("--demo plays in a window; it takes no --headless");
        return 1;
    }
    // Zero seconds counts as not asked for, so --monkey 0 falls through to the tests below.
    if (o.headless && o.monkeySeconds > 0) {
        return tw::RunMonkey(o);
    }
    if (o.headless && o.playOrder) {
        return tw::PlayOrder(o);
    }
    // Reached only when neither random play nor the level order was chosen, so those two take
    // precedence over the contact sheet.
    if (o.headless && !contactSheet.empty()) {
        return tw::MakeContactSheet(o, contactSheet);
    }
    if (o.headless) {
        return tw::RunHeadless(o);
    }
    // Without --headless, control ends up here even when --monkey, --play-order or --contact-sheet
    // was given, since each of those tests requires it.
    return tw::RunDesktop(o);
}
