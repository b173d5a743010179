// Level 62, "Put everything into the box.": an open cardboard box stands in
// a playroom, four toys lie on the floor and a Confirm button waits below
// them. Each toy dropped on the box (within 160) goes in and the box bounces;
// dropped anywhere else it goes back with a wrong move. Everything means the
// button too: dragged into the box as the fifth thing, the box closes and the
// level is solved. A tap on the button (it did not move) is the player
// confirming too early: the box empties, every toy and the button go back
// where they started, and it is a wrong move. A tap on the room itself (the
// background catcher) is a wrong move as well.

#include <array>

#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel62 final : public Level {
public:
    TW_COMPONENT(UILevel62)

    Part<Element> BafflePanel{this, "Content/BafflePanel"};
    Part<Image> ImgBox{this, "Content/ImgBox"};
    Part<Animator> aniImgBox{this, "Content/ImgBox"};
    Part<Element> ImgBox1{this, "Content/ImgBox/ImgBox1"};
    Part<Element> ImgBox2{this, "Content/ImgBox/ImgBox2"};
    Part<Element> ImgObj1{this, "Content/ImgObj1"};
    Part<Element> ImgObj2{this, "Content/ImgObj2"};
    Part<Element> ImgObj3{this, "Content/ImgObj3"};
    Part<Element> ImgObj4{this, "Content/ImgObj4"};
    Part<Element> BtnOK{this, "Content/BtnOK"};
    Part<Text> txtOK{this, "Content/BtnOK/txtOK"};  // "Confirm", from the layout

    /// The box takes what is dropped within this of it, across and up.
    static constexpr float kBoxReach = 160;
    /// Things in the box that close it: the four toys and the button.
    static constexpr int kEverything = 5;

    /// The toys and the button, each with its world position when the screen was made.
    struct Start {
        ElementRef element;
        Vec3 position;
    };
    std::array<Start, kEverything> dic_InitialObj{};
    int32_t putInNumber = 0;

    void OnCreateUI() override {
        const std::array<Element*, kEverything> all = {ImgObj1.element(), ImgObj2.element(),
                                                       ImgObj3.element(), ImgObj4.element(),
                                                       BtnOK.element()};
        for (size_t i = 0; i < all.size(); ++i) {
            dic_InitialObj[i] = {all[i], all[i]->Position()};
        }
        ImgBox->SetEnabled(false);  // the closed box shows only at the end
        putInNumber = 0;
    }

    void Wire() override {
        for (Element* obj :
             {ImgObj1.element(), ImgObj2.element(), ImgObj3.element(), ImgObj4.element()}) {
            Drag(obj, DragStyle::Exact).KeepStart().OnDrop([this](const DragEvent& drop) {
                OnObjClickUp(drop);
            });
        }
        Drag(BtnOK.element(), DragStyle::Exact).KeepStart().OnDrop([this](const DragEvent& drop) {
            OnBtnOKClickUp(drop);
        });
        Drag(BafflePanel.element(), DragStyle::Still).OnDrop([this](const DragEvent& drop) {
            Miss(drop.pointer);  // a tap on the room: nothing was put anywhere
        });
    }

private:
    void OnObjClickUp(const DragEvent& drop) {
        if (!Within(drop.element, ImgBox.element(), kBoxReach)) {
            return drop.Miss();
        }
        ++putInNumber;
        drop.element->SetActive(false);
        aniImgBox->Play("Put");
        CloseWhenFull();
    }

    /// Moved, the button is a thing like the toys; tapped, it empties the box.
    void OnBtnOKClickUp(const DragEvent& drop) {
        const Vec3 at = drop.element->Position();
        if (at.x != drop.start.x || at.y != drop.start.y) {
            return OnObjClickUp(drop);
        }
        for (const Start& s : dic_InitialObj) {
            if (Element* e = s.element.get()) {
                e->SetPosition(s.position);
                e->SetActive(true);
            }
        }
        putInNumber = 0;
        Miss(drop.pointer);
    }

    void CloseWhenFull() {
        if (putInNumber < kEverything) {
            return;
        }
        ImgBox1->SetActive(false);
        ImgBox2->SetActive(false);
        ImgBox->SetEnabled(true);
        Solve(ImgBox->element()->Position());
    }
};

TW_LEVEL(UILevel62)

}  // namespace tw
