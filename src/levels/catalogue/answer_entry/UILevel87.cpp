// Level 87, "How many 7s are there?": the question under the title asks how many
// 7s the numbers from 1 to 100 hold, beside a chart of those hundred numbers.
// There is a 7 in each of 7, 17 ... 97 and in each of 70 ... 79, and 77 holds
// two: 20 (19 numbers have a 7). Minus and plus set the count from 0 to 100; at
// 100 plus does nothing. Confirming 20 wins at the confirm button; any other
// count is a wrong move there and stays. The screen keeps its open animation;
// its question ("txtQuestion", text 286) and the caption of the confirm button
// ("btnConfirm/txtConfirm", text 322) are language texts of the layout.

#include <cstdint>

#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel87 final : public CountLevel {
public:
    TW_COMPONENT(UILevel87)
    UILevel87()
        : CountLevel("20",
                     {.box = "BgNum/txtNum",
                      .ok = "btnConfirm",
                      .clear = "",
                      .add = "btnAdd",
                      .reduce = "btnReduce"},
                     kLargest, ScreenOptions{}) {}

    static constexpr uint64_t kLargest = 100;

private:
    Vec3 MarkAt() const override { return OkPosition(); }
};

TW_LEVEL(UILevel87)

}  // namespace tw
