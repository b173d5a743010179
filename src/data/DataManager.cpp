/*
 * Keeps the player record and the level order in one lazily created instance and moves them
 * between memory and disk through Tool. A load replaces the member only after the whole file has
 * been read successfully. Saving the player record is also gated: it is refused until
 * LoadPlayerData or AdoptRecord has settled the record. The level order has no such gate, and its
 * codec here rejects a malformed payload as a whole.
 */
#include "data/DataManager.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "data/DataPath.h"
#include "data/Tool.h"
#include "engine/Trace.h"

namespace tw {

namespace {
std::unique_ptr<DataManager>& Slot() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}
}  // namespace

// Writes the entry count, then a position and level pair per entry in ascending position, the
// map's own order. Decode relies on this exact layout.
std::string RecordCodec<LevelOrderMap>::Encode(const LevelOrderMap& order) {
    RecordWriter w;
    w.U32(static_cast<uint32_t>(order.size()));
    for (const auto& [position, level] : order) {
        w.F64(position);
        w.F64(level);
    }
    return w.Bytes();
}

std::optional<LevelOrderMap> RecordCodec<LevelOrderMap>::Decode(std::string_view payload,
                                                                uint16_t version,
                                                                std::string* error) {
    auto fail = [&](std::string why) -> std::optional<LevelOrderMap> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (version != kVersion) {
        return fail("level order version " + std::to_string(version) +
                    " is not one this build reads (" + std::to_string(kVersion) + ")");
    }
    RecordReader r(payload);
    uint32_t count = 0;
    // Each entry is two 8-byte doubles, so a count of 3 needs exactly 48 bytes left. This exact
    // match lets the loop below ignore the read results.
    if (!r.U32(count) || r.Remaining() != static_cast<size_t>(count) * 16) {
        return fail("level order payload does not hold the entry count it names");
    }
    LevelOrderMap order;
    for (uint32_t i = 0; i < count; ++i) {
        double position = 0;
        double level = 0;
        r.F64(position);
        r.F64(level);
        // A NaN key would break the ordering that std::map depends on, so it must be caught before
        // emplace.
        if (!std::isfinite(position) || !std::isfinite(level)) {
            return fail("level order entry " + std::to_string(i) + " is not a number");
        }
        if (!order.emplace(position, level).second) {
            return fail("level order names position " + Tool::NumberFormat(position) + " twice");
        }
    }
    return order;
}

DataManager& DataManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The constructor is private, so std::make_unique could not be used here.
        slot.reset(new DataManager());
    }
    return *slot;
}

// References obtained earlier from Instance() dangle after this call.
void DataManager::ResetInstance() {
    Slot().reset();
}

std::vector<std::string> DataManager::GetImgTipsList(double tipsId) const {
    auto it = dicImgTips.find(tipsId);
    return it == dicImgTips.end() ? std::vector<std::string>{} : it->second;
}

std::string DataManager::GetVer() const {
    return (playerData.Gender == 1 ? "M-" : "F-") + ver;
}

bool DataManager::LoadPlayerData() {
    auto loaded = Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath());
    if (!loaded) {
        return false;
    }
    playerData = *loaded;
    // Set only on success, so after a failed first load saves stay refused until AdoptRecord is
    // called.
    recordSettled_ = true;
    return true;
}

void DataManager::AdoptRecord(PlayerData record) {
    playerData = std::move(record);
    recordSettled_ = true;
}

bool DataManager::SavePlayerData() {
    if (!recordSettled_) {
        // Before the launch sequence has read the record file, playerData is a
        // default record: writing it would replace the player's stored progress.
        if (!refusedLogged_) {
            // Limits the message to once per instance; later refusals just return false.
            refusedLogged_ = true;
            spdlog::error(
                "DataManager: the record is not loaded yet; a save now would write a "
                "default record over the stored one, so nothing is written");
        }
        return false;
    }
    if (!Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), playerData)) {
        return false;
    }
    Trace::Emit("record-saved");
    return true;
}

bool DataManager::LoadLevelConfigs() {
    auto loaded = Tool::UniversalLoadDataByBF<LevelOrderMap>(DataPath::LevelConfigFilePath());
    // An empty order counts as a failure, so it cannot replace the entries already held.
    if (!loaded || loaded->empty()) {
        return false;
    }
    levelConfigs = std::move(*loaded);
    return true;
}

bool DataManager::SaveLevelConfigs() {
    return Tool::UniversalSaveDataByBF(DataPath::LevelConfigFilePath(), levelConfigs);
}

void DataManager::FillCredentialsFromAdid() {
    // An account that already has a name is left alone, and nothing is written.
    if (!playerData.UserName.Get().empty()) {
        return;
    }
    playerData.UserName = playerData.adid.Get();
    playerData.Password = playerData.adid.Get();
    SavePlayerData();
}

}  // namespace tw
