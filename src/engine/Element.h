#pragma once
// The element tree. An element has a name, a parent, ordered children (later
// children draw in front), an active flag, a local transform relative to its
// parent's pivot point, a size and a pivot, and components.
//
// Ownership: a parent owns its children through shared pointers; everything
// that must not keep an element alive (tweens, routines, references in
// component fields, event handlers) holds a weak handle and checks it.
// Destroy() detaches an element at once and frees it after the frame, so a
// destroy inside an event, a tween callback or an Update is safe.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace tw {

class Element : public std::enable_shared_from_this<Element> {
public:
    /// A new detached element; the caller holds it until it gets a parent.
    static std::shared_ptr<Element> Create(std::string name = "Element");
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // --- identity and tree -------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Element* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<Element>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Element* Child(size_t index) const;
    /// Creates a new child at the end of the children.
    Element* CreateChild(std::string name);
    /// Adds a detached element as the last child (local transform kept).
    Element* AddChild(std::shared_ptr<Element> child);
    /// Moves this element under newParent (null detaches it: the caller must
    /// hold it, see Detach). worldPositionStays keeps its world position,
    /// rotation and scale; otherwise its local values are kept.
    void SetParent(Element* newParent, bool worldPositionStays = true);
    /// Removes this element from its parent and hands back the owning pointer.
    std::shared_ptr<Element> Detach();
    bool IsAncestorOf(const Element* other) const;
    Element* Root();

    /// A descendant by "/"-separated child names ("Content/trsTarget"); null if none.
    Element* Find(std::string_view path) const;
    /// Like Find, but logs an error naming the path and this element when missing.
    Element* FindOrLog(std::string_view path) const;
    /// The component T of the descendant at path (logged when the element is missing).
    template <class T>
    T* FindComponent(std::string_view path) const {
        Element* e = FindOrLog(path);
        return e ? e->GetComponent<T>() : nullptr;
    }
    /// The names from the root down, joined by "/".
    std::string Path() const;

    // --- sibling order -----------------------------------------------------
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();  ///< bring to front
    void SetAsFirstSibling();

    // --- activity ----------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- transform ---------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    /// Rotation about z in degrees, counter-clockwise.
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    /// World position of the pivot point (z adds up along the parents).
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    /// World scale, derived through the parents (exact without skew).
    Vec3 LossyScale() const;
    /// Local space of this element (origin at its pivot) to world and back.
    Affine2 LocalToWorldMatrix() const;
    Vec2 LocalToWorld(Vec2 local) const { return LocalToWorldMatrix().Apply(local); }
    Vec2 WorldToLocal(Vec2 world) const;
    /// The element's rectangle in its local space: (xMin, yMin, width, height).
    void LocalRect(float& xMin, float& yMin, float& w, float& h) const;
    /// Does the world point fall inside the element's rectangle?
    bool ContainsWorldPoint(Vec2 world) const;

    // --- components --------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>())
            return t;
        return AddComponent<T>();
    }
    /// Depth-first, this element first; inactive elements only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && parent_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf_)
                continue;
            if (T* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_)
            return;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Element* e = this; e; e = e->parent_) {
            if (T* t = e->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* GetComponentByName(std::string_view typeName) const;

    // --- cloning and destruction --------------------------------------------
    /// Copies this subtree with its components' fields under parent (null:
    /// detached, returned through `owner`). References inside the subtree point
    /// into the copy; references outside it keep their target. The copy gets
    /// OnCreate, and OnEnable where active.
    Element* Clone(Element* parent, std::shared_ptr<Element>* owner = nullptr) const;
    /// Detaches at once (OnDisable/OnDestroy run now) and frees after the frame.
    static void Destroy(Element* e);
    bool IsDestroyed() const { return destroyed_; }

    /// Runs OnCreate (and OnEnable where active) for components of the subtree
    /// that were added while lifecycle calls were held (layouts do this).
    void RunCreate();

    /// Internal: set by the layout loader while it builds a subtree.
    static void HoldLifecycle(bool hold);

private:
    explicit Element(std::string name);
    Component* Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void DestroyRecursive();
    Element* CloneInto(Element* parent,
                       std::vector<std::pair<const Element*, Element*>>& map) const;

    std::string name_;
    Element* parent_ = nullptr;
    std::vector<std::shared_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once under an active chain up to a root
    bool destroyed_ = false;
    bool isRoot_ = false;
    Vec3 localPosition_{};
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    std::shared_ptr<Element> keepAlive_;  // holds a detached copy while it is cloned

    friend class Engine;
    friend class Component;
};

}  // namespace tw
