/*
 * Holds one process-wide data folder, tidied when it is set, and builds both data-file paths from
 * its current value on every call.
 */
#include "core/DataPath.h"

#include <spdlog/spdlog.h>

namespace tw {

namespace {
std::string& FolderSlot() {
    static std::string folder = ".";
    return folder;
}
}  // namespace

void DataPath::SetDataFolder(std::string folder) {
    // The size test spares the last character, so "/data//" becomes "/data" but "/" stays the
    // root.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty()) {
        spdlog::warn("data path: empty data folder given, using the working folder");
        folder = ".";
    }
    FolderSlot() = std::move(folder);
}

const std::string& DataPath::GetDataFolder() {
    return FolderSlot();
}

std::string DataPath::LevelConfigFilePath() {
    const std::string& f = FolderSlot();
    // The root adds nothing here, which avoids a path starting with "//".
    return (f == "/" ? std::string() : f) + "/LevelConfig.txt";
}

std::string DataPath::PlayerDataFilePath() {
    const std::string& f = FolderSlot();
    return (f == "/" ? std::string() : f) + "/PlayerData.txt";
}

}  // namespace tw
