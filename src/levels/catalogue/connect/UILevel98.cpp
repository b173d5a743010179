// Level 98, "What will be the result?": a chemistry bench with three
// experiments, each two flasks poured together: red and blue, blue and yellow,
// red and yellow. Each row ends in an empty flask-shaped slot, and a rack below
// holds three full flasks: green, purple and orange. Red and blue make purple,
// blue and yellow green, red and yellow orange: the flasks go to the rows whose
// colours they mix. The rules of the slots are the family's (SlotLevel.h); the
// hint shows the three flasks in their slots.
//
// The rack, in list order: 0 green (slot 1), 1 purple (slot 0), 2 orange
// (slot 2); the slots are the rows from the top.

#include "data/EventName.h"
#include "levels/catalogue/connect/SlotLevel.h"

namespace tw {

class UILevel98 final : public SlotLevel {
public:
    TW_COMPONENT(UILevel98)

    UILevel98() : SlotLevel(EventName::Lv98Tips) {}
};

TW_LEVEL(UILevel98)

}  // namespace tw
