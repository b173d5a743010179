/*
 * Moves an element with a finger and reports the press, moves and drop to its owner. Handles and
 * event subscriptions share one State per drag, so copies of a handle change the same drag.
 * Pointer events run Press, Move and Release on that State, and the finger stored at the press
 * decides which later events count. A drag also joins the level above its element, which lets the
 * level end its drags together, while a group keeps a weak link to its last holder.
 */
#include "levels/toolkit/Drag.h"

#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Events.h"
#include "levels/toolkit/Level.h"

namespace tw {

// Offsets go upwards and z is forced to 0: a pointer at (200, -50) gives (200, 50, 0) for Raised
// and (200, 100, 0) for Item. Still returns the pointer too, but Move does not ask for it.
Vec3 FollowPosition(DragStyle style, Vec3 pointer) {
    switch (style) {
        case DragStyle::Exact:
        case DragStyle::Still:
            return {pointer.x, pointer.y, 0};
        case DragStyle::Raised:
            return {pointer.x, pointer.y + 100, 0};
        case DragStyle::Item:
            return {pointer.x, pointer.y + 150, 0};
    }
    return pointer;
}

struct DragGroup::Hold {
    /// The drag that took the group's finger last; it holds the group while its finger
    /// is down and it is live.
    std::weak_ptr<Dragger::State> holder;
};

struct Dragger::State : std::enable_shared_from_this<State> {
    ComponentRef<Component> owner;
    ElementRef element;
    DragStyle style = DragStyle::Exact;
    Handler onPress, onMove, onDrop;
    std::function<Vec3(const DragEvent&)> follow;
    std::function<void()> home;
    Vec3 start{};
    bool keepStart = false;
    bool fromDragStart = false;
    bool followsAfterWin = false;
    bool homeAfterWin = false;
    bool enabled = true;
    ElementRef lift;
    ElementRef homeParent;
    // The pointerId holding the element; -1 means no hold, and the hold tests ask for finger >= 0.
    int finger = -1;
    ComponentRef<Level> level;
    std::shared_ptr<DragGroup::Hold> group;

    // Caches the level once found, so Adopt is not repeated on later calls. While none is found,
    // each call searches again, so a drag made before its element is placed in a level can still
    // join it. The State must already be owned by a shared_ptr, or shared_from_this throws.
    Level* TheLevel() {
        if (Level* l = level.get()) {
            return l;
        }
        Element* e = element.get();
        Level* found = e ? e->GetComponentInParent<Level>() : nullptr;
        if (found) {
            level = found;
            found->Adopt(shared_from_this());
        }
        return found;
    }
    bool Won() {
        const Level* l = TheLevel();
        return l && l->Won();
    }
    /// The owner lives and is switched on, and the element is there.
    bool Live() const {
        const Component* o = owner.get();
        return o && o->IsActiveAndEnabled() && element;
    }

    /// Puts the element under parent where it stands on the screen.
    void MoveUnder(Element* parent) const {
        Element* e = element.get();
        if (e && parent && e->Parent() != parent) {
            e->SetParent(parent, true);
        }
    }

    DragEvent Event(const PointerEventData& data, Dragger* self) const {
        DragEvent e;
        e.element = element.get();
        e.pointer = {data.worldPosition.x, data.worldPosition.y, 0};
        e.start = start;
        e.finger = data.pointerId;
        e.drag = self;
        return e;
    }

    /// The holding finger is still down on the element (its release may have been lost
    /// while the element was hidden under it).
    bool FingerStillOn() const {
        Engine* engine = Engine::Current();
        if (!engine) {
            return true;  // no dispatcher to ask: the hold stands
        }
        const PointerEventData* pointer = engine->events().Pointer(finger);
        return pointer &&
               (pointer->pointerPress == element.get() || pointer->pointerDrag == element.get());
    }
    bool StillHeld() const { return finger >= 0 && enabled && Live() && FingerStillOn(); }
    /// Another drag of the group is held: this one takes no press.
    bool GroupBusy() const {
        if (!group) {
            return false;
        }
        const std::shared_ptr<State> holder = group->holder.lock();
        return holder && holder.get() != this && holder->StillHeld();
    }

    void Press(PointerEventData& data) {
        // A hold whose release never came (the element was hidden under the finger) is
        // over when that finger presses anew.
        if (finger == data.pointerId) {
            finger = -1;
        }
        // One finger holds the element; another finger's press waits for its release.
        if (finger >= 0 || !enabled || !Live() || (Won() && !followsAfterWin) || GroupBusy()) {
            return;
        }
        finger = data.pointerId;
        // Taken only after GroupBusy said no, so this can replace a holder whose hold has ended.
        if (group) {
            group->holder = shared_from_this();
        }
        homeParent = element->Parent();
        if (!keepStart) {
            start = element->Position();
        }
        if (onPress && !Won()) {
            Dragger self(shared_from_this());
            onPress(Event(data, &self));
        }
    }

    void Move(PointerEventData& data) {
        if (finger != data.pointerId || !enabled || !Live() || (Won() && !followsAfterWin)) {
            return;
        }
        // The event points at this local handle, so event.drag is valid only during the callbacks;
        // a handler that needs it later must copy the Dragger.
        Dragger self(shared_from_this());
        const DragEvent event = Event(data, &self);
        MoveUnder(lift.get());
        if (follow) {
            element->SetPosition(follow(event));
        } else if (style != DragStyle::Still) {
            element->SetPosition(FollowPosition(style, event.pointer));
        }
        if (onMove && !Won()) {
            onMove(event);
        }
    }

    void Release(PointerEventData& data) {
        if (finger != data.pointerId) {
            return;
        }
        // Cleared before any callback, so held() is already false inside onDrop: a StopDrags
        // called there leaves the element where it was dropped, while one called from onMove sends
        // it home by default.
        finger = -1;
        if (lift) {
            MoveUnder(homeParent.get());
        }
        // Tested before enabled because StopDrags switches the drag off, and an element let go
        // after the win must still go home.
        if (Won() && homeAfterWin && Live()) {
            Dragger(shared_from_this()).ReturnHome();
        }
        if (!enabled || !Live() || Won()) {
            return;
        }
        if (onDrop) {
            Dragger self(shared_from_this());
            onDrop(Event(data, &self));
        }
    }
};

// The marker uses the pointer stored in the event, so sending the element home first does not
// shift it. With no level above, only the return happens.
void DragEvent::Miss() const {
    if (!drag) {
        return;
    }
    drag->ReturnHome();
    if (Level* level = drag->level()) {
        level->Miss(pointer);
    }
}

Dragger::Dragger(Component* owner, Element* element, DragStyle style)
    : s_(std::make_shared<State>()) {
    s_->owner = owner;
    s_->element = element;
    s_->style = style;
    // A null owner or element leaves the State without subscriptions: the handle can still be
    // chained, but no event reaches it.
    if (!owner || !element) {
        return;
    }
    s_->start = element->Position();
    // Joins the level now, so StopDrags reaches this drag even if it is never pressed.
    s_->TheLevel();
    // Each subscription holds the drag: it lives as long as its owner listens.
    auto* trigger = element->GetOrAddComponent<EventTrigger>();
    const auto on = [&](EventTriggerType type, void (State::*step)(PointerEventData&),
                        bool whenFromDragStart) {
        auto& entry = trigger->triggers.emplace_back(EventTriggerEntry{type, {}});
        owner->Listen(entry.callback, [s = s_, step, whenFromDragStart](PointerEventData& e) {
            // The flag is read at each event, not when subscribing, because FromDragStart is
            // chained after the constructor has already subscribed both pairs.
            if (s->fromDragStart == whenFromDragStart) {
                ((*s).*step)(e);
            }
        });
    };
    on(EventTriggerType::PointerDown, &State::Press, false);
    on(EventTriggerType::PointerUp, &State::Release, false);
    on(EventTriggerType::BeginDrag, &State::Press, true);
    on(EventTriggerType::EndDrag, &State::Release, true);
    auto& drag = trigger->triggers.emplace_back(EventTriggerEntry{EventTriggerType::Drag, {}});
    owner->Listen(drag.callback, [s = s_](PointerEventData& e) { s->Move(e); });
}

Dragger& Dragger::OnPress(Handler fn) {
    if (s_) {
        s_->onPress = std::move(fn);
    }
    return *this;
}
Dragger& Dragger::OnMove(Handler fn) {
    if (s_) {
        s_->onMove = std::move(fn);
    }
    return *this;
}
Dragger& Dragger::OnDrop(Handler fn) {
    if (s_) {
        s_->onDrop = std::move(fn);
    }
    return *this;
}
Dragger& Dragger::Follow(std::function<Vec3(const DragEvent&)> to) {
    if (s_) {
        s_->follow = std::move(to);
    }
    return *this;
}
Dragger& Dragger::KeepStart() {
    if (s_) {
        s_->keepStart = true;
        if (Element* e = s_->element.get()) {
            s_->start = e->Position();
        }
    }
    return *this;
}
Dragger& Dragger::FromDragStart() {
    if (s_) {
        s_->fromDragStart = true;
    }
    return *this;
}
Dragger& Dragger::Home(std::function<void()> goHome) {
    if (s_) {
        s_->home = std::move(goHome);
    }
    return *this;
}
Dragger& Dragger::HomeAfterWin() {
    if (s_) {
        s_->homeAfterWin = true;
    }
    return *this;
}
Dragger& Dragger::InGroup(const DragGroup& group) {
    if (s_) {
        s_->group = group.hold_;
    }
    return *this;
}

DragGroup::DragGroup() : hold_(std::make_shared<Hold>()) {}

bool DragGroup::held() const {
    const std::shared_ptr<Dragger::State> holder = hold_->holder.lock();
    return holder && holder->StillHeld();
}

Dragger& Dragger::Lift(Element* above) {
    if (s_) {
        s_->lift = above;
    }
    return *this;
}
Dragger& Dragger::FollowsAfterWin() {
    if (s_) {
        s_->followsAfterWin = true;
    }
    return *this;
}

// Leaves the finger alone: a drag switched off and on again during one hold goes on following, and
// Release clears the finger even while off.
void Dragger::SetEnabled(bool on) {
    if (s_) {
        s_->enabled = on;
    }
}
bool Dragger::enabled() const {
    return s_ && s_->enabled;
}

// Does not end the hold: a held, enabled element follows again at its next move, so StopDrags
// disables the drag as well. A Home callback takes precedence, even for Still; without one a Still
// element is left alone.
void Dragger::ReturnHome() const {
    if (!s_) {
        return;
    }
    if (s_->home) {
        s_->home();
    } else if (Element* e = s_->element.get(); e && s_->style != DragStyle::Still) {
        e->SetPosition({s_->start.x, s_->start.y, 0});
    }
}

Element* Dragger::element() const {
    return s_ ? s_->element.get() : nullptr;
}
// Looks only at the stored finger, so it stays true after a lost release; DragGroup::held asks
// StillHeld, which also checks the pointer.
bool Dragger::held() const {
    return s_ && s_->finger >= 0;
}
Level* Dragger::level() const {
    return s_ ? s_->TheLevel() : nullptr;
}

}  // namespace tw
