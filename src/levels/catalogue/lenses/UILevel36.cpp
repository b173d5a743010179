// Level 36, "Who has a boyfriend?": three girls pose for a photo. The middle
// girl holds her forearm across her chest, her hand on her shoulder, and under
// it a young man's hand rests on that shoulder: he stands hidden behind her.
// The lens sees through clothes and arms, so it shows the hand; the arm turns
// up to 15 degrees clockwise about the elbow when dragged. Turned more than 10
// degrees it uncovers the hand, which becomes a button: a tap on it, or the
// lens released on it while it shows, wins. The lens released on the heart
// letter in the right girl's bag (a decoy) snaps there with a wrong marker.

#include "levels/catalogue/lenses/UILevel36.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "levels/toolkit/Level.h"

namespace tw {

HandButton HandButtonFor(float zDegrees) {
    if (!std::isfinite(zDegrees)) {
        return HandButton::Keep;
    }
    // Clockwise turn in [0, 360): 344.99997 reads as 15.00003, 0 and 360 as 0.
    double z = std::fmod(static_cast<double>(zDegrees), 360.0);
    if (z < 0) {
        z += 360.0;
    }
    const double clockwise = z == 0 ? 0 : 360.0 - z;
    if (clockwise <= kArmTolerance || clockwise >= 360.0 - kArmTolerance) {
        return HandButton::Keep;
    }
    if (clockwise <= 10.0 + kArmTolerance) {
        return HandButton::Hide;
    }
    if (clockwise <= 15.0 + kArmTolerance) {
        return HandButton::Show;
    }
    return HandButton::Keep;
}

class UILevel36 final : public Level {
public:
    TW_COMPONENT(UILevel36)

    Part<Element> Perspective{this, "Content/Perspective"};
    Part<Element> trsHand{this, "Content/womenUnderwear/trsHand"};
    Part<Element> imgHand{this, "Content/womenUnderwear/trsHand/imgHand"};
    Part<Button> btnHand{this, "Content/womenUnderwear/btnHand"};
    Part<Element> trsTarget{this, "Content/trsTarget"};

    bool isCanPass = false;

    void Wire() override {
        Listen(btnHand->onClick, [this] {
            Solve(btnHand.element()->Position() - Vec3{0, 100, 0});
        });
        SetCanPass(false);
        Drag(Perspective.element(), DragStyle::Raised).KeepStart().OnDrop([this](const DragEvent&) {
            LensReleased();
        });
        // The arm only turns: it stays on its pivot while the finger steers it.
        Drag(imgHand.element(), DragStyle::Exact)
            .Follow([](const DragEvent& e) { return e.element->Position(); })
            .OnMove([this](const DragEvent& e) { TurnArm(e.pointer); });
    }

private:
    void SetCanPass(bool can) {
        isCanPass = can;
        btnHand.element()->SetActive(can);
    }

    /// The arm points at the finger, 40 degrees left of straight up at rest.
    void TurnArm(Vec3 pointer) {
        const Vec3 d = pointer - trsHand->Position();
        const float a = static_cast<float>(std::atan2(d.x, d.y) * 180.0 / std::numbers::pi);
        const float angle = std::clamp(-a - 40.0f, -15.0f, 0.0f);
        trsHand->SetRotation(angle);
        switch (HandButtonFor(trsHand->Rotation())) {
            case HandButton::Show:
                SetCanPass(true);
                break;
            case HandButton::Hide:
                SetCanPass(false);
                break;
            case HandButton::Keep:
                break;
        }
    }

    void LensReleased() {
        Element* lens = Perspective.element();
        if (Within(lens, trsTarget.element(), 50)) {
            SnapLocal(lens, trsTarget.element());
            Miss(trsTarget->Position() - Vec3{0, 100, 0});
        }
        Element* hand = btnHand.element();
        if (isCanPass && Within(lens, hand, 50)) {
            lens->SetPosition(hand->Position());
            Solve(hand->Position() - Vec3{0, 100, 0});
        }
    }
};

TW_LEVEL(UILevel36)

}  // namespace tw
