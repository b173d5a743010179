// Level 44, "How many silver coins are there in the bag?": an open sack stands
// on a table with gold and silver coins lying around it, and the sack itself is
// empty. The box starts at 0, and confirming that wins at the box; any other
// number is a wrong move there and stays in the box. Minus stops at 0, plus has no
// upper limit, Clear sets 0.

#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel44 final : public CountLevel {
public:
    TW_COMPONENT(UILevel44)
    UILevel44() : CountLevel("0") {}
};

TW_LEVEL(UILevel44)

}  // namespace tw
