/*
 * Keeps a tree of named elements in which parents own their children by shared pointer, and drives
 * component callbacks as the tree changes. Adding, detaching and toggling elements all end in
 * RefreshActive, which recomputes the cached active flag and passes changes down. World position,
 * rotation and scale are not cached but worked out through the parents on each request. While
 * lifecycle calls are held, components are attached silently, and RunCreate later delivers the
 * callbacks they missed. Destroy detaches first, then tears down the subtree, and leaves the
 * memory to the current engine's graveyard.
 */
#include "engine/Element.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Engine.h"

namespace tw {

namespace {
// A count rather than a flag, so holds can nest; callbacks resume only when every hold has been
// released. Active flags are still updated during a hold.
int gHoldLifecycle = 0;
}

void Element::HoldLifecycle(bool hold) {
    gHoldLifecycle += hold ? 1 : -1;
}

std::shared_ptr<Element> Element::Create(std::string name) {
    auto e = std::shared_ptr<Element>(new Element(std::move(name)));
    e->activeInHierarchy_ = true;  // a parentless element is its own root
    return e;
}

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() {
    // A detached element dropped by its last owner never went through
    // Destroy(): its routines must not outlive their components.
    for (auto& c : components_) c->StopAllRoutines();
}

Element* Element::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Element* Element::CreateChild(std::string name) {
    return AddChild(Create(std::move(name)));
}

Element* Element::AddChild(std::shared_ptr<Element> child) {
    // Refusing the element itself and its ancestors keeps the tree free of cycles, which the
    // unbounded walks along parent_ rely on.
    if (!child || child.get() == this || child->IsAncestorOf(this)) {
        spdlog::error("Element: cannot add '{}' under '{}'", child ? child->name_ : "null", Path());
        return nullptr;
    }
    // The pointer returned by Detach can be dropped here because the child parameter still owns
    // the element.
    if (child->parent_) {
        child->Detach();
    }
    Element* raw = child.get();
    child->parent_ = this;
    children_.push_back(std::move(child));
    // Runs after the child is linked, so callbacks already see it in its new place. Uses raw
    // because child was moved from.
    raw->RefreshActive(activeInHierarchy_);
    return raw;
}

std::shared_ptr<Element> Element::Detach() {
    if (!parent_) {
        return shared_from_this();
    }
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    // Copy the owning pointer before the erase, which could otherwise free this element in the
    // middle of its own method.
    std::shared_ptr<Element> self = *it;
    sib.erase(it);
    parent_ = nullptr;
    // Without a parent, only the element's own flag and its destroyed state decide whether it is
    // active.
    RefreshActive(true);
    return self;
}

void Element::SetParent(Element* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    if (newParent && (newParent == this || IsAncestorOf(newParent))) {
        spdlog::error("Element: cannot move '{}' under its own descendant '{}'", Path(),
                      newParent->Path());
        return;
    }
    // World values must be read before Detach, since they depend on the old parent chain.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (!newParent) {
        // A parentless element lives at the top of the scene, as it would on
        // a device; without a running engine there is no scene to go to.
        Engine* engine = Engine::Current();
        if (!engine) {
            spdlog::error("Element: '{}' needs a parent when no engine runs", Path());
            return;
        }
        newParent = engine->Root();
    }
    std::shared_ptr<Element> self = Detach();
    newParent->AddChild(self);
    if (worldPositionStays) {
        // parent_ is the new parent by now. A world scale of 2 under a parent scale of 4 gives a
        // local scale of 0.5; on an axis where the parent scale is 0, the world value is stored as
        // it is.
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
}

bool Element::IsAncestorOf(const Element* other) const {
    // Starts at other's parent, so an element is not its own ancestor, and null gives false.
    for (const Element* e = other ? other->parent_ : nullptr; e; e = e->parent_) {
        if (e == this)
            return true;
    }
    return false;
}

Element* Element::Root() {
    Element* e = this;
    while (e->parent_) e = e->parent_;
    return e;
}

// Walks one name at a time; among children of the same name the first wins. Empty parts and "."
// are skipped, so an empty path returns this element and "A//B" equals "A/B". ".." climbs, and
// gives null above the root.
Element* Element::Find(std::string_view path) const {
    const Element* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            cur = cur->parent_;
            if (!cur)
                return nullptr;
            continue;
        }
        const Element* next = nullptr;
        for (auto& ch : cur->children_) {
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        cur = next;
    }
    return const_cast<Element*>(cur);
}

Element* Element::FindOrLog(std::string_view path) const {
    Element* e = Find(path);
    if (!e) {
        spdlog::error("Element: no child '{}' under '{}'", path, Path());
    }
    return e;
}

std::string Element::Path() const {
    if (!parent_)
        return name_;
    return parent_->Path() + "/" + name_;
}

int Element::SiblingIndex() const {
    if (!parent_)
        return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this)
            return static_cast<int>(i);
    }
    return 0;
}

void Element::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    std::shared_ptr<Element> self = sib[cur];
    sib.erase(sib.begin() + cur);
    // The index counts positions after the removal. Moving A in [A, B, C] to index 2 leaves [B,
    // C], then gives [B, C, A]; SetAsLastSibling passes 3, which is clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
}

void Element::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Element::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// --- activity ---------------------------------------------------------------

void Element::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Element::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Children depend on their parent only through this value, so when it is unchanged the whole
    // subtree can be skipped.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    // Components first, then children; callbacks may change the tree, so
    // walk a snapshot and stop where the state has moved on.
    if (gHoldLifecycle == 0) {
        // By index, because a callback may add components and reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->created_)
                continue;
            if (now && c->enabled_ && !c->live_) {
                // Set before the callback, so a nested refresh does not call OnEnable a second
                // time.
                c->live_ = true;
                c->OnEnable();
            } else if (!now && c->live_) {
                c->live_ = false;
                c->OnDisable();
                c->StopAllRoutines();
            }
            // A callback toggled this element again, and that nested call has already carried the
            // newer state onward.
            if (activeInHierarchy_ != now)
                return;
        }
    }
    // Copying the shared pointers also keeps each child alive if a callback removes it; such a
    // child is then skipped by the parent check.
    auto snapshot = children_;
    for (auto& ch : snapshot) {
        if (ch->parent_ != this)
            continue;
        ch->RefreshActive(activeInHierarchy_);
    }
}

// --- transform --------------------------------------------------------------

Affine2 Element::LocalToWorldMatrix() const {
    Affine2 local = Affine2::Make({localPosition_.x, localPosition_.y}, localRotation_,
                                  {localScale_.x, localScale_.y});
    // The local transform applies first, then the parent's. Only x and y take part; z is summed
    // separately in Position.
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vec3 Element::Position() const {
    Vec2 p = parent_ ? parent_->LocalToWorld({localPosition_.x, localPosition_.y})
                     : Vec2{localPosition_.x, localPosition_.y};
    float z = localPosition_.z;
    for (Element* e = parent_; e; e = e->parent_) z += e->localPosition_.z;
    return {p.x, p.y, z};
}

void Element::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    Vec2 local = parent_->WorldToLocal({world.x, world.y});
    float parentZ = parent_->Position().z;
    // z is a plain offset, untouched by scale: a world z of 5 under a parent at 3 stores 2.
    localPosition_ = {local.x, local.y, world.z - parentZ};
}

float Element::Rotation() const {
    float r = localRotation_;
    for (Element* e = parent_; e; e = e->parent_) r += e->localRotation_;
    return r;
}

void Element::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->Rotation() : 0.0f);
}

Vec3 Element::LossyScale() const {
    Vec3 s = localScale_;
    for (Element* e = parent_; e; e = e->parent_) {
        s = {s.x * e->localScale_.x, s.y * e->localScale_.y, s.z * e->localScale_.z};
    }
    return s;
}

Vec2 Element::WorldToLocal(Vec2 world) const {
    return LocalToWorldMatrix().Inverse().Apply(world);
}

void Element::LocalRect(float& xMin, float& yMin, float& w, float& h) const {
    w = size_.x;
    h = size_.y;
    // The origin is the pivot, so a 100 x 100 element with pivot (0.5, 0.5) has its minimum corner
    // at (-50, -50).
    xMin = -pivot_.x * w;
    yMin = -pivot_.y * h;
}

bool Element::ContainsWorldPoint(Vec2 world) const {
    bool ok = false;
    Vec2 p = LocalToWorldMatrix().Inverse(&ok).Apply(world);
    // A transform that cannot be inverted, such as one with a zero scale, contains no point.
    if (!ok)
        return false;
    float x, y, w, h;
    LocalRect(x, y, w, h);
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

// --- components -------------------------------------------------------------

Component* Element::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->element_ = this;
    components_.push_back(std::move(c));
    if (gHoldLifecycle == 0) {
        // Added by code, with no layout around it: its parts are found from its element.
        std::string missing;
        if (!raw->Parts().empty() && !raw->BindParts(this, &missing))
            spdlog::error("{}: component {} lacks its parts: {}", Path(), raw->TypeName(), missing);
        raw->created_ = true;
        raw->OnCreate();
        // Checked after OnCreate, which may itself have disabled the component, deactivated or
        // destroyed the element, or already made the component live.
        if (activeInHierarchy_ && raw->enabled_ && !raw->live_ && !destroyed_) {
            raw->live_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

Component* Element::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_) {
        if (typeName == c->TypeName())
            return c.get();
    }
    return nullptr;
}

void Element::RunCreate() {
    // OnCreate everywhere first, so that every component of the subtree can
    // look at the others in OnCreate; then OnEnable where active.
    std::vector<Component*> all;
    // Pushing children in reverse makes the stack yield parents before children and siblings in
    // order: a root with A (holding A1) and B is visited as root, A, A1, B.
    std::vector<Element*> stack{this};
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        for (auto& c : e->components_) {
            if (!c->created_)
                all.push_back(c.get());
        }
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    for (Component* c : all) {
        c->created_ = true;
        c->OnCreate();
    }
    for (Component* c : all) {
        Element* e = c->element_;
        // State is read again here because any OnCreate above may have changed it; live_ prevents
        // a second OnEnable.
        if (!e->destroyed_ && e->activeInHierarchy_ && c->enabled_ && !c->live_) {
            c->live_ = true;
            c->OnEnable();
        }
    }
}

// --- destruction ------------------------------------------------------------

void Element::Destroy(Element* e) {
    if (!e || e->destroyed_)
        return;
    // Holding self keeps the element allocated through the callbacks, even once its parent has let
    // go.
    std::shared_ptr<Element> self = e->Detach();
    e->DestroyRecursive();
    if (Engine* engine = Engine::Current()) {
        // Buried elements are freed when the engine clears its graveyard at the end of a step, so
        // component pointers collected for that frame stay valid.
        engine->Bury(std::move(self));
    }
    // Without an engine the last owner frees it when it lets go.
}

void Element::DestroyRecursive() {
    bool wasActive = activeInHierarchy_;
    // Both flags change before any callback, so code run from OnDisable or OnDestroy sees the
    // element as destroyed, and RefreshActive cannot make it active again.
    destroyed_ = true;
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
        // OnDestroy pairs with OnCreate: a component whose creation was held and never run does
        // not get it.
        if (c->created_) {
            c->OnDestroy();
        }
        // Comes after the callbacks, so routines started inside them are stopped as well.
        c->StopAllRoutines();
        c->EndLife();
    }
    (void)wasActive;
    if (Engine* engine = Engine::Current()) {
        engine->ForgetElement(this);
    }
    // Children stay linked to their destroyed parent and are torn down after it; the snapshot
    // guards the walk against callbacks that alter the list.
    auto snapshot = children_;
    for (auto& ch : snapshot) ch->DestroyRecursive();
}

}  // namespace tw
