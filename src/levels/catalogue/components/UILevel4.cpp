// Level 4, "Who has the fake breasts?": two women stand side by side, each
// with a speech bubble ("Ture" boasts hers are natural, "Fake" says the other
// one's are fake); a sewing needle lies below them. Pricking "Fake" pops her
// balloon chest: solved at the moment of contact, while the finger is still
// down. Letting go of the needle after it last touched "Ture" makes her angry:
// the needle jumps back and the wrong marker shows a second after the release.
// The needle remembers the last woman it touched, so letting go anywhere later
// angers her again.
//
// The puzzle lives on the needle (Level4); the screen only names its parts.
// Contacts: the needle's area is its point, each woman's area her chest, so
// only a prick counts and the two chests lie far apart. The needle follows
// one finger; other fingers change nothing.

#include <spdlog/spdlog.h>

#include <optional>
#include <string>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/TriggerArea.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level4 final : public LevelComponent,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ITriggerHandler {
public:
    TW_COMPONENT(Level4)

    /// Layout: where the needle is lifted while dragged (drawn above the scene).
    ElementRef m_parent;
    /// Layout: the needle's home parent.
    ElementRef d_parent;
    /// The name of the last element the needle touched; never cleared.
    std::string triggerName;
    Vec3 initPosition{};

    static constexpr int kTureText = 19;  // "I am pure natural 36D"
    static constexpr int kFakeText = 18;  // "It's easy to see hers are fake."
    static constexpr float kRaise = 100;
    static constexpr float kAngerFade = 1;

    void Describe(FieldIO& io) override {
        io.Field("m_parent", m_parent);
        io.Field("d_parent", d_parent);
    }

    void OnCreate() override {
        Element* scene = element()->Parent();
        if (!scene) {
            spdlog::error("Level4 on {}: the needle has no parent to find the scene in",
                          element()->Name());
            return;
        }
        ture = scene->FindComponent<Image>("Ture");
        angry = scene->FindComponent<Image>("Ture/Angry");
        tureText = scene->FindComponent<Text>("Ture/Textbox1/txtTIps");
        fake = scene->FindComponent<Image>("Fake");
        burst = scene->FindComponent<Image>("Fake/ballBoom");
        fakeText = scene->FindComponent<Text>("Fake/Textbox2/txtTIps");
        if (Image* b = burst.get()) {
            burstAnimation = b->element()->GetComponent<Animator>();
            if (Animator* a = burstAnimation.get()) {
                a->SetEnabled(false);  // it plays when the balloon pops
            } else {
                spdlog::error("Level4: {} has no Animator for the burst", b->element()->Path());
            }
        }
        if (!m_parent || !d_parent) {
            spdlog::error("Level4 on {}: the layout must set m_parent and d_parent",
                          element()->Path());
        }
    }

    void OnEnable() override { SetTexts(); }

    void Start() override {
        ListenWhileActive(OnBus(EventName::OnLanguageChange), [this] { SetTexts(); });
    }

    void OnBeginDrag(PointerEventData& e) override {
        if (LevelSolved() || !ClaimFinger(e.pointerId)) {
            return;
        }
        initPosition = element()->Position();
    }

    void OnDrag(PointerEventData& e) override {
        if (!Holds(e.pointerId) || LevelSolved()) {
            return;
        }
        MoveUnder(m_parent.get());
        element()->SetPosition({e.worldPosition.x, e.worldPosition.y + kRaise, 0});
    }

    void OnEndDrag(PointerEventData& e) override {
        if (!ReleaseFinger(e.pointerId)) {
            return;
        }
        MoveUnder(d_parent.get());
        if (LevelSolved() || triggerName != "Ture") {
            return;  // anywhere else the needle stays where it was let go
        }
        element()->SetPosition(initPosition);
        const Vec3 at{e.worldPosition.x, e.worldPosition.y, 0};
        // Each release is one wrong move, a second later, however fast they come.
        DoDelay(element(), kAngerFade, Guard([this, at] {
                    if (Level* level = TheLevel()) {
                        level->Miss(at);
                    }
                }));
        StartRoutine("anger", Anger());
    }

    void OnTriggerEnter2D(TriggerArea& other) override {
        if (LevelSolved() || !Touchable(other)) {
            return;
        }
        triggerName = other.element()->Name();
        if (triggerName == "Fake") {
            Pop();
        }
    }

    void OnTriggerStay2D(TriggerArea& other) override {
        if (!LevelSolved() && Touchable(other)) {
            triggerName = other.element()->Name();
        }
    }

private:
    ComponentRef<Image> ture, angry, fake, burst;
    ComponentRef<Text> tureText, fakeText;
    ComponentRef<Animator> burstAnimation;

    static bool Touchable(const TriggerArea& other) {
        return other.element() && !other.element()->IsDestroyed();
    }

    void SetTexts() {
        if (Text* t = tureText.get()) {
            t->SetText(Tool::GetLanguageStr(kTureText));
        }
        if (Text* t = fakeText.get()) {
            t->SetText(Tool::GetLanguageStr(kFakeText));
        }
    }

    /// The balloon pops: the burst shows at once and plays, the chest goes flat.
    void Pop() {
        if (Image* b = burst.get()) {
            Tweens::Kill(b->element());
            b->SetAlpha(1);
        }
        if (Animator* a = burstAnimation.get()) {
            a->SetEnabled(true);
        }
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
        if (!face) {
            co_return;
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
