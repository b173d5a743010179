// The player record file. Whatever bytes it holds, loading ends in a record or
// in "no record" with the file kept aside; a record that loads is usable (its
// play positions whole and at least their lowest, its brain power a number) and
// saves and loads back as itself; what is kept aside is the file as it was.
//
// Input: see RecordInput.h.

#include <cmath>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "RecordInput.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/PlayerData.h"
#include "data/RecordFile.h"

using namespace tw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    DataPath::SetDataFolder(fuzz::TempFolder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const std::string file = fuzz::RecordFileFrom(in, RecordType::PlayerData);

    // The server copy reads the same bytes without a file.
    std::string why;
    auto fromBytes = DecodePlayerDataBytes(file, &why);

    fuzz::ClearFolder(fuzz::TempFolder());
    const std::string path = DataPath::PlayerDataFilePath();
    std::ofstream(path, std::ios::binary) << file;

    DataManager::ResetInstance();
    DataManager& manager = DataManager::Instance();
    const bool loaded = manager.LoadPlayerData();
    fuzz::Check(loaded == fromBytes.has_value(), "the file and the server copy disagree");
    if (!loaded) {
        // Kept aside byte for byte; nothing left under the record's own name.
        fuzz::Check(!std::filesystem::exists(path), "an unreadable record stayed in place");
        bool keptAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(fuzz::TempFolder())) {
            std::ifstream aside(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(aside)),
                              std::istreambuf_iterator<char>());
            keptAside = keptAside || bytes == file;
        }
        fuzz::Check(keptAside, "an unreadable record was not kept as it was");
        return 0;
    }
    const PlayerData record = manager.playerData;
    fuzz::Check(*fromBytes == record, "the file and the server copy read different records");
    const double unlocked = record.UnlockHightestLevel;
    const double entered = record.EnterHightestLevel;
    fuzz::Check(std::isfinite(unlocked) && unlocked >= 1 && std::floor(unlocked) == unlocked,
                "UnlockHightestLevel is not a play position");
    fuzz::Check(std::isfinite(entered) && entered >= 0 && std::floor(entered) == entered,
                "EnterHightestLevel is not a play position or 0");
    fuzz::Check(std::isfinite(record.brainPower.Get()), "brainPower is not a number");
    record.DescribeFields();

    fuzz::Check(manager.SavePlayerData(), "a loaded record cannot be saved");
    DataManager::ResetInstance();
    fuzz::Check(DataManager::Instance().LoadPlayerData(), "a saved record does not load");
    fuzz::Check(DataManager::Instance().playerData == record,
                "a record does not load back as it was saved");
    DataManager::ResetInstance();
    return 0;
}
