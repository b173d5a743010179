// Level 44, "How many silver coins are there in the bag?": an open sack stands
// on a table with gold and silver coins lying around it, and the sack itself is
// empty. The box starts at 0, and confirming that wins at the box; any other
// number is a wrong move there and stays in the box. Minus stops at 0, plus has no
// upper limit, Clear sets 0.

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "levels/catalogue/number_entry/NumberEntry.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel44 final : public Level {
public:
    TW_COMPONENT(UILevel44)
    UILevel44() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Text> boxNum{this, "Content/Box/Text"};
    Part<Text> submitText{this, "Content/OK/txtTIps"};
    Part<Text> clearText{this, "Content/Clear/txtTIps"};
    Part<Button> btnReduce{this, "Content/btnReduce"};
    Part<Button> btnAdd{this, "Content/btnAdd"};
    Part<Button> btnOK{this, "Content/OK"};
    Part<Button> btnClear{this, "Content/Clear"};
    NumberBox num{boxNum, NumberBox::Kind::Count};
    static constexpr std::string_view kAnswer = "0";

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

TW_LEVEL(UILevel44)

}  // namespace tw
