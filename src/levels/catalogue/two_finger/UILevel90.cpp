// Level 90, "How to make a kangaroo jump higher than a tree?": a kangaroo
// stands before a tall tree, and a Jump button waits below. Jumping over the
// tree as it is fails: the kangaroo hits the trunk and falls back, a wrong move
// marked where it hit. The answer is the hint's: two fingers pressed on the tree
// and squeezed together shrink it (spreading them lets it grow back, never past
// its full size), down to no less than 0.45 of its height; once it is no taller
// than 0.6 of it, a jump clears it, the kangaroo lands on the far side and the
// level is solved, marked where it landed.
//
// The squeeze is counted in layout units (500 for the whole tree), so it is the
// same gesture on any screen; the pinch is the toolkit's (levels/toolkit/Pinch.h):
// the first two fingers, taken afresh whenever the pair changes, counted only
// when both came down on the tree. No single frame can do the whole squeeze: a
// jump of the fingers' distance by that much is a glitch, not a pinch. While the
// kangaroo is in the air the tree stays as it is and the button does nothing.
//
// The jump that clears the tree is the winning move (StopDrags): from then on
// the HUD sells nothing while the kangaroo flies.

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/Pinch.h"

namespace tw {

class UILevel90 final : public Level {
public:
    TW_COMPONENT(UILevel90)

    Part<Image> imgTree{this, "imgTree"};
    Part<Animator> aniKangaroo{this, "aniKangaroo"};
    /// The kangaroo's picture, which rises and falls while its element crosses the ground.
    Part<Element> imgBody{this, "aniKangaroo/imgBody"};
    Part<Button> btnJump{this, "btnJump"};

    /// The tree's height never goes below this share of its full height.
    static constexpr float kSmallest = 0.45f;
    /// The kangaroo clears a tree no taller than this share.
    static constexpr float kCleared = 0.6f;
    /// Layout units the fingers come closer to shrink the tree by its whole height.
    static constexpr float kSqueeze = 500;
    /// The squeeze from full size to the smallest, in layout units: no frame does it all.
    static constexpr float kWholeSqueeze = (1 - kSmallest) * kSqueeze;

    /// The kangaroo is in the air (or falling back).
    bool isJumping = false;

    void Wire() override {
        Listen(btnJump->onClick, [this] { Jump(); });
        Listen(aniKangaroo->onStateFinished, [this](const std::string& state) { Landed(state); });
    }

    void Tick(float) override {
        const float pixels = Engine::Current()->input().mapping().scale;  // per layout unit
        const auto step = pinch.Read(imgTree.element(), kWholeSqueeze * pixels);
        if (!step || isJumping) {
            return;
        }
        Element* tree = imgTree.element();
        const float height =
            std::clamp(tree->LocalScale().y + step->change / pixels / kSqueeze, kSmallest, 1.0f);
        tree->SetLocalScale({height, height, 1});
    }

private:
    void Jump() {
        if (isJumping) {
            return;
        }
        const bool clears = imgTree.element()->LocalScale().y <= kCleared;
        if (clears) {
            StopDrags();
        }
        // A state the layout lacks is logged by the animator; the button then stays live.
        isJumping = aniKangaroo->Play(clears ? "Jump" : "Bump");
    }

    void Landed(const std::string& state) {
        // Marked on the kangaroo: the middle of its picture, which stands on its feet.
        const Vec3 at = imgBody->Position() + Vec3{0, imgBody->Size().y / 2, 0};
        if (state == "Jump") {
            Solve(at);
        } else if (state == "Bump") {
            Miss(at);  // where it hit the trunk
            Tweens::LocalRotate(imgTree.element(), 4, 0.08f).SetLoops(4, LoopType::Yoyo);
            isJumping = aniKangaroo->Play("Fall");
        } else if (state == "Fall") {
            isJumping = false;
        }
    }

    PinchReader pinch{this};
};

TW_LEVEL(UILevel90)

}  // namespace tw
