// Level 67, "Get the correct answer.": a chalkboard reads 1 = 10, 2 = 20, 3 = 30,
// 4 = 40 and 10 = ?. The rows suggest 100, but the first row already says that 1
// is 10, so 10 is 1. The player sets the number with minus and plus and confirms
// it: "1" wins at the box, any other number is a wrong move there and stays in
// the box. Clear sets it back to 0.

#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel67 final : public CountLevel {
public:
    TW_COMPONENT(UILevel67)
    UILevel67() : CountLevel("1") {}
};

TW_LEVEL(UILevel67)

}  // namespace tw
