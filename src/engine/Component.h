#pragma once
// Components attach behaviour and data to elements. The engine calls the
// lifecycle hooks; a subclass overrides what it needs and never has to call
// the base for the engine to stay consistent:
//   OnCreate   once, when the component exists with its fields set (for a
//              layout: after the whole tree is built and its references bound)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (at the start of the next frame)
//   Update     every frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when its element is destroyed
//
// What a component listens to (Listen), the routines it starts and the
// handles that point at it (ComponentRef, Guard) all end with it: see
// engine/Subscription.h.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Subscription.h"

namespace tw {

class Element;
class Routine;

/// Something a component names in its layout and is handed before it is created:
/// a named part (spine/ScreenPart.h). The layout that builds the component binds
/// it from the layout's root ("./..." from the component's own element), and a
/// part it cannot find is a load error naming the file, the element, the
/// component and the path.
class ComponentPart {
public:
    virtual ~ComponentPart() = default;
    virtual const std::string& path() const = 0;
    virtual bool optional() const = 0;
    /// Finds the part from root; false with what is missing ("no element", "no Image").
    virtual bool Bind(Element* root, std::string* missing) = 0;
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Element* element() const { return element_; }
    /// The registered type name ("Image", "UIMain").
    virtual const char* TypeName() const = 0;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float dt) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Lists the fields a layout may set and a clone copies.
    virtual void Describe(FieldIO& io) {}

    // --- named parts (ComponentPart; spine/ScreenPart.h) ---------------------------
    /// Used by a part: it registers itself with the component it is a member of.
    void AddPart(ComponentPart* part) { parts_.push_back(part); }
    const std::vector<ComponentPart*>& Parts() const { return parts_; }
    /// Binds every part from root; false with each missing one as "PATH: what is
    /// missing", "; " between them. A clone binds from the copy of that root.
    bool BindParts(Element* root, std::string* missing);
    /// The element the parts were bound from (null before).
    Element* PartsRoot() const;

    /// Routines owned by this component (see engine/Routine.h).
    /// Starts (or restarts) the routine under that name; it ends with the component.
    void StartRoutine(const std::string& name, Routine routine);
    bool IsRoutineRunning(const std::string& name) const;
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

    // --- subscriptions and handles (engine/Subscription.h) -----------------------
    /// Subscribes fn to source (a control's listeners, a bus event) for as long
    /// as this component lives; it is never called once the component is destroyed.
    template <class Source, class F>
    void Listen(Source&& source, F&& fn) {
        Own(Subscribe(source, Life(), std::forward<F>(fn)));
    }
    /// Like Listen, but fn is called only while the component is active and enabled
    /// (a screen that follows an event only while it is shown).
    template <class Source, class F>
    void ListenWhileActive(Source&& source, F fn) {
        Own(Subscribe(source, Life(), [this, fn = std::move(fn)](auto&&... args) {
            if (IsActiveAndEnabled()) {
                fn(std::forward<decltype(args)>(args)...);
            }
        }));
    }
    /// Keeps a subscription until the component is destroyed.
    void Own(Subscription subscription) { owned_.push_back(std::move(subscription)); }
    /// fn wrapped so that it does nothing once this component is destroyed: for
    /// callbacks that may arrive late (an SDK answer, a server reply).
    template <class F>
    auto Guard(F fn) const {
        return [life = Life(), fn = std::move(fn)](auto&&... args) {
            if (life.Alive()) {
                fn(std::forward<decltype(args)>(args)...);
            }
        };
    }
    LifeToken Life() const { return LifeToken(life_); }
    bool IsDestroyed() const { return life_->destroyed; }

private:
    friend class Element;
    friend class Engine;
    /// Marks the component destroyed and undoes what it subscribed (Element::Destroy).
    void EndLife();

    std::shared_ptr<ComponentLife> life_ = std::make_shared<ComponentLife>();
    std::vector<Subscription> owned_;
    std::vector<ComponentPart*> parts_;
    std::weak_ptr<Element> partsRoot_;
    Element* element_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable not yet
};

/// A typed weak handle to a component: null once the component is destroyed.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component)  // NOLINT: implicit, like ElementRef
        : component_(component), life_(component ? component->Life() : LifeToken{}) {}
    T* get() const { return life_.Alive() ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* component_ = nullptr;
    LifeToken life_;
};

/// Registry of component types by name, for layouts.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();

    template <class T>
    void Add(const std::string& name) {
        factories_[name] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<Component> Make(const std::string& name) const;
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    /// Every registered name, in name order.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

/// Registers the engine's own component types (idempotent).
void RegisterEngineComponents();

#define TW_COMPONENT(T)                     \
    const char* TypeName() const override { \
        return #T;                          \
    }

}  // namespace tw
