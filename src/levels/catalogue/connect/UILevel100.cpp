// Level 100, "What will be the result?": three sweet little stories, each a
// row that ends in an empty slot: a candy and a tooth, a bee and a flower, an
// ice cream and the sun. Below lie three results: a jar of honey, a tooth with
// a hole and a melted ice cream. Candy rots the tooth, the bee makes honey of
// the flower, the sun melts the ice cream. The rules of the slots are the
// family's (SlotLevel.h); the hint shows the three results in their slots.
//
// The results, in list order: 0 honey (slot 1), 1 rotten tooth (slot 0),
// 2 melted ice cream (slot 2); the slots are the rows from the top.

#include "data/EventName.h"
#include "levels/catalogue/connect/SlotLevel.h"

namespace tw {

class UILevel100 final : public SlotLevel {
public:
    TW_COMPONENT(UILevel100)

    UILevel100() : SlotLevel(EventName::Lv100Tips) {}
};

TW_LEVEL(UILevel100)

}  // namespace tw
