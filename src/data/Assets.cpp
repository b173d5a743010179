/*
 * Works out the asset folder anew on each call instead of caching it, so a changed override or
 * environment variable takes effect with the next path requested. The override is the only state
 * kept here, and both its reader and its writer take the same mutex.
 */
#include "data/Assets.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace tw {

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

std::string& OverrideFolder() {
    static std::string folder;
    return folder;
}

// The source tree's assets/ folder. Builds that do not pass TW_SOURCE_DIR find it from
// this file's own place in the tree (src/data/Assets.cpp).
std::string SourceAssetsFolder() {
#ifdef TW_SOURCE_DIR
    return std::string(TW_SOURCE_DIR) + "/assets";
#else
    // Cutting the known tail off the path leaves the tree's root with its slash:
    // "/w/src/data/Assets.cpp" gives "/w/assets", and a bare "src/data/Assets.cpp" gives "assets".
    constexpr std::string_view self = __FILE__;
    constexpr std::string_view tail = "src/data/Assets.cpp";
    if (self.size() >= tail.size() && self.substr(self.size() - tail.size()) == tail) {
        return std::string(self.substr(0, self.size() - tail.size())) + "assets";
    }
    return "assets";
#endif
}

}  // namespace

std::string AssetsFolder() {
    {
        std::lock_guard lock(FolderMutex());
        if (!OverrideFolder().empty()) {
            // The copy is made before the lock is released.
            return OverrideFolder();
        }
    }
    if (const char* env = std::getenv("TW_ASSETS"); env && *env) {
        return env;
    }
    return SourceAssetsFolder();
}

void SetAssetsFolder(std::string folder) {
    std::lock_guard lock(FolderMutex());
    OverrideFolder() = std::move(folder);
}

std::string AssetPath(const std::string& relPath) {
    std::string folder = AssetsFolder();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder + relPath;
}

}  // namespace tw
