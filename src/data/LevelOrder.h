#pragma once
// The rules that build the level order (play position → level number) from
// the built-in table or from the server's answer, with the shielding of some
// levels for players whose install came from no campaign. The pure forms take
// the order and the flags they need; the others work on the record holder's
// current record and order, so the controller's operations are thin calls.
//
// Walking the order: a position is playable when it is in the order and its
// level number has a screen in this build. The walks (NextPosition,
// LastPosition) pass over every other position as over a gap in the order, so
// an order from the file or the server that names a level without a screen
// leaves the player neither a crash nor a dead end.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

namespace tw {

class LevelOrder {
public:
    using Order = std::map<double, double>;

    /// Level numbers left out of an organic player's order: 2, 4, 7, 10, 15, 29, 36, 105, 106.
    static const std::vector<double>& shieldLevel();
    static bool IsShielded(double level);

    /// Adds one entry. Organic: shielded levels are skipped and the entry goes in at
    /// size + 1. Otherwise at id; an id already taken keeps its first entry (logged).
    static void AddLevelConfig(Order& order, bool isOrganic, double id, double level);
    /// Adds the built-in column of gender (1 male, 2 female; 0 adds nothing) in position order.
    static void AddBuiltIn(Order& order, int gender, bool isOrganic);

    /// AddLevelConfig on the current record's isOrganic and the current order.
    static void AddLevelConfig(double id, double level);
    /// Adds the built-in order for the record's gender and writes the order file.
    static void SavaLocalLevelConfig();
    /// The first step of obtaining the order: true when the order file holds entries, which
    /// then become the current order.
    static bool LoadLocalLevelConfig();
    /// Replaces the order with a server answer ({"ver", "list": [{"id","lvid","lvid2"}]}),
    /// keeps "ver" as the order's version and writes the file. Items without numeric fields
    /// are logged and skipped.
    static void ApplyServerLevelConfig(const Json::Value& answer);
    /// At launch with a gender chosen: loads the order file, or, when it is missing, empty
    /// or unreadable, builds the order from the built-in table the way the gender dialog
    /// does and writes it. Returns true when it had to rebuild.
    static bool LoadOrRebuild();

    /// The level number has a screen in this build (its layout "Prefabs/Level/UILevelN").
    static bool HasScreen(double levelNumber);
    /// The position is in the order and its level has a screen.
    static bool Playable(const Order& order, double position);
    /// Playable in the current order.
    static bool Playable(double position);

    /// The playable position that follows `position`: an order with a gap (1, 2, 3, 5), or
    /// whose position 4 names a level without a screen, goes on from 3 to 5. None after
    /// the last playable one.
    static std::optional<double> NextPosition(const Order& order, double position);
    /// NextPosition in the current order.
    static std::optional<double> NextPosition(double position);
    /// The last playable position; none when no level of the order has a screen.
    static std::optional<double> LastPosition(const Order& order);
    /// LastPosition of the current order.
    static std::optional<double> LastPosition();
    /// Logs one line for every position of the order whose level has no screen (it is
    /// skipped like a gap); called where an order is taken in.
    static void ReportLevelsWithoutScreen(const Order& order);
};

}  // namespace tw
