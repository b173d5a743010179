// Saving and loading the player record and the level order through the data
// files: the atomic write (temporary file, fsync, rename, folder sync) and the
// checked read. Run in a fresh temporary data folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/DataManager.h"
#include "core/DataPath.h"
#include "core/LevelOrder.h"
#include "core/PlayerData.h"

namespace {

std::string MakeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

void FillRecord(tw::PlayerData& d) {
    d.adid = "3f2a9c1e-7b44-4d1a-9e0f-2b6c8d5a1f77";
    d.UserName = d.adid.Get();
    d.Password = d.adid.Get();
    d.chanel = "organic";
    d.brainPower = 1234.5;
    d.UnlockHightestLevel = 42;
    d.EnterHightestLevel = 42;
    d.Gender = 1;
}

void BM_RecordSave(benchmark::State& state) {
    const std::string folder = MakeDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    FillRecord(tw::DataManager::Instance().playerData);
    for (auto _ : state) {
        tw::DataManager::Instance().playerData.brainPower += 1;
        if (!tw::DataManager::Instance().SavePlayerData()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMicrosecond);

void BM_RecordLoad(benchmark::State& state) {
    const std::string folder = MakeDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    FillRecord(tw::DataManager::Instance().playerData);
    tw::DataManager::Instance().SavePlayerData();
    for (auto _ : state) {
        if (!tw::DataManager::Instance().LoadPlayerData()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(tw::DataManager::Instance().playerData.brainPower.Get());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordLoad)->Unit(benchmark::kMicrosecond);

void BM_LevelOrderSave(benchmark::State& state) {
    const std::string folder = MakeDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    tw::LevelOrder::AddBuiltIn(tw::DataManager::Instance().levelConfigs, 1, false);
    for (auto _ : state) {
        if (!tw::DataManager::Instance().SaveLevelConfigs()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LevelOrderSave)->Unit(benchmark::kMicrosecond);

void BM_LevelOrderLoad(benchmark::State& state) {
    const std::string folder = MakeDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    tw::LevelOrder::AddBuiltIn(tw::DataManager::Instance().levelConfigs, 1, false);
    tw::DataManager::Instance().SaveLevelConfigs();
    for (auto _ : state) {
        if (!tw::DataManager::Instance().LoadLevelConfigs()) {
            state.SkipWithError("load failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LevelOrderLoad)->Unit(benchmark::kMicrosecond);

// The in-memory part alone: encoding and decoding a record, no file.
void BM_RecordEncodeDecode(benchmark::State& state) {
    tw::PlayerData d;
    FillRecord(d);
    for (auto _ : state) {
        auto back = tw::DecodePlayerDataBytes(tw::EncodePlayerDataBytes(d), nullptr);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_RecordEncodeDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
