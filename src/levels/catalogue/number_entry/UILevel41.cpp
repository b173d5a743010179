// Level 41, "How many triangles are there in the picture?": a big triangle split
// by two lines from its top corner and crossed by one line parallel to its base
// holds 12 triangles (six on the base, six on the cross line). The player sets
// the number with minus and plus and confirms it: "12" wins at the box, any other
// number is a wrong move there and stays in the box. Clear sets it back to 0.

#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel41 final : public CountLevel {
public:
    TW_COMPONENT(UILevel41)
    UILevel41() : CountLevel("12") {}
};

TW_LEVEL(UILevel41)

}  // namespace tw
