// Level 99, "Connect.": a farm board in three columns: three animals on the
// left (a cow, a hen, a sheep), what they give in the middle (an egg, yarn,
// milk) and what is made of it on the right (cheese, a fried egg, a scarf).
// Each animal is joined to what it gives and that to what is made of it: cow,
// milk, cheese; hen, egg, fried egg; sheep, yarn, scarf. Six lines, three on
// each side of the middle column; the six right lines win, any other six are a
// wrong move and empty the board.
//
// The pictures, in list order: 0 cow, 1 hen, 2 sheep; 3 egg, 4 yarn, 5 milk;
// 6 cheese, 7 fried egg, 8 scarf. Set 1 (the family's set 0) joins the left and
// middle columns, set 2 (its set 1) the middle and right ones: a middle picture
// keeps one link on each side. A line from the left column never reaches the
// right one: it snaps to the first middle picture it passes that it can link.

#include "data/EventName.h"
#include "levels/catalogue/connect/ConnectLevel.h"

namespace tw {

class UILevel99 final : public ConnectLevel {
public:
    TW_COMPONENT(UILevel99)

    UILevel99()
        : ConnectLevel(3, {{0, 5}, {1, 3}, {2, 4}, {5, 6}, {3, 7}, {4, 8}},
                       {{0, 5}, {1, 3}, {2, 4}, {3, 7}, {4, 8}, {5, 6}}, EventName::Lv99Tips) {}
};

TW_LEVEL(UILevel99)

}  // namespace tw
