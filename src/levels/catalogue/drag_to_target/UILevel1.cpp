// Level 1, "Welcome": drag the letter C up into the empty groove of the sign.
// Until the player first touches the letter, a hand slides from its rest place
// up towards the sign once a second.

#include "engine/Element.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel1 final : public Level {
public:
    TW_COMPONENT(UILevel1)

    Part<Element> trsTarget{this, "Content/trsTarget"};
    Part<Element> imgC{this, "Content/imgC"};
    Part<Element> trsHand{this, "Content/trsHand"};
    Vec3 handPos{};
    bool isMove = false;

    void OnCreateUI() override { handPos = trsHand->LocalPosition(); }

    void OnOpenUI() override { StartRoutine("hand", PointTheWay()); }

    void Wire() override {
        Drag(imgC.element(), DragStyle::Raised)
            .OnPress([this](const DragEvent&) { StopTheHand(); })
            .OnDrop([this](const DragEvent& drop) {
                if (!Within(imgC.element(), trsTarget.element(), 50)) {
                    return drop.Miss();
                }
                SnapLocal(imgC.element(), trsTarget.element());
                Solve(drop.pointer);
            });
    }

private:
    Routine PointTheWay() {
        while (!isMove) {
            co_await Tweens::LocalMoveY(trsHand.element(), 0, 1);
            trsHand->SetLocalPosition(handPos);
        }
    }

    /// The first touch of the letter ends the hint for good.
    void StopTheHand() {
        isMove = true;
        StopRoutine("hand");
        Tweens::Kill(trsHand.element());
        trsHand->SetActive(false);
        trsHand->SetLocalPosition(handPos);
    }
};

TW_LEVEL(UILevel1)

}  // namespace tw
