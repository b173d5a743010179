// Level 88, "How much is it?": three rows of fruit sums on a board. Three
// pineapples make 30, a pineapple and two pairs of apples 18, a pair of apples
// and two bunches of three oranges 10: a pineapple is 10, an apple 2, an orange 1.
// The last row holds one orange, one apple and one pineapple: 13, not the 17 that
// the pairs and bunches above suggest. The player sets the number with minus and
// plus and confirms it: "13" wins at the box, any other number is a wrong move
// there and stays in the box. Clear sets it back to 0.

#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel88 final : public CountLevel {
public:
    TW_COMPONENT(UILevel88)
    UILevel88() : CountLevel("13") {}
};

TW_LEVEL(UILevel88)

}  // namespace tw
