/*
 * Turns the pointer events of one element into a drag: a press claims a finger and usually records
 * the start, moves place the element, and the release frees the finger before reporting the drop.
 * Every step hands the level a fresh DragEvent built from the pointer and the stored start.
 * Solving the level or switching the drag off makes these steps do nothing, except that the
 * release still frees the finger.
 */
#include "levels/toolkit/Drag.h"

#include "engine/Element.h"
#include "engine/Events.h"
#include "levels/toolkit/Level.h"
#include "spine/ScreenComponents.h"

namespace tw {

Vec3 FollowPosition(DragStyle style, Vec3 pointer) {
    switch (style) {
        case DragStyle::Exact:
            return {pointer.x, pointer.y, 0};
        case DragStyle::Raised:
            return {pointer.x, pointer.y + 100, 0};
        case DragStyle::Item:
            return {pointer.x, pointer.y + 150, 0};
    }
    return pointer;
}

// The element goes home even when the level is already solved, although Level::Miss then reports
// nothing.
void DragEvent::Miss() const {
    if (drag) {
        drag->ReturnHome();
        drag->level_->Miss(pointer);
    }
}

Dragger::Dragger(Level* level, Element* element, DragStyle style)
    : level_(level), element_(element), style_(style) {
    if (!element) {
        return;
    }
    start_ = element->Position();
    // The element is the level's, so these handlers never outlive the level.
    UGUIEventListener* events = UGUIEventListener::Get(element);
    // The handlers capture this, so the Dragger must stay at one address; Level::Drag keeps it on
    // the heap for that.
    events->onDown = [this](PointerEventData& e) { Press(e); };
    events->onDrag = [this](PointerEventData& e) { Move(e); };
    events->onUp = [this](PointerEventData& e) { Release(e); };
}

Dragger& Dragger::OnPress(Handler fn) {
    onPress_ = std::move(fn);
    return *this;
}
Dragger& Dragger::OnMove(Handler fn) {
    onMove_ = std::move(fn);
    return *this;
}
Dragger& Dragger::OnDrop(Handler fn) {
    onDrop_ = std::move(fn);
    return *this;
}
Dragger& Dragger::Follow(std::function<Vec3(const DragEvent&)> to) {
    follow_ = std::move(to);
    return *this;
}
Dragger& Dragger::KeepStart() {
    keepStart_ = true;
    if (Element* e = element_.get()) {
        start_ = e->Position();
    }
    return *this;
}

void Dragger::ReturnHome() {
    if (Element* e = element_.get()) {
        e->SetPosition({start_.x, start_.y, 0});
    }
}

bool Dragger::Accepts(int finger) const {
    return enabled_ && !level_->Solved() && element_ && finger_ == finger;
}

DragEvent Dragger::Event(const PointerEventData& data) const {
    DragEvent e;
    e.element = element_.get();
    e.pointer = {data.worldPosition.x, data.worldPosition.y, 0};
    e.start = start_;
    e.screen = data.position;
    e.drag = const_cast<Dragger*>(this);
    return e;
}

void Dragger::Press(PointerEventData& data) {
    // One finger holds the element; another finger's press waits for its release.
    if (finger_ >= 0 || !enabled_ || level_->Solved() || !element_) {
        return;
    }
    finger_ = data.pointerId;
    // Taken before onPress_ runs, so the handler already sees this press's start, or the one kept
    // by KeepStart.
    if (!keepStart_) {
        start_ = element_->Position();
    }
    if (onPress_) {
        onPress_(Event(data));
    }
}

void Dragger::Move(PointerEventData& data) {
    if (!Accepts(data.pointerId)) {
        return;
    }
    DragEvent event = Event(data);
    // The element moves before onMove_, so a handler reads its new place from the element, while
    // event.pointer stays at the finger.
    element_->SetPosition(follow_ ? follow_(event) : FollowPosition(style_, event.pointer));
    if (onMove_) {
        onMove_(event);
    }
}

void Dragger::Release(PointerEventData& data) {
    if (finger_ != data.pointerId) {
        return;
    }
    // Freed ahead of the checks: a drag disabled while held would otherwise keep its finger and
    // refuse later presses.
    finger_ = -1;
    if (!enabled_ || level_->Solved() || !element_) {
        return;
    }
    if (onDrop_) {
        onDrop_(Event(data));
    }
}

}  // namespace tw
