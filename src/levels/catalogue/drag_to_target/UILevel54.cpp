// Level 54, "Wake up the owl.": an owl sleeps through the sunny day. Poking it
// is a wrong move; the sun pulled down behind the hills (its centre at or
// below targetPoint's height when let go) makes it night, and the owl wakes.
// The sun only goes down: while the finger is above the sun's start the sun
// stays where it is. Let go too high, it goes back up to its start.

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel54 final : public Level {
public:
    TW_COMPONENT(UILevel54)

    Part<Element> BG{this, "Content/BG"};
    Part<Element> BafflePanel{this, "Content/BafflePanel"};
    Part<Image> ImgOwl{this, "Content/ImgOwl"};
    Part<Element> ImgSpeed{this, "Content/ImgOwl/ImgSpeed"};
    Part<Element> ImgSun{this, "Content/ImgSun"};
    Part<Element> ImgMoon{this, "Content/ImgMoon"};
    Part<Element> ImgTreeShadow{this, "Content/ImgTreeShadow"};
    Part<Element> targetPoint{this, "Content/targetPoint"};

    void Wire() override {
        ImgMoon->SetActive(false);
        ImgTreeShadow->SetActive(false);
        BG->SetActive(false);
        Drag(ImgSun.element(), DragStyle::Exact)
            .KeepStart()
            .Follow([this](const DragEvent& e) {
                if (e.start.y - e.pointer.y > 0) {
                    return Vec3{e.start.x, e.pointer.y, 0};
                }
                return ImgSun->Position();
            })
            .OnDrop([this](const DragEvent& drop) {
                if (ImgSun->Position().y > targetPoint->Position().y) {
                    return drop.Miss();
                }
                Night();
            });
        // A poke at the owl: a wrong move where the finger lifts.
        Drag(BafflePanel.element(), DragStyle::Still).OnDrop([this](const DragEvent& poke) {
            Miss(poke.pointer);
        });
    }

private:
    void Night() {
        ImgSun->SetActive(false);
        ImgMoon->SetActive(true);
        SetLevelSprite(ImgOwl.get(), "owl2");
        ImgTreeShadow->SetActive(true);
        BG->SetActive(true);
        ImgSpeed->SetActive(false);
        Solve({0, 0, 0});
    }
};

TW_LEVEL(UILevel54)

}  // namespace tw
