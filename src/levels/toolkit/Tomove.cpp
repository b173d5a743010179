/*
 * Moves an element with the pointer and handles its release through an event trigger. OnCreate
 * must run first, as it fetches the trigger that Start attaches the two handlers to and stores the
 * position OnUp returns to. The element's name selects the shared flag; any other name is dragged
 * and sent back without touching one.
 */
#include "levels/toolkit/Tomove.h"

#include "engine/Controls.h"
#include "engine/Element.h"
#include "spine/UIManager.h"

namespace tw {

void Tomove::OnCreate() {
    thiefEvent = element()->GetOrAddComponent<EventTrigger>();
    starPos = element()->LocalPosition();
}

void Tomove::Start() {
    Listen(
        thiefEvent->triggers.emplace_back(EventTriggerEntry{EventTriggerType::Drag, {}}).callback,
        [this](PointerEventData& e) { OnDrag(e); });
    Listen(thiefEvent->triggers.emplace_back(EventTriggerEntry{EventTriggerType::PointerUp, {}})
               .callback,
           [this](PointerEventData& e) { OnUp(e); });
}

void Tomove::OnDrag(PointerEventData& e) {
    const std::string& name = element()->Name();
    if (name == "Thief") {
        Level93Flags::thiefBool = true;
    } else if (name == "Police") {
        Level93Flags::policeBool = true;
    }
    element()->SetPosition({e.worldPosition.x, e.worldPosition.y, 0});
}

void Tomove::OnUp(PointerEventData&) {
    if (Level93Flags::isCanPassLevel) {
        return;
    }
    const std::string& name = element()->Name();
    if (name == "Thief") {
        Level93Flags::thiefBool = false;
    } else if (name == "Police") {
        Level93Flags::policeBool = false;
    }
    // Goes home before the wrong mark is requested, because the mark is placed at the element's
    // position at that moment.
    element()->SetLocalPosition(starPos);
    if (UIManager* ui = UIManager::Instance()) {
        ui->GetImgWrong(element()->Position());
    }
}

}  // namespace tw
