// Level 41, "How many triangles are there in the picture?": a big triangle split
// by two lines from its top corner and crossed by one line parallel to its base
// holds 12 triangles (six on the base, six on the cross line). The player sets
// the number with minus and plus and confirms it: "12" wins at the box, any other
// number is a wrong move there and stays in the box. Clear sets it back to 0.

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "levels/catalogue/number_entry/NumberEntry.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel41 final : public Level {
public:
    TW_COMPONENT(UILevel41)
    UILevel41() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Text> boxNum{this, "Content/Box/Text"};
    Part<Text> submitText{this, "Content/OK/txtTIps"};
    Part<Text> clearText{this, "Content/Clear/txtTIps"};
    Part<Button> btnReduce{this, "Content/btnReduce"};
    Part<Button> btnAdd{this, "Content/btnAdd"};
    Part<Button> btnOK{this, "Content/OK"};
    Part<Button> btnClear{this, "Content/Clear"};
    NumberBox num{boxNum, NumberBox::Kind::Count};
    static constexpr std::string_view kAnswer = "12";

    void OnCreateUI() override {
        num.Start();
        SetCaptions();
    }

    void Wire() override {
        Listen(OnBus(EventName::OnLanguageChange), [this] { SetCaptions(); });
        Key(*this, btnAdd.get(), [this] { add(); });
        Key(*this, btnReduce.get(), [this] { reduce(); });
        Key(*this, btnOK.get(), [this] { submit(); });
        Key(*this, btnClear.get(), [this] { clear(); });
    }

    void add() { num.Add(); }
    void reduce() { num.Reduce(); }
    void clear() { num.Set("0"); }
    void submit() {
        const Vec3 at = boxNum.element()->Position();
        if (num.value() != kAnswer) {
            return Miss(at);
        }
        Solve(at);
        Pause();
    }

private:
    void SetCaptions() {
        SetCaption(submitText.get(), 322);
        SetCaption(clearText.get(), 323);
    }
};

TW_LEVEL(UILevel41)

}  // namespace tw
