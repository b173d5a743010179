// Level 5, "Cook a meal": two sheep graze beside a camp fire. Dragging a sheep
// into the fire cooks it: it fades away, a roast appears over the fire and
// the other sheep smiles, steps into the second sheep's place if it was not
// there already, and says "The master really loves me.". A sheep let go
// anywhere else goes back to its place, its shadow returns and the wrong
// marker shows.
//
// Each sheep carries the rules (Level5); the bubble's line comes from the
// language table (LanguageText in the layout).
// While one sheep is held the other cannot be picked up. Contacts: each sheep
// and the fire carry an area of their own shape; a sheep counts only what is
// not a sheep (the fire), and counts every area it overlaps, so leaving one of
// two does not forget the other.

#include <algorithm>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundsEffect.h"
#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/TriggerArea.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level5 final : public LevelComponent, public ITriggerHandler {
public:
    TW_COMPONENT(Level5)

    Part<Element> sheep1{this, "Content/Field/Sheep1"};
    Part<Element> sheep2{this, "Content/Field/Sheep2"};
    /// The roast over the fire, invisible until a sheep is cooked.
    Part<Image> grill{this, "Content/Grill"};
    /// The surviving sheep's speech bubble, hidden until then.
    Part<Element> textbox{this, "Content/Textbox"};
    /// Where a held sheep is lifted (drawn above the scene).
    Part<Element> m_parent{this, "Content/Lift"};
    Part<Image> shadow1{this, "Content/Field/Shadow1"};
    Part<Image> shadow2{this, "Content/Field/Shadow2"};

    /// Taken at creation.
    Vec3 sheep2pos{};
    /// The sheep overlaps the fire.
    bool status = false;

    static constexpr float kFade = 1;

    void OnCreate() override {
        sheep2pos = sheep2->Position();
        drag = Dragger(this, element(), DragStyle::Exact)
                   .FromDragStart()
                   .Lift(m_parent.element())
                   .OnPress([this](const DragEvent&) { Taken(); })
                   .OnMove([this](const DragEvent&) {
                       if (!shadowGoing) {
                           shadowGoing = true;
                           Fade(OwnShadow(), 0);
                       }
                   })
                   .OnDrop([this](const DragEvent& drop) { Dropped(drop); });
    }

    void OnTriggerEnter2D(TriggerArea& other) override {
        if (!IsFire(other)) {
            return;
        }
        if (std::none_of(fires.begin(), fires.end(),
                         [&other](const auto& f) { return f.get() == &other; })) {
            fires.push_back(&other);
        }
        status = true;
    }

    void OnTriggerExit2D(TriggerArea& other) override {
        std::erase_if(fires, [&other](const auto& f) { return !f || f.get() == &other; });
        status = !fires.empty();
    }

private:
    Dragger drag;
    std::vector<ComponentRef<TriggerArea>> fires;
    bool shadowGoing = false;

    bool IsSheep1() const { return element()->Name().find("Sheep1") != std::string::npos; }
    Element* OtherSheep() const { return IsSheep1() ? sheep2.element() : sheep1.element(); }
    Level5* Other() const {
        Element* other = OtherSheep();
        return other && other != element() ? other->GetComponent<Level5>() : nullptr;
    }
    Image* OwnShadow() const { return IsSheep1() ? shadow1.get() : shadow2.get(); }
    Image* OtherShadow() const { return IsSheep1() ? shadow2.get() : shadow1.get(); }
    bool IsFire(const TriggerArea& other) const {
        const Element* e = other.element();
        return e && !e->IsDestroyed() && e != sheep1.element() && e != sheep2.element();
    }

    static void Fade(Image* image, float alpha) {
        if (image) {
            Tweens::Kill(image->element());
            Tweens::Fade(image, alpha, kFade);
        }
    }

    void Taken() {
        shadowGoing = false;
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayAudio(SoundsEffect::SheepCall);
        }
        if (Level5* other = Other()) {
            other->SetEnabled(false);  // the other sheep stays put meanwhile
        }
    }

    void Dropped(const DragEvent& drop) {
        if (Level5* other = Other()) {
            other->SetEnabled(true);
        }
        if (status) {
            return Cook();
        }
        Fade(OwnShadow(), 1);
        if (Level* level = TheLevel()) {
            level->Miss(element()->Position());
        }
        drop.drag->ReturnHome();
    }

    /// This sheep went into the fire.
    void Cook() {
        Fade(element()->GetComponent<Image>(), 0);
        if (Element* other = OtherSheep()) {
            if (Level* level = TheLevel()) {
                level->SetLevelSprite(other->GetComponent<Image>(), "happysheep");
            }
            Fade(OtherShadow(), 0);
            if (!IsSheep1()) {
                Tweens::Move(other, sheep2pos, kFade);  // sheep 1 takes sheep 2's place
            }
        }
        for (Element* sheep : {sheep1.element(), sheep2.element()}) {
            if (auto* rules = sheep->GetComponent<Level5>()) {
                rules->SetEnabled(false);
            }
            if (auto* picture = sheep->GetComponent<Image>()) {
                picture->raycastTarget = false;
            }
        }
        if (Level* level = TheLevel()) {
            level->Solve(element()->Position());
        }
        Tweens::Kill(grill.element());
        Tweens::Fade(grill.get(), 1, kFade).OnComplete([bubble = ElementRef(textbox.element())] {
            if (Element* b = bubble.get()) {
                b->SetActive(true);
            }
        });
    }
};

class UILevel5 final : public Level {
public:
    TW_COMPONENT(UILevel5)
    UILevel5() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Level5> sheep1{this, "Content/Field/Sheep1"};
    Part<Level5> sheep2{this, "Content/Field/Sheep2"};
};

TW_LEVEL_UNIT(UILevel5) {
    RegisterLevelType<UILevel5>("UILevel5");
    RegisterLevelType<Level5>("Level5");
}

}  // namespace tw
