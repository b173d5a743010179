// Level 6, "Set it free.": a sad bear sits in chains held shut by a padlock;
// a hammer, a saw and a torch lie on the ground in front of him. None of the
// tools helps: each one let go anywhere jumps back with the wrong marker. The
// lock itself is the answer: dragged anywhere and let go, it springs open and
// drops to the ground, and the bear, free of his chains, beams.
//
// Each tool carries the rules (Level6); the screen only names its parts.
// While one tool is held the other three cannot be picked up, and a held tool
// follows one finger only.

#include <array>
#include <string>

#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level6 final : public LevelComponent {
public:
    TW_COMPONENT(Level6)

    Part<Element> Hammer{this, "Content/Tools/Hammer"};
    Part<Element> Saw{this, "Content/Tools/Saw"};
    Part<Element> Torch{this, "Content/Tools/Torch"};
    Part<Element> Cuffs{this, "Content/Bear/Cuffs"};
    Part<Image> bear{this, "Content/Bear"};
    /// Where a held tool is lifted (drawn above the scene).
    Part<Element> m_parent{this, "Content/Lift"};

    /// Where the opened lock falls, in its parent's space.
    static constexpr Vec3 kLockFallsTo{0, -180, 0};
    static constexpr float kFall = 1;

    void OnCreate() override {
        drag = Dragger(this, element(), DragStyle::Exact)
                   .FromDragStart()
                   .Lift(m_parent.element())
                   .OnPress([this](const DragEvent&) { Taken(); })
                   .OnDrop([this](const DragEvent& drop) { Dropped(drop); });
    }

private:
    Dragger drag;

    std::array<Element*, 4> Tools() const {
        return {Hammer.element(), Saw.element(), Torch.element(), Cuffs.element()};
    }
    static bool IsTool(const Element* e) {
        const std::string& name = e->Name();
        return name == "Hammer" || name == "Saw" || name == "Torch" || name == "Cuffs";
    }
    static void SetRules(Element* tool, bool on) {
        if (Level6* rules = tool ? tool->GetComponent<Level6>() : nullptr) {
            rules->SetEnabled(on);
        }
    }

    void Taken() {
        if (!IsTool(element())) {
            return;  // a tool of another name locks nothing
        }
        for (Element* tool : Tools()) {
            if (tool && tool != element()) {
                SetRules(tool, false);
            }
        }
    }

    void Dropped(const DragEvent& drop) {
        for (Element* tool : Tools()) {
            SetRules(tool, true);
        }
        Level* level = drop.drag->level();
        if (!level) {
            return;
        }
        if (element()->Name().find("Cuffs") == std::string::npos) {
            drop.Miss();
            return;
        }
        level->Solve(drop.pointer);
        level->SetLevelSprite(bear.get(), "happybear", true);
        level->SetLevelSprite(element()->GetComponent<Image>(), "cuff2");
        Tweens::Kill(element());
        Tweens::LocalMove(element(), kLockFallsTo, kFall);
    }
};

class UILevel6 final : public Level {
public:
    TW_COMPONENT(UILevel6)
    UILevel6() : Level(ScreenOptions{.openAnimation = false}) {}

    Part<Level6> hammer{this, "Content/Tools/Hammer"};
    Part<Level6> saw{this, "Content/Tools/Saw"};
    Part<Level6> torch{this, "Content/Tools/Torch"};
    Part<Level6> cuffs{this, "Content/Bear/Cuffs"};
    Part<Image> bear{this, "Content/Bear"};
};

TW_LEVEL_UNIT(UILevel6) {
    RegisterLevelType<UILevel6>("UILevel6");
    RegisterLevelType<Level6>("Level6");
}

}  // namespace tw
