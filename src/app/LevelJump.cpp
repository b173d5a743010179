/*
 * Supports runs that start at one chosen level. JumpOptions turns window options into a start that
 * carries a gender, so WantsLevelJump is false for its result. OpenLevelNumber gives the number to
 * step from and NextLevelWithScreen the one to step to; both use 0 for none. ScratchFolder
 * supplies a data folder for such a start and deletes it in its destructor.
 */
#include "app/LevelJump.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "app/Demo.h"
#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "spine/UIManager.h"

namespace tw {

namespace fs = std::filesystem;

bool WantsLevelJump(const AppOptions& options) {
    return !options.gender && (options.level || options.position);
}

AppOptions JumpOptions(const AppOptions& base, double level) {
    AppOptions o = base;
    o.gender = 1;
    o.organic = 0;
    if (level > 0) {
        o.level = level;
        o.position.reset();
    }
    return o;
}

double NextLevelWithScreen(double from, int step) {
    LevelOrderMap order;
    LevelOrder::AddBuiltIn(order, 1, false);
    std::set<double> inOrder;
    for (const auto& [position, number] : order) {
        inOrder.insert(number);
    }
    const auto& table = AllLevelConfig::list();
    auto usable = [&](double n) { return inOrder.count(n) && LevelOrder::HasScreen(n); };
    if (step > 0) {
        for (auto it = table.upper_bound(from); it != table.end(); ++it) {
            if (usable(it->first)) {
                return it->first;
            }
        }
    } else {
        // A reverse iterator made from lower_bound(from) first yields the key below `from`: with
        // keys 3, 5, 8 and `from` 5 the walk starts at 3.
        for (auto it = std::make_reverse_iterator(table.lower_bound(from)); it != table.rend();
             ++it) {
            if (usable(it->first)) {
                return it->first;
            }
        }
    }
    return 0;
}

double OpenLevelNumber() {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->curLevel == 0) {
        return 0;
    }
    // curLevel is a position in the order, so the level's number has to be looked up.
    const auto& order = DataManager::Instance().levelConfigs;
    auto it = order.find(ui->curLevel);
    return it == order.end() ? 0 : it->second;
}

ScratchFolder::~ScratchFolder() {
    if (!base_.empty()) {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
}

std::string ScratchFolder::Fresh() {
    std::error_code ec;
    if (base_.empty()) {
        const fs::path temp = fs::temp_directory_path(ec);
        if (ec) {
            spdlog::error("no temporary folder for the {} record: {}", purpose_, ec.message());
            return {};
        }
        base_ = (temp / fmt::format("tinkerwit-{}-{}", purpose_, ::getpid())).string();
    }
    if (!current_.empty()) {
        fs::remove_all(current_, ec);
    }
    // The counter grows with each call, so a path is not reused within a run even though the
    // previous folder is gone.
    current_ = (fs::path(base_) / std::to_string(++made_)).string();
    fs::create_directories(current_, ec);
    if (ec) {
        spdlog::error("cannot make {}: {}", current_, ec.message());
        current_.clear();
    }
    return current_;
}

}  // namespace tw
