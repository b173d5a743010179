#pragma once
// The two built-in level tables: per level number its text ids and hint type
// (AllLevelConfig), and per play position the default level for each gender
// (LevelConfig).

#include <map>

namespace tw {

/// One row of the level table; all fields are doubles as the rest of the game counts them.
struct Class_AllLevelConfig {
    double level = 0;
    /// 1: the hint is a text; 2: pictures, or the level shows its own hint.
    double tipType = 0;
    double TitleId = 0;
    /// Text id of the hint (tipType 1) or the key of the picture hints (tipType 2).
    double tipID = 0;
    double PassId = 0;
};

class AllLevelConfig {
public:
    /// The 106 rows keyed by level number.
    static const std::map<double, Class_AllLevelConfig>& list();
    /// The row of a level number, or null when the table has none.
    static const Class_AllLevelConfig* Find(double level);
};

/// One row of the default order.
struct Class_LevelConfig {
    double id = 0;
    double LevelMale = 0;
    double LevelFemale = 0;
};

class LevelConfig {
public:
    /// The 70 rows keyed by play position.
    static const std::map<double, Class_LevelConfig>& list();
};

}  // namespace tw
