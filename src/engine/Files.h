#pragma once
// The one file layer for assets. Every asset read goes through SDL_RWops, so
// the same code reads from the assets folder on a desktop and from the
// package on a phone. Paths are relative to the asset roots ("Prefabs/UI/UIMain.json").
//
// A root named kPackageRoot is the app package: its files are read through the
// package reader a phone installs (SetPackage), never from the file system.
// With $TW_ASSET_LOG set to a file, every file this layer opens is appended
// to it by its full path, once per run (the check of what an app package must hold).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace tw {

class Files {
public:
    /// The root that stands for the app package ("package:/Prefabs/UI/UIMain.json").
    static constexpr std::string_view kPackageRoot = "package:";
    /// Opens a packed file by its path inside the package, or returns nullptr with
    /// SDL's error set.
    using PackageReader = std::function<SDL_RWops*(const std::string& packedPath)>;
    /// Installs the app package's reader (empty: no package).
    static void SetPackage(PackageReader reader);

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
    /// Opens a file by its full path for reading (the package's files as well); nullptr
    /// with SDL's error set when it cannot. The caller closes it.
    static SDL_RWops* OpenRead(const std::string& path);
};

}  // namespace tw
