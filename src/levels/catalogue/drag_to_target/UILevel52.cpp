// Level 52, "You should do something for him.": Newton dozes under an apple
// tree. The scissors ride 100 right of the finger, their open blades 60 right
// of their middle; held so that their middle is 40 to 80 left of the stem's
// mark (and within 50 of it in height) they cut it, and the apple falls on
// Newton's head: the idea comes. There is no wrong move: letting go leaves
// the scissors where they are.

#include <cmath>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel52 final : public Level {
public:
    TW_COMPONENT(UILevel52)

    Part<Element> imgApple{this, "imgApple"};
    Part<Image> imgNewton{this, "imgNewton"};
    Part<Element> imgInspiration{this, "imgInspiration"};
    Part<Image> imgScissors{this, "imgScissors"};
    Part<Element> trsTarget{this, "trsTarget"};

    /// The stem is cut: the scissors no longer follow the finger.
    bool finished = false;

    void Wire() override {
        scissors_ =
            &Drag(imgScissors.element(), DragStyle::Exact)
                 .OnPress([this](const DragEvent&) { imgScissors.element()->SetAsLastSibling(); })
                 .Follow([](const DragEvent& e) {
                     return e.pointer + Vec3{100, 0, 0};
                 })
                 .OnMove([this](const DragEvent&) {
                     if (!finished && Cutting()) {
                         Cut();
                     }
                 });
    }

    /// The scissors' middle is 40 to 80 left of the mark and within 50 of its height.
    static bool Cutting(Vec3 scissors, Vec3 target) {
        const float dx = scissors.x - target.x;
        const float dy = scissors.y - target.y;
        return std::fabs(dy) <= 50 && std::fabs(dx + 60) <= 20;
    }

private:
    bool Cutting() const {
        return Cutting(imgScissors.element()->Position(), trsTarget->Position());
    }

    void Cut() {
        SnapLocal(imgScissors.element(), trsTarget.element());
        SetLevelSprite(imgScissors.get(), "scissors2");
        finished = true;
        scissors_->SetEnabled(false);
        StartRoutine("fall", Fall());
    }

    Routine Fall() {
        Tweens::Fade(imgScissors.get(), 0, 1);
        co_await Tweens::LocalMoveY(imgApple.element(), 130, 0.5f);
        imgApple->SetActive(false);
        SetLevelSprite(imgNewton.get(), "newton2");
        imgInspiration->SetLocalScale({0, 0, 0});
        imgInspiration->SetActive(true);
        co_await Tweens::Scale(imgInspiration.element(), 1, 0.5f);
        Solve({0, -300, 0});
    }

    Dragger* scissors_ = nullptr;
};

TW_LEVEL(UILevel52)

}  // namespace tw
