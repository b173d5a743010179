// Level 5, "Cook a meal": two sheep graze beside a camp fire. Dragging a sheep
// into the fire cooks it: it fades away, a roast appears over the fire and
// the other sheep smiles, steps into the second sheep's place if it was not
// there already, and says "The master really loves me.". A sheep let go
// anywhere else goes back to its place, its shadow returns and the wrong
// marker shows.
//
// Each sheep carries the rules (Level5); the screen sets the bubble's text.
// While one sheep is held the other cannot be picked up. Contacts: each sheep
// and the fire carry an area of their own shape; a sheep counts only what is
// not a sheep (the fire), and counts every area it overlaps, so leaving one of
// two does not forget the other.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundsEffect.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/TriggerArea.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level5 final : public LevelComponent,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ITriggerHandler {
public:
    TW_COMPONENT(Level5)

    // Layout.
    ElementRef sheep1;
    ElementRef sheep2;
    /// The roast over the fire, invisible until a sheep is cooked.
    ElementRef grill;
    /// The surviving sheep's speech bubble, hidden until then.
    ElementRef textbox;
    /// Where a held sheep is lifted (drawn above the scene).
    ElementRef m_parent;

    // Taken at creation.
    SpriteRef happysheep;
    Vec3 sheep2pos{};

    /// The sheep overlaps the fire.
    bool status = false;
    Vec3 startPosition{};

    static constexpr float kFade = 1;

    void Describe(FieldIO& io) override {
        io.Field("sheep1", sheep1);
        io.Field("sheep2", sheep2);
        io.Field("grill", grill);
        io.Field("textbox", textbox);
        io.Field("m_parent", m_parent);
    }

    void OnCreate() override {
        if (!sheep1 || !sheep2 || !grill || !textbox || !m_parent) {
            spdlog::error(
                "Level5 on {}: the layout must set sheep1, sheep2, grill, textbox and "
                "m_parent",
                element()->Path());
            return;
        }
        if (Level* level = TheLevel()) {
            happysheep = level->LevelSprite("happysheep");
        }
        grillImage = grill->GetComponent<Image>();
        sheep2pos = sheep2->Position();
        home = element()->Parent();
        if (Element* parent = home.get()) {
            shadow1 = parent->FindComponent<Image>("Shadow1");
            shadow2 = parent->FindComponent<Image>("Shadow2");
        }
    }

    void OnBeginDrag(PointerEventData& e) override {
        if (LevelSolved() || !ClaimFinger(e.pointerId)) {
            return;
        }
        shadowGoing = false;
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayAudio(SoundsEffect::SheepCall);
        }
        startPosition = element()->Position();
        if (Level5* other = Other()) {
            other->SetEnabled(false);  // the other sheep stays put meanwhile
        }
    }

    void OnDrag(PointerEventData& e) override {
        if (!Holds(e.pointerId) || LevelSolved()) {
            return;
        }
        MoveUnder(m_parent.get());
        if (!shadowGoing) {
            shadowGoing = true;
            Fade(OwnShadow(), 0);
        }
        element()->SetPosition({e.worldPosition.x, e.worldPosition.y, 0});
    }

    void OnEndDrag(PointerEventData& e) override {
        if (!ReleaseFinger(e.pointerId)) {
            return;
        }
        MoveUnder(home.get());
        if (Level5* other = Other()) {
            other->SetEnabled(true);
        }
        if (LevelSolved()) {
            return;
        }
        if (status) {
            return Cook();
        }
        Fade(OwnShadow(), 1);
        if (Level* level = TheLevel()) {
            level->Miss(element()->Position());
        }
        element()->SetPosition(startPosition);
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
    ComponentRef<Image> grillImage, shadow1, shadow2;
    ElementRef home;
    std::vector<ComponentRef<TriggerArea>> fires;
    bool shadowGoing = false;

    bool IsSheep1() const { return element()->Name().find("Sheep1") != std::string::npos; }
    Element* OtherSheep() const { return IsSheep1() ? sheep2.get() : sheep1.get(); }
    Level5* Other() const {
        Element* other = OtherSheep();
        return other && other != element() ? other->GetComponent<Level5>() : nullptr;
    }
    Image* OwnShadow() const { return IsSheep1() ? shadow1.get() : shadow2.get(); }
    Image* OtherShadow() const { return IsSheep1() ? shadow2.get() : shadow1.get(); }
    bool IsFire(const TriggerArea& other) const {
        const Element* e = other.element();
        return e && !e->IsDestroyed() && e != sheep1.get() && e != sheep2.get();
    }

    static void Fade(Image* image, float alpha) {
        if (image) {
            Tweens::Kill(image->element());
            Tweens::Fade(image, alpha, kFade);
        }
    }

    /// This sheep went into the fire.
    void Cook() {
        Fade(element()->GetComponent<Image>(), 0);
        if (Element* other = OtherSheep()) {
            if (Image* picture = other->GetComponent<Image>()) {
                picture->SetSprite(happysheep);
            }
            Fade(OtherShadow(), 0);
            if (!IsSheep1()) {
                Tweens::Move(other, sheep2pos, kFade);  // sheep 1 takes sheep 2's place
            }
        }
        for (Element* sheep : {sheep1.get(), sheep2.get()}) {
            if (!sheep) {
                continue;
            }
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
        if (Image* roast = grillImage.get()) {
            Tweens::Kill(roast->element());
            Tweens::Fade(roast, 1, kFade).OnComplete([bubble = textbox] {
                if (Element* b = bubble.get()) {
                    b->SetActive(true);
                }
            });
        }
    }
};

class UILevel5 final : public Level {
public:
    TW_COMPONENT(UILevel5)
    UILevel5() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Text> txtTIps{this, "Content/Textbox/txtTIps"};
    Part<Level5> sheep1{this, "Content/Field/Sheep1"};
    Part<Level5> sheep2{this, "Content/Field/Sheep2"};

    static constexpr int kBubbleText = 23;  // "The master really loves me."

    void OnOpenUI() override { txtTIps->SetText(Tool::GetLanguageStr(kBubbleText)); }
    void Wire() override {
        ListenWhileActive(OnBus(EventName::OnLanguageChange),
                          [this] { txtTIps->SetText(Tool::GetLanguageStr(kBubbleText)); });
    }
};

TW_LEVEL_UNIT(UILevel5) {
    RegisterLevelType<UILevel5>("UILevel5");
    RegisterLevelType<Level5>("Level5");
}

}  // namespace tw
