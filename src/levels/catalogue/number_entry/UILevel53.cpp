// Level 53, "How many holes are there in the trousers?": jeans hang on a line
// with five holes; through four of them the sky shows, so each of those is a hole
// in the other side too: 9 in all. The player sets the number with minus and
// plus and confirms it: "9" wins at the box and rings the holes of the other side
// (holeList, hidden until then); any other number is a wrong move there and stays
// in the box. Clear sets it back to 0.

#include "levels/toolkit/AnswerLevel.h"

#include "engine/Element.h"
#include "engine/Tween.h"

namespace tw {

class UILevel53 final : public CountLevel {
public:
    TW_COMPONENT(UILevel53)
    UILevel53() : CountLevel("9", {.box = "Content/boxText"}) {}

    Part<Element> holeList{this, "Content/Pants/holeList"};

    void OnCreateUI() override { holeList->SetActive(false); }

private:
    /// The rings of the back's holes pop up one after the other.
    void OnRightAnswer() override {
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
