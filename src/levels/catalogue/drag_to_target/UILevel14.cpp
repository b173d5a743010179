// Level 14, "Who's ugly?": three made-up women; a paper towel on the table. The
// towel rides above the finger; as soon as it comes within 50 of a face it
// wipes that face, up and down, while the screen takes no input. Only the
// third woman's make-up comes off, which solves the level; wiping either of the
// others is a wrong move, and the towel goes back to the table.
//
// A wipe ends the press that led to it: the towel stays on the table until the
// next press, so one wipe is one wrong move however the finger goes on moving.
// Letting go of the towel elsewhere leaves it where it was let go.

#include <array>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel14 final : public Level {
public:
    TW_COMPONENT(UILevel14)

    Part<Element> trsFace1{this, "Content/ImgGirl1/trsFace1"};
    Part<Element> trsFace2{this, "Content/ImgGirl2/trsFace2"};
    Part<Element> imgUgly{this, "Content/imgUgly"};
    Part<Image> imgFake{this, "Content/imgUgly/imgFake"};
    Part<Element> imgDie{this, "Content/imgUgly/imgDie"};
    Part<Element> trsFace3{this, "Content/imgUgly/trsFace3"};
    Part<Element> imgPaper{this, "Content/imgPaper"};

    /// The towel follows the finger (false while it wipes).
    bool isCandrag = true;
    /// Where the towel lies on the table, taken each time the screen opens.
    Vec3 paperStart{};

    void OnOpenUI() override { paperStart = imgPaper->Position(); }

    void Wire() override {
        Drag(imgPaper.element(), DragStyle::Raised)
            .OnPress([this](const DragEvent&) { pressWiped_ = false; })
            .Follow([this](const DragEvent& e) {
                return Following() ? FollowPosition(DragStyle::Raised, e.pointer)
                                   : imgPaper->Position();
            })
            .OnMove([this](const DragEvent&) {
                if (Following()) {
                    TryFaces();
                }
            });
    }

private:
    bool Following() const { return isCandrag && !pressWiped_; }

    void TryFaces() {
        const std::array<Element*, 3> faces = {trsFace1.element(), trsFace2.element(),
                                               trsFace3.element()};
        for (size_t i = 0; i < faces.size(); ++i) {
            if (Within(imgPaper.element(), faces[i], 50)) {
                Pause();
                isCandrag = false;
                pressWiped_ = true;
                StartRoutine("wipe", Wipe(i, faces[i]));
                return;
            }
        }
    }

    Routine Wipe(size_t index, Element* face) {
        const bool madeUp = index == 2;
        if (madeUp) {
            Tweens::Fade(imgFake.get(), 0, 1);
        }
        const float y = face->Position().y;
        co_await Tweens::MoveY(imgPaper.element(), y + 100, 0.5f);
        co_await Tweens::MoveY(imgPaper.element(), y - 100, 0.5f);
        if (madeUp) {
            imgDie->SetActive(true);
            Solve(imgUgly->Position() - Vec3{0, 100, 0});
        } else {
            Resume();
            Miss(face->Position() - Vec3{0, 100, 0});
        }
        imgPaper->SetPosition(paperStart);
        isCandrag = true;
    }

    /// The current press has wiped a face; the towel waits for the next press.
    bool pressWiped_ = false;
};

TW_LEVEL(UILevel14)

}  // namespace tw
