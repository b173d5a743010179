// Trigger contacts.
//
// Shapes: a box is the element's rectangle (or `size`, centred on the
// rectangle's centre) moved by `offset`, both in local units, carried into
// the world by the element's full transform, so it rotates, scales and skews
// with the element. A circle sits at the same centre with `radius` scaled by
// the larger of the element's two world axis scales. Overlap means shared
// area: shapes that only touch are apart, so tiles laid edge to edge in a
// grid are not in contact.
//
// Delivery: TriggerWorld::Step compares this frame's overlapping pairs with
// the last frame's and delivers, pair by pair in the order the areas were
// added, end for pairs that came apart, then begin for new pairs and stay for
// the others, to every active and enabled ITriggerHandler of both elements.
// When an area goes away (disabled, deactivated or destroyed) its begun
// contacts end at once, so the other side always hears the end. Handlers may
// destroy elements or switch areas during delivery; a pair whose area left
// before its begin was delivered is dropped without any call.

#include "engine/TriggerArea.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"

namespace tw {

namespace {

constexpr float kEpsilon = 1e-4f;
constexpr std::array<std::string_view, 2> kShapeNames = {"Box", "Circle"};

struct WorldShape {
    bool circle = false;
    bool degenerate = false;
    std::array<Vec2, 4> corners{};  // box, counter-clockwise when not mirrored
    Vec2 center;
    float radius = 0;
    Vec2 boundsMin, boundsMax;  // world box around the shape
};

void SetBounds(WorldShape& s) {
    if (s.circle) {
        s.boundsMin = {s.center.x - s.radius, s.center.y - s.radius};
        s.boundsMax = {s.center.x + s.radius, s.center.y + s.radius};
        return;
    }
    s.boundsMin = s.boundsMax = s.corners[0];
    for (Vec2 c : s.corners) {
        s.boundsMin = {std::min(s.boundsMin.x, c.x), std::min(s.boundsMin.y, c.y)};
        s.boundsMax = {std::max(s.boundsMax.x, c.x), std::max(s.boundsMax.y, c.y)};
    }
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

WorldShape ShapeOf(const TriggerArea& area) {
    WorldShape s;
    const Element* e = area.element();
    if (!e) {
        s.degenerate = true;
        return s;
    }
    float xMin, yMin, w, h;
    e->LocalRect(xMin, yMin, w, h);
    Vec2 localCenter = Vec2{xMin + w * 0.5f, yMin + h * 0.5f} + area.offset;
    Affine2 m = e->LocalToWorldMatrix();
    s.center = m.Apply(localCenter);
    if (area.shape == TriggerArea::Shape::Circle) {
        s.circle = true;
        float sx = Vec2{m.a, m.b}.Length(), sy = Vec2{m.c, m.d}.Length();
        s.radius = std::fabs(area.radius) * std::max(sx, sy);
        s.degenerate = !(s.radius > kEpsilon) || !std::isfinite(s.radius);
        SetBounds(s);
        return s;
    }
    Vec2 size = (area.size.x == 0 && area.size.y == 0) ? Vec2{w, h} : area.size;
    Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    s.corners = {
        m.Apply(localCenter + Vec2{-half.x, -half.y}), m.Apply(localCenter + Vec2{half.x, -half.y}),
        m.Apply(localCenter + Vec2{half.x, half.y}), m.Apply(localCenter + Vec2{-half.x, half.y})};
    float area2 = Cross(s.corners[1] - s.corners[0], s.corners[3] - s.corners[0]);
    s.degenerate = !(std::fabs(area2) > kEpsilon) || !std::isfinite(area2);
    SetBounds(s);
    return s;
}

/// Separating-axis test for two parallelograms: apart when the projections
/// on some edge normal do not overlap by more than a hair.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    for (const WorldShape* s : {&a, &b}) {
        for (int i = 0; i < 2; ++i) {
            Vec2 edge = s->corners[static_cast<size_t>(i + 1)] - s->corners[static_cast<size_t>(i)];
            Vec2 axis{-edge.y, edge.x};
            float len = axis.Length();
            if (len <= 0)
                return false;
            axis = axis * (1.0f / len);
            float aMin = INFINITY, aMax = -INFINITY, bMin = INFINITY, bMax = -INFINITY;
            for (Vec2 p : a.corners) {
                float d = Dot(p, axis);
                aMin = std::min(aMin, d), aMax = std::max(aMax, d);
            }
            for (Vec2 p : b.corners) {
                float d = Dot(p, axis);
                bMin = std::min(bMin, d), bMax = std::max(bMax, d);
            }
            if (std::min(aMax, bMax) - std::max(aMin, bMin) <= kEpsilon)
                return false;
        }
    }
    return true;
}

bool InsideBox(const WorldShape& box, Vec2 p) {
    // Inside when p is on the same side of all four edges.
    int positive = 0, negative = 0;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(box.corners[(i + 1) % 4] - box.corners[i], p - box.corners[i]);
        if (c > 0)
            ++positive;
        if (c < 0)
            ++negative;
    }
    return positive == 4 || negative == 4;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

bool CircleBoxOverlap(const WorldShape& circle, const WorldShape& box) {
    if (InsideBox(box, circle.center))
        return true;
    for (size_t i = 0; i < 4; ++i) {
        float d = DistanceToSegment(circle.center, box.corners[i], box.corners[(i + 1) % 4]);
        if (d < circle.radius - kEpsilon)
            return true;
    }
    return false;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.degenerate || b.degenerate)
        return false;
    if (a.circle && b.circle) {
        return (a.center - b.center).Length() < a.radius + b.radius - kEpsilon;
    }
    if (a.circle)
        return CircleBoxOverlap(a, b);
    if (b.circle)
        return CircleBoxOverlap(b, a);
    return BoxesOverlap(a, b);
}

enum class ContactKind { Begin, Stay, End };

/// Calls every active and enabled trigger handler on self's element.
void Deliver(TriggerArea& self, TriggerArea& other, ContactKind kind) {
    Element* e = self.element();
    if (!e || e->IsDestroyed())
        return;
    std::weak_ptr<Element> alive = e->weak_from_this();
    std::vector<Component*> comps;
    for (auto& c : e->Components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (alive.expired() || e->IsDestroyed())
            return;
        bool stillThere = std::any_of(e->Components().begin(), e->Components().end(),
                                      [c](auto& cc) { return cc.get() == c; });
        if (!stillThere || !c->IsActiveAndEnabled())
            continue;
        auto* h = dynamic_cast<ITriggerHandler*>(c);
        if (!h)
            continue;
        switch (kind) {
            case ContactKind::Begin:
                h->OnTriggerEnter2D(other);
                break;
            case ContactKind::Stay:
                h->OnTriggerStay2D(other);
                break;
            case ContactKind::End:
                h->OnTriggerExit2D(other);
                break;
        }
    }
}

void DeliverBoth(TriggerArea& a, TriggerArea& b, ContactKind kind) {
    Deliver(a, b, kind);
    Deliver(b, a, kind);
}

}  // namespace

// --- TriggerArea ---------------------------------------------------------------

void TriggerArea::Describe(FieldIO& io) {
    EnumField(io, *this, "shape", shape, kShapeNames);
    io.Field("size", size);
    io.Field("offset", offset);
    io.Field("radius", radius);
}

void TriggerArea::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        engine->triggers().Add(this);
    } else {
        spdlog::warn("TriggerArea on '{}': no engine runs, the area takes no contacts",
                     element() ? element()->Path() : "?");
    }
}

void TriggerArea::OnDisable() {
    if (Engine* engine = Engine::Current())
        engine->triggers().Remove(this);
}

bool TriggerArea::Overlaps(const TriggerArea& other) const {
    return ShapesOverlap(ShapeOf(*this), ShapeOf(other));
}

// --- TriggerWorld --------------------------------------------------------------

TriggerWorld::Key TriggerWorld::KeyOf(const TriggerArea& a, const TriggerArea& b) {
    return a.serial_ < b.serial_ ? Key{a.serial_, b.serial_} : Key{b.serial_, a.serial_};
}

void TriggerWorld::Add(TriggerArea* a) {
    if (!a || (a->serial_ != 0 && areas_.count(a->serial_)))
        return;
    a->serial_ = nextSerial_++;
    areas_[a->serial_] = a;
}

void TriggerWorld::Remove(TriggerArea* a) {
    if (!a || a->serial_ == 0 || !areas_.count(a->serial_))
        return;
    uint64_t serial = a->serial_;
    areas_.erase(serial);
    a->serial_ = 0;
    // End the area's contacts; collect first, since handlers may remove more areas.
    std::vector<TriggerArea*> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->first.first != serial && it->first.second != serial) {
            ++it;
            continue;
        }
        uint64_t otherSerial = it->first.first == serial ? it->first.second : it->first.first;
        auto other = areas_.find(otherSerial);
        if (it->second.begun && other != areas_.end())
            ended.push_back(other->second);
        it = contacts_.erase(it);
    }
    for (TriggerArea* other : ended) DeliverBoth(*a, *other, ContactKind::End);
}

bool TriggerWorld::InContact(const TriggerArea& a, const TriggerArea& b) const {
    if (a.serial_ == 0 || b.serial_ == 0)
        return false;
    auto it = contacts_.find(KeyOf(a, b));
    return it != contacts_.end() && it->second.begun;
}

void TriggerWorld::Step() {
    // The lists keep their storage from step to step (steps run on the main
    // thread, one at a time), and the contact table is updated in place: a step
    // whose contacts do not change allocates nothing.
    struct StepEntry {
        TriggerArea* area;
        WorldShape shape;
    };
    struct StepEvent {
        ContactKind kind;
        Key key;
        TriggerArea* a;
        TriggerArea* b;
    };
    static std::vector<StepEntry> list;
    static std::vector<StepEvent> events, ends;
    list.clear();
    for (auto& [serial, area] : areas_) {
        WorldShape shape = ShapeOf(*area);
        if (!shape.degenerate)
            list.push_back({area, shape});
    }
    // Sweep along x: only areas whose world boxes overlap in x are tested.
    std::sort(list.begin(), list.end(), [](const StepEntry& a, const StepEntry& b) {
        return a.shape.boundsMin.x < b.shape.boundsMin.x;
    });

    events.clear();
    for (auto& [key, contact] : contacts_) contact.seen = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const WorldShape& si = list[i].shape;
        for (size_t j = i + 1; j < list.size() && list[j].shape.boundsMin.x < si.boundsMax.x; ++j) {
            const WorldShape& sj = list[j].shape;
            if (sj.boundsMin.y >= si.boundsMax.y || sj.boundsMax.y <= si.boundsMin.y)
                continue;
            TriggerArea* a = list[i].area;
            TriggerArea* b = list[j].area;
            if (a->element() == b->element())
                continue;  // one body does not touch itself
            if (!ShapesOverlap(si, sj))
                continue;
            if (b->serial_ < a->serial_)
                std::swap(a, b);
            Key key = KeyOf(*a, *b);
            Contact& contact = contacts_[key];  // a new pair starts not begun
            contact.seen = true;
            events.push_back({contact.begun ? ContactKind::Stay : ContactKind::Begin, key, a, b});
        }
    }
    // Deliver in the order the areas were added, whatever the sweep order.
    std::sort(events.begin(), events.end(),
              [](const StepEvent& x, const StepEvent& y) { return x.key < y.key; });
    ends.clear();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.begun)
            ends.push_back({ContactKind::End, it->first, areas_.at(it->first.first),
                            areas_.at(it->first.second)});
        it = contacts_.erase(it);
    }

    // Every area of this step stays allocated until the frame ends (destroyed
    // elements wait in the graveyard), so the pointers above remain valid;
    // whether a pair still counts is read from contacts_ before each call.
    // Callbacks may add areas and end contacts, but never step the world: the
    // lists stay as they are while they are delivered.
    for (const StepEvent& ev : ends) DeliverBoth(*ev.a, *ev.b, ContactKind::End);
    for (const StepEvent& ev : events) {
        auto it = contacts_.find(ev.key);
        if (it == contacts_.end())
            continue;  // an area of the pair left meanwhile
        if (ev.kind == ContactKind::Begin)
            it->second.begun = true;
        Deliver(*ev.a, *ev.b, ev.kind);
        if (contacts_.count(ev.key))
            Deliver(*ev.b, *ev.a, ev.kind);
    }
}

}  // namespace tw
