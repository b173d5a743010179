/*
 * Ties one element's drag to the shared level-93 flags: moving it raises the flag its name
 * selects, and dropping it lowers that flag, unless the pass flag is already up.
 */
#include "levels/toolkit/Tomove.h"

#include "engine/Controls.h"
#include "engine/Element.h"
#include "levels/toolkit/Level.h"

namespace tw {

void Tomove::OnCreate() {
    // These statics outlive a screen, so creating either figure clears all three of them.
    Level93Flags::thiefBool = false;
    Level93Flags::policeBool = false;
    Level93Flags::isCanPassLevel = false;
    thiefEvent = element()->GetOrAddComponent<EventTrigger>();
    starPos = element()->LocalPosition();
    drag_ = Dragger(this, element(), DragStyle::Exact)
                .Home([this] { element()->SetLocalPosition(starPos); })
                .OnMove([this](const DragEvent&) { Mark(true); })
                .OnDrop([this](const DragEvent& drop) {
                    // Returning here also skips Mark(false), so the figure's flag stays raised
                    // after the drop.
                    if (Level93Flags::isCanPassLevel) {
                        return;
                    }
                    Mark(false);
                    drop.drag->ReturnHome();
                    if (Level* level = drop.drag->level()) {
                        level->Miss(element()->Position());
                    }
                });
}

void Tomove::Mark(bool held) const {
    // An element with any other name changes neither flag.
    const std::string& name = element()->Name();
    if (name == "Thief") {
        Level93Flags::thiefBool = held;
    } else if (name == "Police") {
        Level93Flags::policeBool = held;
    }
}

}  // namespace tw
