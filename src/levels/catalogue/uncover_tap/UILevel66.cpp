// Level 66, "How to get rid of vampires?": a vampire stands in a street at
// night under the full moon, and garlic, a cross and a wooden stake lie on the
// ground before him. The moon can only be pulled straight down, never above
// where it starts: let go at or below the point on the horizon it sets behind,
// it is day — the moon goes, the sun shows, the night sky and the houses' night
// shade go and the vampire cowers (the marker at the moon). Let go higher, it
// goes back to its place with a wrong marker at the finger. Each of the three
// things can be dragged, and letting one go is a wrong move (it goes back), as
// is letting go of the background.

#include <array>

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel66 final : public Level {
public:
    TW_COMPONENT(UILevel66)

    Part<Element> BG{this, "Content/BG"};  ///< the night sky
    Part<Element> ImgBuildMask{this, "Content/ImgBuild/ImgBuildMask"};
    Part<Image> ImgPeople{this, "Content/ImgPeople"};  ///< the vampire
    Part<Element> BafflePanel{this, "Content/BafflePanel"};
    Part<Element> ImgObj1{this, "Content/ImgObj1"};
    Part<Element> ImgObj2{this, "Content/ImgObj2"};
    Part<Element> ImgObj3{this, "Content/ImgObj3"};
    Part<Element> ImgSun{this, "Content/ImgSun"};
    Part<Element> ImgMoon{this, "Content/ImgMoon"};
    Part<Element> targetPoint{this, "Content/targetPoint"};

    /// The moon's world position before the first frame: it never rises above it.
    Vec3 initialPos{};

    void Wire() override {
        ImgSun->SetActive(false);
        initialPos = ImgMoon->Position();
        Drag(ImgMoon.element(), DragStyle::Exact)
            .KeepStart()
            .Follow([this](const DragEvent& e) { return OnPointerDrag(e.pointer); })
            .OnDrop([this](const DragEvent& drop) { OnPointerUpClick(drop); });
        for (Element* decoy : {ImgObj1.element(), ImgObj2.element(), ImgObj3.element()}) {
            Drag(decoy, DragStyle::Exact).OnDrop([](const DragEvent& drop) { drop.Miss(); });
        }
        Drag(BafflePanel.element(), DragStyle::Still).OnDrop([this](const DragEvent& drop) {
            Miss(drop.pointer);
        });
    }

private:
    /// Straight down only, and only while the finger is below the moon's start.
    Vec3 OnPointerDrag(Vec3 pointer) const {
        if (initialPos.y - pointer.y > 0) {
            return {initialPos.x, pointer.y, 0};
        }
        return ImgMoon->Position();
    }

    void OnPointerUpClick(const DragEvent& drop) {
        if (targetPoint->Position().y - ImgMoon->Position().y < 0) {
            return drop.Miss();  // back to initialPos, the marker at the finger
        }
        ImgMoon->SetActive(false);
        ImgSun->SetActive(true);
        BG->SetActive(false);
        ImgBuildMask->SetActive(false);
        SetLevelSprite(ImgPeople.get(), "vampire2");
        Solve(ImgMoon->Position());
    }
};

TW_LEVEL(UILevel66)

}  // namespace tw
