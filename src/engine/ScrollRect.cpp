#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Element.h"

namespace tw {

namespace {

/// The element's rectangle as seen from `space`'s local coordinates (the box
/// around its four corners).
void RectIn(const Element* e, const Element* space, Vec2& min, Vec2& max) {
    float x, y, w, h;
    e->LocalRect(x, y, w, h);
    Affine2 toSpace = space->LocalToWorldMatrix().Inverse() * e->LocalToWorldMatrix();
    min = {INFINITY, INFINITY};
    max = {-INFINITY, -INFINITY};
    for (Vec2 c : {Vec2{x, y}, Vec2{x + w, y}, Vec2{x, y + h}, Vec2{x + w, y + h}}) {
        Vec2 p = toSpace.Apply(c);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

}  // namespace

Element* ScrollRect::Viewport() const {
    Element* v = viewport.get();
    return v ? v : element();
}

void ScrollRect::Clamp() {
    Element* c = content.get();
    Element* v = Viewport();
    if (!c || !v)
        return;
    Vec2 cMin, cMax, vMin, vMax;
    RectIn(c, v, cMin, cMax);
    RectIn(v, v, vMin, vMax);
    Vec2 d{0, 0};
    if (horizontal) {
        if (cMax.x - cMin.x < vMax.x - vMin.x)
            d.x = vMin.x - cMin.x;  // narrower than the view: stick to the left edge
        else if (cMin.x > vMin.x)
            d.x = vMin.x - cMin.x;
        else if (cMax.x < vMax.x)
            d.x = vMax.x - cMax.x;
    }
    if (vertical) {
        if (cMax.y - cMin.y < vMax.y - vMin.y)
            d.y = vMax.y - cMax.y;  // shorter than the view: stick to the top edge
        else if (cMax.y < vMax.y)
            d.y = vMax.y - cMax.y;
        else if (cMin.y > vMin.y)
            d.y = vMin.y - cMin.y;
    }
    if (d.x == 0 && d.y == 0)
        return;
    Vec2 world = v->LocalToWorldMatrix().ApplyVector(d);
    Vec3 p = c->Position();
    c->SetPosition({p.x + world.x, p.y + world.y, p.z});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    Element* c = content.get();
    Element* v = Viewport();
    if (!c || !v)
        return;
    dragging_ = true;
    // From the press, not from where the drag threshold was crossed, so the
    // content stays under the finger exactly.
    pointerStart_ = v->WorldToLocal(e.pressPosition);
    contentStart_ = v->WorldToLocal(c->Position().xy());
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_)
        return;
    MoveContent(e.position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_)
        return;
    MoveContent(e.position);
    dragging_ = false;
}

void ScrollRect::MoveContent(Vec2 pointerWorld) {
    Element* c = content.get();
    Element* v = Viewport();
    if (!c || !v) {
        dragging_ = false;
        return;
    }
    // A disabled axis keeps wherever the content is now, even mid-drag.
    Vec2 target = v->WorldToLocal(c->Position().xy());
    Vec2 delta = v->WorldToLocal(pointerWorld) - pointerStart_;
    if (horizontal)
        target.x = contentStart_.x + delta.x;
    if (vertical)
        target.y = contentStart_.y + delta.y;
    Vec2 world = v->LocalToWorld(target);
    Vec3 before = c->LocalPosition();
    c->SetPosition({world.x, world.y, c->Position().z});
    Clamp();
    if (!(c->LocalPosition() == before))
        onValueChanged.Invoke(c->LocalPosition());
}

void ScrollRect::Describe(FieldIO& io) {
    io.Field("content", content);
    io.Field("viewport", viewport);
    io.Field("horizontal", horizontal);
    io.Field("vertical", vertical);
}

}  // namespace tw
