#pragma once
// Where the game's asset folder is on this machine.

#include <string>

namespace tw {

/// The asset folder: the override set by SetAssetsFolder, else $TW_ASSETS when set and
/// non-empty, else the source tree's assets/ folder.
std::string AssetsFolder();

/// Overrides the asset folder for this run; an empty folder restores the default choice.
void SetAssetsFolder(std::string folder);

/// The full path of a file below the asset folder ("config/languages.tsv").
std::string AssetPath(const std::string& relPath);

}  // namespace tw
