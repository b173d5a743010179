// Level 69, "Count the sheep.": five sheep graze in a meadow, and the word
// "sheep" in the question is a sheep too: 6. The player sets the number with
// minus and plus and confirms it: "6" wins at the box, any other number is a
// wrong move there and stays in the box. Clear sets it back to 0.

#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel69 final : public CountLevel {
public:
    TW_COMPONENT(UILevel69)
    UILevel69() : CountLevel("6") {}
};

TW_LEVEL(UILevel69)

}  // namespace tw
