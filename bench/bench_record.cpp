// Saving and loading the player record and the level order through the data
// files: the atomic write (temporary file, fsync, rename, folder sync) and the
// checked read, each in a fresh data folder. Every file benchmark runs twice:
// on the temporary folder's disk, where a save is dominated by the device's
// flush, and on /dev/shm (memory, when present), which shows the cost of the
// code itself.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/PlayerData.h"

namespace {

// The folder under which the next benchmark makes its data folder. The function registered in main
// sets it just before each run, which lets the same benchmark code measure both disk and memory.
std::string& BaseFolder() {
    static std::string base;
    return base;
}

// Needs BaseFolder to be set. mkdtemp replaces the six X characters inside the string itself, so
// pattern must be writable and afterwards holds the real name. Without a folder nothing can be
// measured, so a failure aborts the program.
std::string MakeDataFolder() {
    std::string pattern = (std::filesystem::path(BaseFolder()) / "tw-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// Gives the record plausible contents, so that its encoded size is not that of an empty one. adid
// must be set first, as the name and the password are copied from it.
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

// The data folder is set before the manager is reset and used again, so the run works in its own
// folder. Creating and removing that folder stays outside the timed loop.
void BM_RecordSave(benchmark::State& state) {
    const std::string folder = MakeDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    tw::DataManager::Instance().AdoptRecord(tw::PlayerData{});
    FillRecord(tw::DataManager::Instance().playerData);
    for (auto _ : state) {
        // Changes the record before each save, so no two saves in a row write the same values:
        // 1235.5 first, then 1236.5.
        tw::DataManager::Instance().playerData.brainPower += 1;
        if (!tw::DataManager::Instance().SavePlayerData()) {
            // SkipWithError does not end the loop itself, so the break does; the folder is still
            // removed below.
            state.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

// Reads back a file written once before the timing, so each iteration loads the same record and
// the flush of the save is not in the figure.
void BM_RecordLoad(benchmark::State& state) {
    const std::string folder = MakeDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    tw::DataManager::Instance().AdoptRecord(tw::PlayerData{});
    FillRecord(tw::DataManager::Instance().playerData);
    tw::DataManager::Instance().SavePlayerData();
    for (auto _ : state) {
        if (!tw::DataManager::Instance().LoadPlayerData()) {
            state.SkipWithError("load failed");
            break;
        }
        // Uses a value from the loaded record, so the compiler must treat the result of the load
        // as needed.
        benchmark::DoNotOptimize(tw::DataManager::Instance().playerData.brainPower.Get());
    }
    std::filesystem::remove_all(folder);
}

// Works like BM_RecordSave but fills only the level list, and that list stays the same from one
// save to the next.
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

// The list is saved once before the loop, which then loads that one file again and again into the
// same manager.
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

// The in-memory part alone: encoding and decoding a record, no file.
void BM_RecordEncodeDecode(benchmark::State& state) {
    // Filled once outside the loop; encoding only reads it, so each iteration starts from the same
    // record.
    tw::PlayerData d;
    FillRecord(d);
    for (auto _ : state) {
        // The encoded bytes go straight into the decoder, so the figure is the sum of both
        // directions.
        auto back = tw::DecodePlayerDataBytes(tw::EncodePlayerDataBytes(d), nullptr);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_RecordEncodeDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

// The file benchmarks are registered here and not by macro, because their folders are known only
// at run time. Registration must come before RunSpecifiedBenchmarks, which runs what is registered
// by then.
int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> bases = {
        {"disk", std::filesystem::temp_directory_path().string()}};
    // Where /dev/shm is not a directory, the memory variants are left out and only the disk ones
    // run.
    if (std::filesystem::is_directory("/dev/shm")) {
        bases.emplace_back("memory", "/dev/shm");
    }
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> fileBenchmarks[] = {{"BM_RecordSave", BM_RecordSave},
                                                         {"BM_RecordLoad", BM_RecordLoad},
                                                         {"BM_LevelOrderSave", BM_LevelOrderSave},
                                                         {"BM_LevelOrderLoad", BM_LevelOrderLoad}};
    // Registers each function once per folder, under names such as BM_RecordSave/disk. Four
    // functions and two folders give eight benchmarks, or four without /dev/shm.
    for (const auto& [kind, folder] : bases) {
        for (const auto& [name, fn] : fileBenchmarks) {
            // The lambda runs long after this loop has moved on, so it keeps its own copies of the
            // function pointer and the folder.
            benchmark::RegisterBenchmark((std::string(name) + "/" + kind).c_str(),
                                         [fn = fn, folder = folder](benchmark::State& state) {
                                             // Must come before the call, since the benchmark
                                             // creates its data folder under this path as its
                                             // first step.
                                             BaseFolder() = folder;
                                             fn(state);
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
