/*
 * Builds the map from play position to level number and finds where a player can go next in it.
 * Entries come from the order file, the built-in table or a server answer; the last two pass
 * through AddLevelConfig, which applies the organic rule, and are then saved and checked for
 * levels without a screen. Functions without an Order parameter work on the shared DataManager, so
 * the record's Gender and isOrganic must be set before an order is built.
 */
#include "data/LevelOrder.h"

#include <algorithm>

#include <json/writer.h>
#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Files.h"

namespace tw {

const std::vector<double>& LevelOrder::shieldLevel() {
    static const std::vector<double> levels = {2, 4, 7, 10, 15, 29, 36, 105, 106};
    return levels;
}

bool LevelOrder::IsShielded(double level) {
    const auto& levels = shieldLevel();
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void LevelOrder::AddLevelConfig(Order& order, bool isOrganic, double id, double level) {
    if (isOrganic) {
        if (IsShielded(level)) {
            return;
        }
        // The id is not used here: with levels 1, 2, 3 arriving in turn, 2 is dropped and 3 lands
        // at position 2. The order of the calls decides the positions, and the map must hold 1 to
        // size without gaps, or size + 1 could replace an entry.
        order[static_cast<double>(order.size() + 1)] = level;
        return;
    }
    auto [it, added] = order.emplace(id, level);
    if (!added) {
        spdlog::warn("level order: position {} is already level {}; level {} is left out",
                     Tool::PlainNumber(id), Tool::PlainNumber(it->second),
                     Tool::PlainNumber(level));
    }
}

void LevelOrder::AddBuiltIn(Order& order, int gender, bool isOrganic) {
    // Without this check the choice below would give the female column to a player who has not
    // chosen yet.
    if (gender != 1 && gender != 2) {
        return;
    }
    for (const auto& [id, row] : LevelConfig::list()) {
        AddLevelConfig(order, isOrganic, id, gender == 1 ? row.LevelMale : row.LevelFemale);
    }
}

void LevelOrder::AddLevelConfig(double id, double level) {
    DataManager& dm = DataManager::Instance();
    AddLevelConfig(dm.levelConfigs, dm.playerData.isOrganic, id, level);
}

void LevelOrder::SavaLocalLevelConfig() {
    DataManager& dm = DataManager::Instance();
    // Adds to the current order and does not replace it, so a caller that wants a fresh one clears
    // it first, as LoadOrRebuild does.
    AddBuiltIn(dm.levelConfigs, dm.playerData.Gender, dm.playerData.isOrganic);
    dm.SaveLevelConfigs();
    ReportLevelsWithoutScreen(dm.levelConfigs);
}

bool LevelOrder::LoadLocalLevelConfig() {
    DataManager& dm = DataManager::Instance();
    if (!dm.LoadLevelConfigs()) {
        return false;
    }
    ReportLevelsWithoutScreen(dm.levelConfigs);
    return true;
}

void LevelOrder::ApplyServerLevelConfig(const Json::Value& answer) {
    DataManager& dm = DataManager::Instance();
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    spdlog::debug("level order from the server: {}", Json::writeString(compact, answer));

    const Json::Value& ver = answer["ver"];
    dm.ver = ver.isString()    ? ver.asString()
             : ver.isNumeric() ? Tool::PlainNumber(ver.asDouble())
                               : std::string("0");
    // Cleared before the list is checked, so an answer without a usable list leaves an empty
    // order, which is also what gets saved.
    dm.levelConfigs.clear();
    const int gender = dm.playerData.Gender;
    const char* levelKey = gender == 1 ? "lvid" : "lvid2";
    const Json::Value& list = answer["list"];
    if (!list.isArray()) {
        spdlog::warn("level order from the server has no \"list\" array; the order is empty");
    } else {
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            const Json::Value& item = list[i];
            if (gender != 1 && gender != 2) {
                break;
            }
            // isObject goes first because looking up a name in an array or a number is an error in
            // jsoncpp. A missing field reads as null, which is not numeric.
            if (!item.isObject() || !item["id"].isNumeric() || !item[levelKey].isNumeric()) {
                spdlog::warn(
                    "level order from the server: item {} has no numeric \"id\" and "
                    "\"{}\"; skipped",
                    i, levelKey);
                continue;
            }
            AddLevelConfig(item["id"].asDouble(), item[levelKey].asDouble());
        }
    }
    dm.SaveLevelConfigs();
    ReportLevelsWithoutScreen(dm.levelConfigs);
}

bool LevelOrder::LoadOrRebuild() {
    DataManager& dm = DataManager::Instance();
    // False covers both this case and a successful load, so it does not tell the caller that an
    // order exists.
    if (dm.playerData.Gender == 0) {
        return false;
    }
    if (LoadLocalLevelConfig()) {
        return false;
    }
    spdlog::info(
        "level order file is missing or empty while the gender is chosen; rebuilding "
        "it from the built-in order");
    // A leftover entry would hold its position against the built-in row or shift the organic
    // numbering.
    dm.levelConfigs.clear();
    SavaLocalLevelConfig();
    return true;
}

bool LevelOrder::HasScreen(double levelNumber) {
    return Files::AssetExists(std::string(DataPath::LevelUIPath) + std::string(DataPath::UILevel) +
                              Tool::PlainNumber(levelNumber) + ".json");
}

bool LevelOrder::Playable(const Order& order, double position) {
    auto it = order.find(position);
    return it != order.end() && HasScreen(it->second);
}

bool LevelOrder::Playable(double position) {
    return Playable(DataManager::Instance().levelConfigs, position);
}

std::optional<double> LevelOrder::NextPosition(const Order& order, double position) {
    // The position itself need not be in the order: in 1, 2, 3, 5 the search from 3 and from 4
    // both start at 5.
    for (auto it = order.upper_bound(position); it != order.end(); ++it) {
        if (HasScreen(it->second)) {
            return it->first;
        }
    }
    return std::nullopt;
}

std::optional<double> LevelOrder::NextPosition(double position) {
    return NextPosition(DataManager::Instance().levelConfigs, position);
}

std::optional<double> LevelOrder::LastPosition(const Order& order) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (HasScreen(it->second)) {
            return it->first;
        }
    }
    return std::nullopt;
}

std::optional<double> LevelOrder::LastPosition() {
    return LastPosition(DataManager::Instance().levelConfigs);
}

void LevelOrder::ReportLevelsWithoutScreen(const Order& order) {
    for (const auto& [position, level] : order) {
        if (!HasScreen(level)) {
            spdlog::warn(
                "level order: position {} names level {}, which has no screen in this build; "
                "it is skipped like a gap in the order",
                Tool::PlainNumber(position), Tool::PlainNumber(level));
        }
    }
}

}  // namespace tw
