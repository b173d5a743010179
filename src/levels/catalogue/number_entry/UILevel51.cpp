// Level 51, "How many months in a year have 28 days?": a February calendar page
// rings its 28th, but every month has a 28th day: 12. Each digit key appends its
// digit to the box, so "0", "1", "2" make "012", which is not "12". Confirm
// compares the box with "12": equal wins below the middle of the screen, anything
// else is a wrong move there; the box keeps its digits either way and further
// keys append to them. Clear empties the box.

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "levels/catalogue/number_entry/NumberEntry.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel51 final : public Level {
public:
    TW_COMPONENT(UILevel51)
    UILevel51() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Text> boxNum{this, "Content/Box/Text"};
    Part<Text> submitText{this, "Content/OK/txtTIps"};
    Part<Text> clearText{this, "Content/Clear/txtTIps"};
    /// The digit keys: child i appends the digit i.
    PartList<Button> keys{this, "Content/Keys"};
    Part<Button> btnOK{this, "Content/OK"};
    Part<Button> btnClear{this, "Content/Clear"};
    NumberBox num{boxNum, NumberBox::Kind::Digits};
    static constexpr std::string_view kAnswer = "12";
    static constexpr Vec3 kMarker{0, -300, 0};

    void OnCreateUI() override {
        num.Start();
        SetCaptions();
    }

    void Wire() override {
        Listen(OnBus(EventName::OnLanguageChange), [this] { SetCaptions(); });
        for (size_t digit = 0; digit < keys.size(); ++digit) {
            Key(*this, keys[digit], [this, digit] { numbutton(static_cast<int>(digit)); });
        }
        Key(*this, btnOK.get(), [this] { submit(); });
        Key(*this, btnClear.get(), [this] { clear(); });
    }

    void numbutton(int index) { num.Append(index); }
    void clear() { num.Set(""); }
    void submit() {
        if (num.value() != kAnswer) {
            return Miss(kMarker);
        }
        Solve(kMarker);
        Pause();
    }

private:
    void SetCaptions() {
        SetCaption(submitText.get(), 322);
        SetCaption(clearText.get(), 323);
    }
};

TW_LEVEL(UILevel51)

}  // namespace tw
