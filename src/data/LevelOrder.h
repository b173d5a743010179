#pragma once
// The rules that build the level order (play position → level number) from
// the built-in table or from the server's answer, with the shielding of some
// levels for players whose install came from no campaign. The pure forms take
// the order and the flags they need; the others work on the record holder's
// current record and order, so the controller's operations are thin calls.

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

    /// The position that follows `position` in the order: the next one present, so an
    /// order with a gap (1, 2, 3, 5) goes on from 3 to 5. None after the last.
    static std::optional<double> NextPosition(const Order& order, double position);
    /// NextPosition in the current order.
    static std::optional<double> NextPosition(double position);
};

}  // namespace tw
