// Level 51, "How many months in a year have 28 days?": a February calendar page
// rings its 28th, but every month has a 28th day: 12. Each digit key appends its
// digit to the box, so "0", "1", "2" make "012", which is not "12". Confirm
// compares the box with "12": equal wins below the middle of the screen, anything
// else is a wrong move there; the box keeps its digits either way and further
// keys append to them. Clear empties the box.

#include "engine/Controls.h"
#include "levels/toolkit/AnswerLevel.h"

namespace tw {

class UILevel51 final : public AnswerLevel {
public:
    TW_COMPONENT(UILevel51)
    UILevel51() : AnswerLevel("12", NumberBox::Kind::Digits) {}

    /// The digit keys: child i appends the digit i.
    PartList<Button> keys{this, "Content/Keys"};

    void numbutton(int index) { num().Append(index); }

private:
    static constexpr Vec3 kMarker{0, -300, 0};

    void Wire() override {
        for (size_t digit = 0; digit < keys.size(); ++digit) {
            WireKey(*this, keys[digit], [this, digit] { numbutton(static_cast<int>(digit)); });
        }
    }
    Vec3 MarkAt() const override { return kMarker; }
};

TW_LEVEL(UILevel51)

}  // namespace tw
