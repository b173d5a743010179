/*
 * Turns finger input into pointer events on elements. Process keeps one state per finger and
 * passes it to Down, Move or Up, which hit-test the point, update the hover and deliver through
 * FindHandler and Execute. The state carries the press and drag targets from Down to the later
 * calls, so a click or drag needs a Down first. Those targets are raw pointers that Forget must
 * clear before an element is freed, while the selection is held weakly.
 */
#include "engine/EventSystem.h"

#include <span>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectMask.h"

namespace tw {

namespace {

// Zero on either axis collapses the element and its subtree to no area, so there is nothing to
// hit; z does not matter to a test in the plane.
bool ZeroScale(const Element* e) {
    Vec3 s = e->LocalScale();
    return s.x == 0 || s.y == 0;
}

// One enabled group with blocksRaycasts off takes the whole subtree out of the hit test; a
// disabled group has no say.
bool BlocksNothing(const Element* e) {
    for (auto& c : e->Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (g && g->enabled() && !g->blocksRaycasts)
            return true;
    }
    return false;
}

// A rejected point is lost to the children as well. Without a mask nothing is clipped, so a child
// can be hit outside its parent's rectangle.
bool ClipsAway(const Element* e, Vec2 world) {
    for (auto& c : e->Components()) {
        if (!c->enabled())
            continue;
        if (auto* mask = dynamic_cast<const Mask*>(c.get())) {
            if (!mask->LetsThrough(world))
                return true;
        } else if (dynamic_cast<const RectMask*>(c.get()) && !e->ContainsWorldPoint(world)) {
            return true;
        }
    }
    return false;
}

bool IsHitTarget(const Element* e, Vec2 world) {
    bool graphic = false;
    for (auto& c : e->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && g->raycastTarget) {
            graphic = true;
            break;
        }
    }
    if (!graphic || !e->ContainsWorldPoint(world))
        return false;
    // Filters can only veto: one enabled filter that refuses the point is enough, and an element
    // without filters is hit anywhere in its rectangle.
    for (auto& c : e->Components()) {
        auto* f = dynamic_cast<IRaycastFilter*>(c.get());
        if (f && c->enabled() && !f->IsRaycastLocationValid(world))
            return false;
    }
    return true;
}

Element* HitRecursive(Element* e, Vec2 world) {
    if (!e->ActiveInHierarchy() || ZeroScale(e) || BlocksNothing(e) || ClipsAway(e, world)) {
        return nullptr;
    }
    // Children are asked last to first, before the element itself. With overlapping children A
    // then B, B wins, then A, and the parent is hit only where neither takes the point.
    const auto& ch = e->Children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
        if (Element* hit = HitRecursive(it->get(), world))
            return hit;
    }
    return IsHitTarget(e, world) ? e : nullptr;
}

template <class H>
bool HasHandler(Element* e) {
    for (auto& c : e->Components()) {
        // H is unrelated to Component, so the cast looks across the object's bases. A disabled
        // component does not count, and FindHandler then climbs past it.
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled())
            return true;
    }
    return false;
}

}  // namespace

template <class H>
Element* EventSystem::FindHandler(Element* from) {
    for (Element* e = from; e; e = e->Parent()) {
        if (HasHandler<H>(e))
            return e;
    }
    return nullptr;
}

template <class H>
void EventSystem::Execute(Element* target, PointerEventData& data,
                          void (H::*method)(PointerEventData&)) {
    if (!target || target->IsDestroyed())
        return;
    // Snapshot: a handler may add or remove components on its own element. The
    // few components an element has fit on the stack, so an event allocates nothing.
    constexpr size_t kOnStack = 16;
    Component* onStack[kOnStack];
    std::vector<Component*> many;
    Component** comps = onStack;
    size_t count = 0;
    if (target->Components().size() > kOnStack) {
        for (auto& c : target->Components()) many.push_back(c.get());
        comps = many.data();
        count = many.size();
    } else {
        for (auto& c : target->Components()) onStack[count++] = c.get();
    }
    // A handler may destroy the target. The weak pointer is tested first in the loop, so a freed
    // element is never dereferenced.
    std::weak_ptr<Element> alive = target->weak_from_this();
    for (Component* c : std::span(comps, count)) {
        if (alive.expired() || target->IsDestroyed())
            return;
        bool stillThere = false;
        // The snapshot may hold a component that an earlier handler removed. Its address is only
        // compared with the live list here, and it is used only if found.
        for (auto& cc : target->Components()) stillThere = stillThere || cc.get() == c;
        if (!stillThere || !c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c))
            (h->*method)(data);
    }
}

Element* EventSystem::Raycast(Vec2 world) const {
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    return HitRecursive(engine->Root(), world);
}

Element* EventSystem::currentSelectedGameObject() const {
    auto p = selected_.lock();
    // The element can be marked destroyed while something still owns it, so a successful lock
    // alone is not enough.
    return p && !p->IsDestroyed() ? p.get() : nullptr;
}

void EventSystem::SetSelectedGameObject(Element* e) {
    selected_ = e ? e->weak_from_this() : std::weak_ptr<Element>{};
}

// States stay in the map after a finger lifts, hence the test of down. The result points into the
// live state and changes with later events.
const PointerEventData* EventSystem::Pointer(int finger) const {
    auto it = pointers_.find(finger);
    return it != pointers_.end() && it->second.down ? &it->second.data : nullptr;
}

// Covers lifted fingers too and sends no events; Move and Up read the nulls as having no target.
void EventSystem::Forget(Element* e) {
    for (auto& [id, s] : pointers_) {
        auto& d = s.data;
        if (d.pointerCurrentRaycast == e)
            d.pointerCurrentRaycast = nullptr;
        if (d.pointerPress == e)
            d.pointerPress = nullptr;
        if (d.pointerDrag == e)
            d.pointerDrag = nullptr;
        if (d.pointerEnter == e)
            d.pointerEnter = nullptr;
    }
}

void EventSystem::Process(const std::vector<PointerInput>& inputs, const Input& input) {
    for (const PointerInput& in : inputs) {
        Vec2 world = input.mapping().ScreenToWorld(in.screen);
        PointerState& s = pointers_[in.finger];
        s.data.pointerId = in.finger;
        switch (in.action) {
            case PointerAction::Down:
                // The old press is finished at its last position, so its targets get their release
                // before Down overwrites them.
                if (s.down)
                    Up(s, s.data.position);  // a lost release
                Down(s, world);
                break;
            case PointerAction::Move:
                Move(s, world);
                break;
            case PointerAction::Up:
                if (s.down)
                    Up(s, world);
                break;
        }
    }
}

// Compares handlers, not hits: moving between two labels inside one button finds the same handler
// twice and sends nothing.
void EventSystem::UpdateHover(PointerState& s, Element* hit) {
    Element* oldEnter = s.data.pointerEnter;
    if (oldEnter == hit)
        return;
    Element* oldHandler = oldEnter ? FindHandler<IPointerExitHandler>(oldEnter) : nullptr;
    Element* newHandler = hit ? FindHandler<IPointerEnterHandler>(hit) : nullptr;
    // Stored before the handlers run, so they already see the new hit.
    s.data.pointerEnter = hit;
    if (oldHandler && oldHandler != newHandler) {
        Execute<IPointerExitHandler>(oldHandler, s.data, &IPointerExitHandler::OnPointerExit);
    }
    if (newHandler && newHandler != oldHandler) {
        Execute<IPointerEnterHandler>(newHandler, s.data, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::Down(PointerState& s, Vec2 world) {
    PointerEventData& d = s.data;
    d.position = world;
    d.pressPosition = world;
    d.delta = {};
    d.worldPosition = {world.x, world.y, 0};
    d.dragging = false;
    s.down = true;
    Element* hit = Raycast(world);
    d.pointerCurrentRaycast = hit;
    UpdateHover(s, hit);

    Element* press = FindHandler<IPointerDownHandler>(hit);
    Element* click = FindHandler<IPointerClickHandler>(hit);
    // If a child handles the press and only its parent handles clicks, the child is kept here, and
    // Up sends no click because the two differ.
    d.pointerPress = press ? press : click;
    d.eligibleForClick = true;
    d.clickCount = 1;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    // A press on empty space passes null and clears the selection.
    SetSelectedGameObject(d.pointerPress ? d.pointerPress : hit);
    if (press) {
        Execute<IPointerDownHandler>(press, d, &IPointerDownHandler::OnPointerDown);
    }
}

void EventSystem::Move(PointerState& s, Vec2 world) {
    PointerEventData& d = s.data;
    d.delta = world - d.position;
    d.position = world;
    d.worldPosition = {world.x, world.y, 0};
    Element* hit = Raycast(world);
    d.pointerCurrentRaycast = hit;
    UpdateHover(s, hit);
    // A finger that is not down, or has nothing to drag, only updates the hover.
    if (!s.down || !d.pointerDrag)
        return;
    // The distance is measured from the press point, not summed. With a threshold of 10, a press
    // at (0, 0) starts dragging at (6, 8), length 10, but not at (6, 7), about 9.2.
    if (!d.dragging && (world - d.pressPosition).Length() >= dragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag, d, &IBeginDragHandler::OnBeginDrag);
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            // The drag belongs to another element: the press is cancelled.
            Execute<IPointerUpHandler>(d.pointerPress, d, &IPointerUpHandler::OnPointerUp);
            d.eligibleForClick = false;
            // Cleared so that Up does not send a second OnPointerUp. When one element owns both
            // press and drag, the press survives and can still end in a click.
            d.pointerPress = nullptr;
        }
    }
    // Tested again because OnBeginDrag may have led to Forget clearing the target. The move that
    // starts a drag also delivers its first OnDrag.
    if (d.dragging && d.pointerDrag) {
        Execute<IDragHandler>(d.pointerDrag, d, &IDragHandler::OnDrag);
    }
}

void EventSystem::Up(PointerState& s, Vec2 world) {
    PointerEventData& d = s.data;
    d.delta = world - d.position;
    d.position = world;
    d.worldPosition = {world.x, world.y, 0};
    Element* hit = Raycast(world);
    d.pointerCurrentRaycast = hit;
    // Cleared before the handlers run, so Pointer already returns null for this finger inside
    // them.
    s.down = false;
    if (d.pointerPress) {
        Execute<IPointerUpHandler>(d.pointerPress, d, &IPointerUpHandler::OnPointerUp);
    }
    Element* click = FindHandler<IPointerClickHandler>(hit);
    // The release must resolve to the pressed element, though not to the same hit: pressing a
    // button's label and releasing on its background still clicks. The test follows OnPointerUp,
    // which may have cleared the press.
    if (d.pointerPress && d.pointerPress == click && d.eligibleForClick) {
        Execute<IPointerClickHandler>(click, d, &IPointerClickHandler::OnPointerClick);
    }
    if (d.dragging && d.pointerDrag) {
        Execute<IEndDragHandler>(d.pointerDrag, d, &IEndDragHandler::OnEndDrag);
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    // A lifted finger is no longer over anything.
    UpdateHover(s, nullptr);
}

// The template bodies live in this .cpp, so other sources can link only to the kinds instantiated
// here; a new kind used elsewhere needs its own line.
template Element* EventSystem::FindHandler<IPointerDownHandler>(Element*);
template Element* EventSystem::FindHandler<IPointerClickHandler>(Element*);
template Element* EventSystem::FindHandler<IDragHandler>(Element*);

}  // namespace tw
