/*
 * Stores the data folder in a normalised form, without trailing slashes unless it is the root, and
 * joins file names onto it. The joining code depends on that form to put exactly one slash before
 * the name.
 */
#include "data/DataPath.h"

#include <spdlog/spdlog.h>

namespace tw {

namespace {
std::string& FolderSlot() {
    static std::string folder = ".";
    return folder;
}
}  // namespace

void DataPath::SetDataFolder(std::string folder) {
    // For "/data//" this finds index 4, so five characters are kept. It gives npos for an empty
    // string as well as for slashes only, so the empty case has to return before npos is taken to
    // mean the root.
    size_t end = folder.find_last_not_of('/');
    if (folder.empty()) {
        spdlog::warn("data path: empty data folder given, using the working folder");
        FolderSlot() = std::string(1, '.');
        return;
    }
    // Drop trailing slashes, but keep the root folder as "/".
    FolderSlot() = end == std::string::npos ? std::string("/") : folder.substr(0, end + 1);
}

const std::string& DataPath::GetDataFolder() {
    return FolderSlot();
}

namespace {
std::string InDataFolder(std::string_view fileName) {
    const std::string& folder = FolderSlot();
    std::string path;
    path.reserve(folder.size() + fileName.size() + 1);
    if (folder != "/") {
        path.append(folder);
    }
    path.push_back('/');
    path.append(fileName);
    return path;
}
}  // namespace

std::string DataPath::LevelConfigFilePath() {
    return InDataFolder("LevelConfig.txt");
}

std::string DataPath::PlayerDataFilePath() {
    return InDataFolder("PlayerData.txt");
}

}  // namespace tw
