// The libraries form a tree: a folder of src/ includes only folders that the
// table of layers puts below it. The check reads every #include line, so a
// stray include fails here before the linker ever sees a cycle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// What each folder of src/ may include besides itself, lowest layer first:
/// engine; data layer and audio; net and sdk; the spine; screens, options,
/// levels and diagnostics; the app and the development server on top.
const std::map<std::string, std::set<std::string>>& Layers() {
    static const std::set<std::string> belowSpine = {"engine", "data", "audio", "net", "sdk"};
    static const std::set<std::string> belowScreens = {"engine", "data", "audio",
                                                       "net",    "sdk",  "spine"};
    static const std::map<std::string, std::set<std::string>> layers = {
        {"engine", {}},
        {"data", {"engine"}},
        {"audio", {"engine"}},
        {"net", {"engine", "data"}},
        {"sdk", {"engine", "data"}},
        {"spine", belowSpine},
        {"screens", belowScreens},
        {"options", belowScreens},
        {"levels", belowScreens},
        {"diagnostics", belowScreens},
        {"app",
         {"engine", "data", "audio", "net", "sdk", "spine", "screens", "options", "levels",
          "diagnostics"}},
        {"devserver", {"engine", "data", "net"}},
    };
    return layers;
}

/// Every include that breaks the table, as "FILE:LINE: ..." lines.
std::vector<std::string> LayeringFaults(const fs::path& src) {
    std::vector<std::string> faults;
    const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z_]+)/)");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".inc") {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string folder = relative.begin()->string();
        auto layer = Layers().find(folder);
        if (layer == Layers().end()) {
            faults.push_back(relative.string() + ": folder " + folder +
                             " is not in the table of layers");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) {
                continue;
            }
            const std::string target = m[1];
            if (target == folder || layer->second.count(target) != 0) {
                continue;
            }
            if (Layers().count(target) == 0) {
                continue;  // not one of ours (a library header written with a folder)
            }
            faults.push_back(relative.string() + ":" + std::to_string(number) + ": " + folder +
                             " includes " + target + ", which is not below it: " + line);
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

TEST(Layering, NoFolderOfTheTreeIncludesOneAboveIt) {
    const auto faults = LayeringFaults(fs::path(TW_SOURCE_DIR) / "src");
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(Layering, AnUpwardIncludeIsReportedWithItsFileAndLine) {
    const fs::path root = fs::temp_directory_path() / "tw-layering-fixture";
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "spine");
    fs::create_directories(root / "engine" / "sdl");
    std::ofstream(root / "data" / "Record.cpp") << "#include \"data/Record.h\"\n"
                                                   "#include <vector>\n"
                                                   "#include \"spine/UIManager.h\"\n";
    std::ofstream(root / "spine" / "UIManager.cpp") << "#include \"data/Record.h\"\n";
    std::ofstream(root / "engine" / "sdl" / "Draw.cpp") << "  #  include \"audio/Mixer.h\"\n";
    const auto faults = LayeringFaults(root);
    fs::remove_all(root);

    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    const std::string all = Joined(faults);
    EXPECT_NE(all.find("data/Record.cpp:3: data includes spine"), std::string::npos) << all;
    EXPECT_NE(all.find("engine/sdl/Draw.cpp:1: engine includes audio"), std::string::npos) << all;
}

TEST(Layering, AFolderMissingFromTheTableIsAFault) {
    const fs::path root = fs::temp_directory_path() / "tw-layering-unknown";
    fs::remove_all(root);
    fs::create_directories(root / "gadgets");
    std::ofstream(root / "gadgets" / "Gadget.cpp") << "#include \"engine/Element.h\"\n";
    const auto faults = LayeringFaults(root);
    fs::remove_all(root);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("folder gadgets is not in the table of layers"), std::string::npos);
}

}  // namespace
