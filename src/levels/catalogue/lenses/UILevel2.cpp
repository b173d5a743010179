// Level 2, "Who is the murder?": three suspects stand in a row and a speech
// bubble says to move the lens. Through the lens people show what they carry
// under their clothes; the knife sits in the woman's handbag. Releasing the
// lens over the bag wins; a release anywhere else leaves the lens where it is.
// The bubble goes at the first drag and does not come back.

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel2 final : public Level {
public:
    TW_COMPONENT(UILevel2)

    Part<Image> imgPerspective{this, "Content/imgPerspective"};
    Part<Image> imgMagnifier{this, "Content/imgPerspective/imgMagnifier"};
    Part<Element> imgTipBg{this, "Content/imgTipBg"};
    Part<Element> trsTarget{this, "Content/trsTarget"};

    void Wire() override {
        Drag(imgPerspective.element(), DragStyle::Raised)
            .OnMove([this](const DragEvent&) { imgTipBg->SetActive(false); })
            .OnDrop([this](const DragEvent& drop) {
                if (!Within(imgPerspective.element(), trsTarget.element(), 50)) {
                    return;  // the lens found nothing and stays where it is
                }
                SnapLocal(imgPerspective.element(), trsTarget.element());
                Solve(drop.pointer);
                imgPerspective->raycastTarget = false;
                imgMagnifier->raycastTarget = false;
            });
    }
};

TW_LEVEL(UILevel2)

}  // namespace tw
