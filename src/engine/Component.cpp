/*
 * Carries out a component's switching on and off, the binding of its named parts, the end of its
 * subscriptions, and the creation of components by registered name. SetEnabled uses live_ to keep
 * OnEnable and OnDisable paired, whatever order the flags change in. Routine calls are forwarded
 * to the current Engine under this component and a name; with no engine they do nothing.
 */
#include "engine/Component.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Routine.h"

namespace tw {

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // Here only the flag has changed: no hook runs before creation, without an element or on a
    // destroyed one.
    if (!created_ || !element_ || element_->IsDestroyed())
        return;
    if (on && element_->ActiveInHierarchy() && !live_) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        live_ = true;
        OnEnable();
    } else if (!on && live_) {
        live_ = false;
        OnDisable();
    }
}

bool Component::BindParts(Element* root, std::string* missing) {
    std::string all;
    if (root) {
        partsRoot_ = root->weak_from_this();
    }
    for (ComponentPart* part : parts_) {
        // "./..." starts at the component's own element (a piece that is copied).
        Element* from = part->path().rfind("./", 0) == 0 ? element_ : root;
        // Stays as the reason when from is null, since Bind is then not called.
        std::string why = "no element";
        // Optional parts are still tried, but their failure is ignored. Failures don't end the
        // loop, so two give "a: no element; b: no Image".
        if ((from && part->Bind(from, &why)) || part->optional()) {
            continue;
        }
        all += (all.empty() ? "" : "; ") + part->path() + ": " + why;
    }
    if (missing) {
        *missing = all;
    }
    return all.empty();
}

Element* Component::PartsRoot() const {
    // The lock ends on return, so the raw pointer does not keep the element alive.
    auto root = partsRoot_.lock();
    return root && !root->IsDestroyed() ? root.get() : nullptr;
}

void Component::EndLife() {
    life_->destroyed = true;
    // Undone after the flag is set, so an undo that reaches back finds the
    // component already out of reach; moved out first, so an undo that
    // subscribes again cannot grow the list being cleared.
    auto owned = std::move(owned_);
    owned_.clear();
    // The undos run here; a subscription they add lands in owned_ and stays there.
    owned.clear();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && element_ && element_->ActiveInHierarchy() && !element_->IsDestroyed();
}

void Component::StartRoutine(const std::string& name, Routine routine) {
    if (Engine* engine = Engine::Current()) {
        engine->routines().Start(this, name, std::move(routine));
    }
}

void Component::StopRoutine(const std::string& name) {
    if (Engine* engine = Engine::Current()) {
        engine->routines().Stop(this, name);
    }
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::Current()) {
        engine->routines().StopAll(this);
    }
}

bool Component::IsRoutineRunning(const std::string& name) const {
    Engine* engine = Engine::Current();
    return engine && engine->routines().IsRunning(this, name);
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

std::unique_ptr<Component> ComponentRegistry::Make(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end())
        return nullptr;
    return it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

}  // namespace tw
