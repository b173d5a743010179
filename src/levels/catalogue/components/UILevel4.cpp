// Level 4, "Who has the fake breasts?": two women stand side by side, each
// with a speech bubble ("Ture" boasts hers are natural, "Fake" says the other
// one's are fake); a sewing needle lies below them. Pricking "Fake" pops her
// balloon chest: solved at the moment of contact, while the finger is still
// down. Letting go of the needle after it last touched "Ture" makes her angry:
// the needle jumps back and the wrong marker shows a second after the release.
// The needle remembers the last woman it touched, so letting go anywhere later
// angers her again.
//
// The puzzle lives on the needle (Level4); the screen only names its parts, and
// the bubbles' lines come from the language table (LanguageText in the layout).
// Contacts: the needle's area is its point, each woman's area her chest, so
// only a prick counts and the two chests lie far apart. The needle follows
// one finger; other fingers change nothing.

#include <string>

#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/TriggerArea.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level4 final : public LevelComponent, public ITriggerHandler {
public:
    TW_COMPONENT(Level4)

    /// Where the needle is lifted while dragged (drawn above the scene).
    Part<Element> m_parent{this, "Content/Lift"};
    Part<Image> ture{this, "Content/Scene/Ture"};
    Part<Image> angry{this, "Content/Scene/Ture/Angry"};
    Part<Image> fake{this, "Content/Scene/Fake"};
    Part<Animator> burst{this, "Content/Scene/Fake/ballBoom"};
    /// The name of the last element the needle touched; never cleared.
    std::string triggerName;

    static constexpr float kAngerFade = 1;

    void OnCreate() override {
        burst->SetEnabled(false);  // it plays when the balloon pops
        drag = Dragger(this, element(), DragStyle::Raised)
                   .FromDragStart()
                   .Lift(m_parent.element())
                   .OnDrop([this](const DragEvent& drop) { Dropped(drop); });
    }

    void OnTriggerEnter2D(TriggerArea& other) override {
        if (!Touchable(other)) {
            return;
        }
        triggerName = other.element()->Name();
        if (triggerName == "Fake") {
            Pop();
        }
    }

    void OnTriggerStay2D(TriggerArea& other) override {
        if (Touchable(other)) {
            triggerName = other.element()->Name();
        }
    }

private:
    Dragger drag;

    static bool Touchable(const TriggerArea& other) {
        return other.element() && !other.element()->IsDestroyed();
    }

    void Dropped(const DragEvent& drop) {
        if (triggerName != "Ture") {
            return;  // anywhere else the needle stays where it was let go
        }
        drop.drag->ReturnHome();
        // Each release is one wrong move, a second later, however fast they come.
        DoDelay(element(), kAngerFade, Guard([this, at = drop.pointer] {
                    if (Level* level = TheLevel()) {
                        level->Miss(at);
                    }
                }));
        StartRoutine("anger", Anger());
    }

    /// The balloon pops: the burst shows at once and plays, the chest goes flat.
    void Pop() {
        Tweens::Kill(burst.element());
        if (auto* picture = burst.element()->GetComponent<Image>()) {
            picture->SetAlpha(1);
        }
        burst->SetEnabled(true);
        if (Level* level = TheLevel()) {
            level->SetLevelSprite(fake.get(), "fakeFeeling");
            level->Solve({0, 0, 0});
        }
    }

    Routine Anger() {
        Image* face = angry.get();
        if (Level* level = TheLevel()) {
            level->SetLevelSprite(ture.get(), "tureFeeling");
        }
        Tweens::Kill(face->element());
        co_await Tweens::Fade(face, 1, kAngerFade);
        co_await Tweens::Fade(face, 0, kAngerFade);
        if (Level* level = TheLevel()) {
            level->SetLevelSprite(ture.get(), "Normal");
        }
    }
};

class UILevel4 final : public Level {
public:
    TW_COMPONENT(UILevel4)
    UILevel4() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Level4> needle{this, "Content/Scene/Needle1"};
    Part<Element> ture{this, "Content/Scene/Ture"};
    Part<Element> fake{this, "Content/Scene/Fake"};
};

TW_LEVEL_UNIT(UILevel4) {
    RegisterLevelType<UILevel4>("UILevel4");
    RegisterLevelType<Level4>("Level4");
}

}  // namespace tw
