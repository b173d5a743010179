// Level 93, "Catch the thief.": a thief runs off with his loot at one side of
// the street and a policeman stands at the other. Each figure follows a finger
// of its own (Tomove); let go too early, a figure goes back to where it stood
// and the release is a wrong move there. Held both at once with two fingers and
// brought less than 250 apart, the policeman makes his arrest: both figures fade
// (0.3 s), the picture of the arrest fades in (0.3 s) and the level is solved,
// marked in the middle of the screen. From the arrest on a released figure
// stays where it is and counts nothing.
//
// The arrest never comes in the frame in which a second finger lands, only from
// the next frame on; it needs both figures held, however many fingers are down.
// It happens once: frames in which the two are still held together after it
// change nothing. The marks the figures set start clear with every opening.
//
// The screen has no group element: it keeps taking input after the win, though
// no figure reacts then.

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/Tomove.h"

namespace tw {

class UILevel93 final : public Level {
public:
    TW_COMPONENT(UILevel93)
    UILevel93() : Level(ScreenOptions{.groupElement = false}) {}

    Part<Image> thief{this, "Thief"};
    Part<Image> police{this, "Police"};
    Part<Image> end{this, "end"};

    /// The figures arrest when their local positions are closer than this.
    static constexpr float kArrest = 250;
    /// Seconds of each fade.
    static constexpr float kFade = 0.3f;

    void OnCreateUI() override { end->SetAlpha(0); }

    void Tick(float) override {
        const Input& input = Engine::Current()->input();
        if (Level93Flags::isCanPassLevel || input.touchCount() < 2 ||
            input.GetTouch(1).phase == TouchPhase::Began) {
            return;
        }
        const Vec3 apart = thief.element()->LocalPosition() - police.element()->LocalPosition();
        if (apart.Length() < kArrest && Level93Flags::thiefBool && Level93Flags::policeBool) {
            Arrest();
        }
    }

private:
    void Arrest() {
        Level93Flags::isCanPassLevel = true;  // from now on a released figure stays put
        Tweens::Fade(thief.get(), 0, kFade);
        Tweens::Fade(police.get(), 0, kFade).OnComplete([this] {
            Tweens::Fade(end.get(), 1, kFade);
            LevelPass();
        });
    }

    void LevelPass() { Solve({0, 0, 0}); }
};

TW_LEVEL(UILevel93)

}  // namespace tw
