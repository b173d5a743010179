// Level 6, "Set it free.": a sad bear sits in chains held shut by a padlock;
// a hammer, a saw and a torch lie on the ground in front of him. None of the
// tools helps: each one let go anywhere jumps back with the wrong marker. The
// lock itself is the answer: dragged anywhere and let go, it springs open and
// drops to the ground, and the bear, free of his chains, beams.
//
// Each tool carries the rules (Level6); the screen only names its parts.
// While one tool is held the other three cannot be picked up, and a held tool
// follows one finger only.

#include <spdlog/spdlog.h>

#include <array>
#include <string>

#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/LevelComponent.h"

namespace tw {

class Level6 final : public LevelComponent,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    TW_COMPONENT(Level6)

    // Layout: the four tools, the bear's picture and where a held tool is lifted.
    ElementRef Hammer;
    ElementRef Saw;
    ElementRef Torch;
    ElementRef Cuffs;
    ElementRef bear;
    ElementRef m_parent;

    Vec3 startPosition{};

    /// Where the opened lock falls, in its parent's space.
    static constexpr Vec3 kLockFallsTo{0, -180, 0};
    static constexpr float kFall = 1;

    void Describe(FieldIO& io) override {
        io.Field("Hammer", Hammer);
        io.Field("Saw", Saw);
        io.Field("Torch", Torch);
        io.Field("Cuffs", Cuffs);
        io.Field("bear", bear);
        io.Field("m_parent", m_parent);
    }

    void OnCreate() override {
        if (!Hammer || !Saw || !Torch || !Cuffs || !bear || !m_parent) {
            spdlog::error(
                "Level6 on {}: the layout must set Hammer, Saw, Torch, Cuffs, bear and "
                "m_parent",
                element()->Path());
        }
        home = element()->Parent();
    }

    void OnBeginDrag(PointerEventData& e) override {
        if (LevelSolved() || !ClaimFinger(e.pointerId)) {
            return;
        }
        startPosition = element()->Position();
        if (!IsTool(element())) {
            return;  // a tool of another name locks nothing
        }
        for (Element* tool : Tools()) {
            if (tool && tool != element()) {
                SetRules(tool, false);
            }
        }
    }

    void OnDrag(PointerEventData& e) override {
        if (!Holds(e.pointerId) || LevelSolved()) {
            return;
        }
        MoveUnder(m_parent.get());
        element()->SetPosition({e.worldPosition.x, e.worldPosition.y, 0});
    }

    void OnEndDrag(PointerEventData& e) override {
        if (!ReleaseFinger(e.pointerId)) {
            return;
        }
        for (Element* tool : Tools()) {
            SetRules(tool, true);
        }
        MoveUnder(home.get());
        Level* level = TheLevel();
        if (!level || level->Solved()) {
            return;
        }
        const Vec3 at{e.worldPosition.x, e.worldPosition.y, 0};
        if (element()->Name().find("Cuffs") == std::string::npos) {
            level->Miss(at);
            element()->SetPosition(startPosition);
            return;
        }
        level->Solve(at);
        if (Element* b = bear.get()) {
            level->SetLevelSprite(b->GetComponent<Image>(), "happybear", true);
        }
        level->SetLevelSprite(element()->GetComponent<Image>(), "cuff2");
        Tweens::Kill(element());
        Tweens::LocalMove(element(), kLockFallsTo, kFall);
    }

private:
    ElementRef home;

    std::array<Element*, 4> Tools() const {
        return {Hammer.get(), Saw.get(), Torch.get(), Cuffs.get()};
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
