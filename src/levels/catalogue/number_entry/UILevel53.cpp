// Level 53, "How many holes are there in the trousers?": jeans hang on a line
// with five holes; through four of them the sky shows, so each of those is a hole
// in the other side too: 9 in all. The player sets the number with minus and
// plus and confirms it: "9" wins at the box and rings the holes of the other side
// (holeList, hidden until then); any other number is a wrong move there and stays
// in the box. Clear sets it back to 0.

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "levels/catalogue/number_entry/NumberEntry.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel53 final : public Level {
public:
    TW_COMPONENT(UILevel53)
    UILevel53() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Text> boxNum{this, "Content/boxText"};
    Part<Text> submitText{this, "Content/OK/txtTIps"};
    Part<Text> clearText{this, "Content/Clear/txtTIps"};
    Part<Element> holeList{this, "Content/Pants/holeList"};
    Part<Button> btnReduce{this, "Content/btnReduce"};
    Part<Button> btnAdd{this, "Content/btnAdd"};
    Part<Button> btnOK{this, "Content/OK"};
    Part<Button> btnClear{this, "Content/Clear"};
    NumberBox num{boxNum, NumberBox::Kind::Count};
    static constexpr std::string_view kAnswer = "9";

    void OnCreateUI() override {
        holeList->SetActive(false);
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
        ShowTheOtherSide();
        Solve(at);
        Pause();
    }

private:
    void SetCaptions() {
        SetCaption(submitText.get(), 322);
        SetCaption(clearText.get(), 323);
    }

    /// The rings of the back's holes pop up one after the other.
    void ShowTheOtherSide() {
        Element* list = holeList.element();
        list->SetActive(true);
        for (size_t i = 0; i < list->ChildCount(); ++i) {
            Element* ring = list->Child(i);
            ring->SetLocalScale({0, 0, 1});
            Tweens::Scale(ring, 1, 0.3f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.15f * static_cast<float>(i));
        }
    }
};

TW_LEVEL(UILevel53)

}  // namespace tw
