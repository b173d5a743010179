#pragma once
// Every resource path and data-file path of the game. The data folder comes
// from the platform layer at start-up (SetDataFolder); the two file paths are
// built from it.

#include <string>
#include <string_view>

namespace tw {

class DataPath {
public:
    static constexpr std::string_view ImagePath = "Image/";
    static constexpr std::string_view UIMainAtlas = "Atlas/UIMain";
    static constexpr std::string_view LevelAtlas = "Atlas/Level";
    static constexpr std::string_view PrefabPath = "Prefabs";
    static constexpr std::string_view UIPath = "Prefabs/UI/";
    static constexpr std::string_view UILevel = "UILevel";
    static constexpr std::string_view LevelUIPath = "Prefabs/Level/";
    static constexpr std::string_view imgCorrect = "Prefabs/imgCorrect";
    static constexpr std::string_view imgWrong = "Prefabs/imgWrong";

    /// The per-app writable folder; a trailing slash is dropped.
    static void SetDataFolder(std::string folder);
    static const std::string& GetDataFolder();

    /// Data folder + "/LevelConfig.txt".
    static std::string LevelConfigFilePath();
    /// Data folder + "/PlayerData.txt".
    static std::string PlayerDataFilePath();
};

}  // namespace tw
