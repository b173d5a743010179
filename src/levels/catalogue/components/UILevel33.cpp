// Level 33, "Find the biggest fish.": five fish of different sizes swim in a
// pond, two of them so alike that no eye can tell which is bigger. The answer
// is to make one: a fish that touches a smaller one eats it and grows by a
// quarter in each direction, one unit a frame; when one fish is left the
// level is solved, at that fish. A fish let go on open water swims back with
// the wrong marker; one let go touching another fish, or one that has eaten
// on the way, stays where it is.
//
// Each fish carries the rules (Level33) and an area of its own rectangle, so
// a fish that grows reaches further. The fish are the only children of one
// parent, which is how they are counted. Two fish of equal area never eat each
// other, so the shipped pond has no two fish, at any size they can reach, of
// equal area.
//
// Safety: the eater destroys the eaten fish at once, and that fish may be the
// one under the finger or still be due contacts of its own in the same frame
// step. The engine ends a destroyed fish's contacts at once and calls it no
// more; every handler here also checks that the other fish is still there and
// holds fish only by weak handles. The screen has no group element, so the fish
// still follow the finger after success (FollowsAfterWin); nothing is judged
// then.

#include <algorithm>
#include <vector>

#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/TriggerArea.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level33 final : public LevelComponent, public ITriggerHandler {
public:
    TW_COMPONENT(Level33)

    /// This fish's area overlaps another one.
    bool tiggerStatus = false;

    static constexpr float kGrowth = 1.25f;
    static constexpr float kEatenFade = 0.1f;
    /// One growth step per frame.
    static constexpr float kGrowthStep = 0.001f;

    void OnCreate() override {
        // The screen keeps taking input after its success: the fish still swim.
        drag = Dragger(this, element(), DragStyle::Exact)
                   .FromDragStart()
                   .FollowsAfterWin()
                   .OnPress([this](const DragEvent&) { ateThisDrag = false; })
                   .OnDrop([this](const DragEvent& drop) {
                       if (tiggerStatus || ateThisDrag) {
                           return;  // it stays where it was let go
                       }
                       if (Level* level = drop.drag->level()) {
                           level->Miss(element()->Position());
                       }
                       drop.drag->ReturnHome();
                   });
    }

    void OnTriggerEnter2D(TriggerArea& other) override {
        Element* prey = other.element();
        if (element()->IsDestroyed() || !prey || prey->IsDestroyed()) {
            return;
        }
        Remember(other);
        if (!prey->GetComponent<Level33>() || Area(element()) <= Area(prey)) {
            return;  // the bigger fish's own rules do the eating
        }
        Eat(prey);
    }

    void OnTriggerExit2D(TriggerArea& other) override {
        std::erase_if(touching, [&other](const auto& t) { return !t || t.get() == &other; });
        tiggerStatus = !touching.empty();
    }

private:
    Dragger drag;
    std::vector<ComponentRef<TriggerArea>> touching;
    bool ateThisDrag = false;

    static float Area(const Element* fish) { return fish->Size().x * fish->Size().y; }

    void Remember(TriggerArea& other) {
        std::erase_if(touching, [](const auto& t) { return !t; });
        if (std::none_of(touching.begin(), touching.end(),
                         [&other](const auto& t) { return t.get() == &other; })) {
            touching.push_back(&other);
        }
        tiggerStatus = true;
    }

    void Eat(Element* prey) {
        const Vec2 before = element()->Size();
        if (Image* picture = prey->GetComponent<Image>()) {
            Tweens::Fade(picture, 0, kEatenFade);
        }
        Element::Destroy(prey);  // its contacts end now: it hears nothing more
        if (drag.held()) {
            ateThisDrag = true;
        }
        Element* pond = element()->Parent();
        if (pond && pond->ChildCount() == 1) {
            if (Level* level = TheLevel()) {
                level->Solve(element()->Position());
            }
        }
        StartRoutine("grow", Grow({before.x * kGrowth, before.y * kGrowth}));
    }

    /// One unit wider and taller a frame until the target size is reached.
    Routine Grow(Vec2 target) {
        while (true) {
            Vec2 size = element()->Size();
            const bool wider = size.x < target.x;
            const bool taller = size.y < target.y;
            if (!wider && !taller) {
                co_return;
            }
            size.x += wider ? 1 : 0;
            size.y += taller ? 1 : 0;
            element()->SetSize(size);
            co_await WaitSeconds{kGrowthStep};
        }
    }
};

class UILevel33 final : public Level {
public:
    TW_COMPONENT(UILevel33)
    UILevel33() : Level(ScreenOptions{.openAnimation = false, .groupElement = false}) {}

    /// Two or more to play.
    PartList<Level33> fish{this, "Content/Pond", 2};
};

TW_LEVEL_UNIT(UILevel33) {
    RegisterLevelType<UILevel33>("UILevel33");
    RegisterLevelType<Level33>("Level33");
}

}  // namespace tw
