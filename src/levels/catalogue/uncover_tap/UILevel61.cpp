// Level 61, "Find the wound.": a man at the doctor's holds a plaster to his
// forehead. The X-ray lens rides 100 above the finger; through it his skeleton
// shows, skull whole, and a crack across his left shin bone. Let go within 50
// of the crack, the lens snaps onto it and the level is won (the marker at the
// finger); let go anywhere else it stays where it is and nothing is reported.

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Lens.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel61 final : public Level {
public:
    TW_COMPONENT(UILevel61)

    Part<Image> imgPerspective{this, "imgPerspective"};
    Part<Image> imgMagnifier{this, "imgPerspective/imgMagnifier"};
    /// The man as the lens shows him, with the man as he is seen without it.
    Part<Element> imgSkeleton{this, "imgSkeleton"};
    Part<Element> imgMan{this, "imgSkeleton/imgMan"};
    /// Where the wound is.
    Part<Element> trsTarget{this, "trsTarget"};

    void Wire() override {
        DragLens(*this, imgPerspective.get(), imgMagnifier.get(), trsTarget.element(), 50);
    }
};

TW_LEVEL(UILevel61)

}  // namespace tw
