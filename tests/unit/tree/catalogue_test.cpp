// The level catalogue's own rules of the tree: a family folder includes no other
// family (what two families share lives in levels/toolkit/), the toolkit never
// includes the catalogue, and a level takes pointer input only through the
// toolkit's Dragger (and the button and toggle listeners it subscribes to with
// Listen): no callback slot is assigned, no handler interface implemented, no
// event-trigger entry added by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The family folder of a file under levels/ ("drag_items"), "toolkit", or "".
std::string FamilyOf(const fs::path& relative) {
    // Walks the path component by component: levels/catalogue/races/UILevel79.cpp passes "levels"
    // and "catalogue" and yields "races", while levels/toolkit/Drag.cpp stops early with
    // "toolkit". The path must be relative to src, or the first comparison fails and the file
    // counts as belonging to no family.
    auto it = relative.begin();
    if (it == relative.end() || *it != "levels") {
        return "";
    }
    ++it;
    if (it == relative.end()) {
        return "";
    }
    if (*it == "toolkit") {
        return "toolkit";
    }
    if (*it != "catalogue") {
        return "";
    }
    ++it;
    // A file lying directly in levels/catalogue yields its own file name here, which equals no
    // family folder, so such a file may not include any family.
    return it == relative.end() ? "" : it->string();
}

// A forbidden pattern and the text reported when a line matches it. The fixture test below
// searches for these texts, so rewording one means changing its expected strings too.
struct Rule {
    std::regex pattern;
    const char* why;
};

const std::vector<Rule>& InputRules() {
    // Static because the scan asks for the rules once per source line, and building the regexes
    // each time would be slow.
    static const std::vector<Rule> rules = {
        {std::regex(R"(\bUGUIEventListener\b)"), "pointer slots of UGUIEventListener"},
        {std::regex(
             R"(\bon(Click|Down|Up|Enter|Exit|Select|UpdateSelect|StartDrag|Drag|EndDrag)\s*=[^=])"),
         "a callback slot assigned"},
        {std::regex(R"(\bI(PointerDown|PointerUp|PointerClick|BeginDrag|Drag|EndDrag)Handler\b)"),
         "a pointer handler interface (take a Dragger)"},
        {std::regex(R"(\bEventTriggerEntry\b|\btriggers\s*\.|->\s*Add\s*\(\s*EventTriggerType)"),
         "an event-trigger entry added by hand"},
        {std::regex(R"(\bAddListener\s*\(|\bRemoveListener\s*\()"), "a listener added by hand"},
    };
    return rules;
}

/// Every break of the catalogue's rules under src, as "FILE:LINE: ..." lines.
std::vector<std::string> CatalogueFaults(const fs::path& src) {
    std::vector<std::string> faults;
    // Group 2 takes part only in the catalogue branch, so a toolkit include matches with group 2
    // unset. The anchor at the line start keeps an include behind // from matching.
    const std::regex include(R"(^\s*#\s*include\s*"levels/(catalogue/([A-Za-z_0-9]+)|toolkit)/)");
    const fs::path levels = src / "levels";
    // The directory iterator would throw on a missing folder; a tree without levels simply has no
    // faults.
    if (!fs::exists(levels)) {
        return faults;
    }
    for (const auto& entry : fs::recursive_directory_iterator(levels)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string family = FamilyOf(relative);
        if (family.empty()) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        // The count advances in the loop header, so the continue for toolkit files below still
        // keeps line numbers right.
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = relative.string() + ":" + std::to_string(number) + ": ";
            std::smatch m;
            // Testing group 2 lets both families and the toolkit include levels/toolkit/ freely.
            if (std::regex_search(line, m, include) && m[2].matched) {
                const std::string target = m[2];
                if (family == "toolkit") {
                    faults.push_back(where + "the toolkit includes the catalogue: " + line);
                } else if (target != family) {
                    faults.push_back(where + family + " includes family " + target +
                                     " (shared code belongs in levels/toolkit/): " + line);
                }
            }
            // Toolkit files are held to the include rule above but not to the input rules, since
            // the toolkit is where slots are wired.
            if (family == "toolkit") {
                continue;
            }
            // Drops a trailing comment so that prose may name a forbidden slot. Without "//", find
            // gives npos and substr keeps the whole line.
            const std::string code = line.substr(0, line.find("//"));
            for (const Rule& rule : InputRules()) {
                // Each rule adds at most one fault per line, but several rules can report the same
                // line. A comparison such as onDrag == b passes because the slot pattern wants a
                // character other than = after the first one.
                if (std::regex_search(code, rule.pattern)) {
                    faults.push_back(where + rule.why + ": " + line);
                }
            }
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += l + "\n";
    }
    return all;
}

/// The faults whose text holds `kind`.
std::vector<std::string> Only(const std::vector<std::string>& faults, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& f : faults) {
        if (f.find(kind) != std::string::npos) {
            out.push_back(f);
        }
    }
    return out;
}

// Both include messages contain " includes ", and the filter relies on that wording; a message
// without it would slip past this test.
TEST(Layering, NoCatalogueFamilyIncludesAnotherNorTheToolkitTheCatalogue) {
    const auto faults = CatalogueFaults(fs::path(TW_SOURCE_DIR) / "src");
    auto includes = Only(faults, " includes ");
    EXPECT_TRUE(includes.empty()) << Joined(includes);
}

// Takes the unfiltered list, so an include fault fails this test as well as the one above.
TEST(Catalogue, LevelsTakePointerInputOnlyThroughTheToolkit) {
    const auto faults = CatalogueFaults(fs::path(TW_SOURCE_DIR) / "src");
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(Catalogue, EachBreakOfTheRulesIsReportedWithItsFileAndLine) {
    const fs::path root = fs::temp_directory_path() / "tw-catalogue-fixture";
    // Clears what an interrupted earlier run may have left, which would otherwise add faults to
    // the count.
    fs::remove_all(root);
    fs::create_directories(root / "levels" / "catalogue" / "lenses");
    fs::create_directories(root / "levels" / "catalogue" / "races");
    fs::create_directories(root / "levels" / "toolkit");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    std::ofstream(root / "levels" / "catalogue" / "races" / "UILevel79.cpp")
        << "#include \"levels/catalogue/races/Race.h\"\n"        // its own family: fine
        << "#include \"levels/catalogue/lenses/UILevel36.h\"\n"  // 2: another family
        << "#include \"levels/toolkit/Level.h\"\n"
        << "    UGUIEventListener::Get(rabbit)->onUp = [](auto&) {};\n"  // 4: two rules
        << "    // events->onDown = fn;  a comment may say it\n"
        << "class Hare : public Component, public IBeginDragHandler {};\n"  // 6
        << "    trigger->triggers.emplace_back(EventTriggerEntry{});\n"     // 7
        << "    button->onClick.AddListener(fn);\n"                         // 8
        << "    if (a.onDrag == b) {}\n";  // a comparison is no assignment
    std::ofstream(root / "levels" / "toolkit" / "Drag.cpp")
        << "#include \"levels/catalogue/races/Race.h\"\n"  // 1: toolkit includes catalogue
        << "    events->onDown = fn;\n";                   // the toolkit may wire slots
    const auto faults = CatalogueFaults(root);
    // The faults are strings already held in memory, so the fixture can go before the checks, and
    // a failed check leaves no files behind.
    fs::remove_all(root);

    const std::string all = Joined(faults);
    EXPECT_EQ(faults.size(), 7u) << all;
    // Searched in the joined text rather than by index, because directory iteration has no fixed
    // order.
    for (const char* expected : {"races/UILevel79.cpp:2: races includes family lenses",
                                 "races/UILevel79.cpp:4: pointer slots of UGUIEventListener",
                                 "races/UILevel79.cpp:4: a callback slot assigned",
                                 "races/UILevel79.cpp:6: a pointer handler interface",
                                 "races/UILevel79.cpp:7: an event-trigger entry added by hand",
                                 "races/UILevel79.cpp:8: a listener added by hand",
                                 "toolkit/Drag.cpp:1: the toolkit includes the catalogue"}) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    }
}

}  // namespace
