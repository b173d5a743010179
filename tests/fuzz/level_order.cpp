// The level-order file. Whatever bytes it holds, loading ends in an order of at
// least one entry or in "no order" (the file kept aside when it was unreadable);
// an order that loads holds numbers only, walks from its first position to its
// last playable one a step at a time (passing over levels without a screen), and
// saves and loads back as itself.
//
// Input: see RecordInput.h.

#include <cmath>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "RecordInput.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/RecordFile.h"

using namespace tw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    DataPath::SetDataFolder(fuzz::TempFolder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const std::string file = fuzz::RecordFileFrom(in, RecordType::LevelOrder);
    fuzz::ClearFolder(fuzz::TempFolder());
    const std::string path = DataPath::LevelConfigFilePath();
    std::ofstream(path, std::ios::binary) << file;

    DataManager::ResetInstance();
    DataManager& manager = DataManager::Instance();
    if (!manager.LoadLevelConfigs()) {
        fuzz::Check(manager.levelConfigs.empty(), "a refused order changed the current one");
        return 0;
    }
    const LevelOrderMap order = manager.levelConfigs;
    fuzz::Check(!order.empty(), "an empty order was taken as loaded");
    for (const auto& [position, level] : order) {
        fuzz::Check(std::isfinite(position) && std::isfinite(level),
                    "the order holds something that is not a number");
    }
    // From the first position, NextPosition visits every later entry whose level has a
    // screen once, in order, and passes over the others as over gaps; the last it reaches
    // is LastPosition.
    size_t playable = 0;
    for (auto it = std::next(order.begin()); it != order.end(); ++it) {
        playable += LevelOrder::HasScreen(it->second) ? 1 : 0;
    }
    size_t visited = 0;
    double at = order.begin()->first;
    while (auto next = LevelOrder::NextPosition(at)) {
        fuzz::Check(*next > at && LevelOrder::Playable(*next), "NextPosition left the order");
        at = *next;
        ++visited;
        fuzz::Check(visited <= playable, "NextPosition walks in a circle");
    }
    fuzz::Check(visited == playable, "NextPosition skipped entries");
    if (visited > 0) {
        fuzz::Check(LevelOrder::LastPosition() == at, "NextPosition ends before LastPosition");
    }

    fuzz::Check(manager.SaveLevelConfigs(), "a loaded order cannot be saved");
    DataManager::ResetInstance();
    fuzz::Check(DataManager::Instance().LoadLevelConfigs(), "a saved order does not load");
    fuzz::Check(DataManager::Instance().levelConfigs == order,
                "an order does not load back as it was saved");
    DataManager::ResetInstance();
    return 0;
}
