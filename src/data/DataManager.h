#pragma once
// The record holder: the current player record, the level order and the
// lookup data that goes with them, and the loading and saving of the two data
// files. One instance per game context (Instance / ResetInstance). Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerData.h"
#include "data/RecordFile.h"

namespace tw {

/// The level order: play position → level number.
using LevelOrderMap = std::map<double, double>;

template <>
struct RecordCodec<LevelOrderMap> {
    static constexpr RecordType kType = RecordType::LevelOrder;
    static constexpr uint16_t kVersion = 1;
    static std::string Encode(const LevelOrderMap& order);
    static std::optional<LevelOrderMap> Decode(std::string_view payload, uint16_t version,
                                               std::string* error);
};

/// The device screen size in pixels.
struct PhoneCanvasSize {
    float x = 0;
    float y = 0;
};

class DataManager {
public:
    static DataManager& Instance();
    /// Drops the instance; the next Instance() starts from a default record.
    static void ResetInstance();

    PlayerData playerData;
    PhoneCanvasSize CurPhoneCanvasPos;
    /// Picture hints by hint id: the sprite names a level registers for its hint.
    std::map<double, std::vector<std::string>> dicImgTips;
    LevelOrderMap levelConfigs;
    /// Version of the level order the server sent; "0" until then.
    std::string ver = "0";

    /// The pictures stored for tipsId, or an empty list when there are none.
    std::vector<std::string> GetImgTipsList(double tipsId) const;
    /// "M-" + ver for Gender 1, otherwise "F-" + ver.
    std::string GetVer() const;

    /// Reads the record file into playerData. False when there is no file or it could
    /// not be read (an unreadable one is logged and kept aside); playerData is then unchanged.
    bool LoadPlayerData();
    /// Makes record the player's current record as if it had been loaded (a fresh
    /// record at first launch, or one the runner prepares), so it may be saved.
    void AdoptRecord(PlayerData record);
    /// A record was loaded or adopted: until then playerData is only the default, and
    /// saving it would write it over the player's stored record.
    bool RecordSettled() const { return recordSettled_; }
    /// Writes playerData to the record file atomically; false (logged) when the write
    /// failed, or when no record has been loaded or adopted yet (nothing is written).
    bool SavePlayerData();
    /// Names the server account after the attribution id when it has no name yet
    /// (UserName and Password both become adid) and writes the record.
    void FillCredentialsFromAdid();
    /// Makes the level-order file's content levelConfigs when it holds at least one entry.
    /// False otherwise (missing, empty, or unreadable and kept aside); levelConfigs is then
    /// unchanged.
    bool LoadLevelConfigs();
    /// Writes levelConfigs to the level-order file atomically.
    bool SaveLevelConfigs();

private:
    DataManager() = default;
    bool recordSettled_ = false;
    bool refusedLogged_ = false;
};

}  // namespace tw
