#pragma once
// The one file layer for assets. Every asset read goes through SDL_RWops, so
// the same code reads from the assets folder on a desktop and from the
// package on a phone. Paths are relative to the asset roots ("Prefabs/UI/UIMain.json").

#include <string>
#include <vector>

namespace tw {

class Files {
public:
    /// Folders searched in order; default: $TW_ASSETS, else the source tree's assets/.
    static void SetAssetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& AssetRoots();
    /// Adds a root searched before the others (baked art in the build folder).
    static void AddAssetRootFront(const std::string& root);

    /// Reads a whole asset; false with a reason when it is missing or unreadable.
    static bool ReadAsset(const std::string& relPath, std::string* out, std::string* error);
    /// The full path of an asset in the first root that has it, or "".
    static std::string ResolveAsset(const std::string& relPath);
    static bool AssetExists(const std::string& relPath) { return !ResolveAsset(relPath).empty(); }

    /// Reads any file by its full path through the same layer.
    static bool ReadFile(const std::string& path, std::string* out, std::string* error);
};

}  // namespace tw
