// Level 97, "Connect.": a doctor's board, three tools on the left (a syringe,
// glasses, a toothbrush) and three parts of a body on the right (an eye, a
// tooth, an arm). Each tool goes with the part it is for: the syringe with the
// arm, the glasses with the eye, the toothbrush with the tooth. Drawing those
// three lines wins; any other three lines are a wrong move and empty the board.
//
// The pictures, in list order: 0 syringe, 1 glasses, 2 toothbrush (left
// column); 3 eye, 4 tooth, 5 arm (right column). The rules of the board are the
// family's (ConnectLevel.h); the hint draws the three lines over it.

#include "data/EventName.h"
#include "levels/catalogue/connect/ConnectLevel.h"

namespace tw {

class UILevel97 final : public ConnectLevel {
public:
    TW_COMPONENT(UILevel97)

    UILevel97()
        : ConnectLevel(2, {{0, 5}, {1, 3}, {2, 4}}, {{0, 5}, {1, 3}, {2, 4}}, EventName::Lv97Tips) {
    }
};

TW_LEVEL(UILevel97)

}  // namespace tw
