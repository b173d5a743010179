#pragma once
// Named parts: a member that names the element (and the component on it) the
// rules of a screen or of any component need, found by its path once, before
// the owner's first hook runs. A part that is missing is reported with the
// layout, the path and what was wanted, so a broken layout is found by the
// test that builds every layout rather than by a player.
//
//   class UILevel1 : public Level {
//       Part<Element> trsTarget{this, "Content/trsTarget"};
//       Part<Image> imgC{this, "Content/imgC"};
//       PartList<Button> keys{this, "Content/trsKeyboard"};      // its children
//       PartList<Text> digits{this, "Content/trsPassWord", 4};   // at least four
//       Part<Button> btnStore{this, "BG/btnStore", kOptional};    // may be absent
//   };
//
// On a screen (UIBase) the paths start at the screen's root; the screen binds
// them when it is created, and one that is missing keeps the screen's hooks
// from running (the controller skips such a level like a gap). On any other
// component the paths start at the root of the layout that made it, like the
// layout's own references ("Content/Lift" from a piece of a level), and a path
// that starts with "./" at the component's own element ("./txtNum", for a
// piece that is copied); a missing one makes loading that layout fail. A
// component added by code finds its parts from its own element.
//
// A part holds its element weakly: it reads as null once the element is
// destroyed (a level may destroy what it found).

#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Fields.h"

namespace tw {

class UIBase;

/// The type-independent side of a part: its path and how it binds.
class ScreenPartBase : public ComponentPart {
public:
    /// A part of a screen: bound when the screen is created.
    ScreenPartBase(UIBase* owner, std::string path, bool optional);
    /// A part of any other component: bound by the layout that makes it.
    ScreenPartBase(Component* owner, std::string path, bool optional);
    ScreenPartBase(const ScreenPartBase&) = delete;
    ScreenPartBase& operator=(const ScreenPartBase&) = delete;

    const std::string& path() const override { return path_; }
    bool optional() const override { return optional_; }

protected:
    /// "Image" for tw::Image, "element" for a bare element.
    template <class T>
    static std::string WantedName() {
        if constexpr (std::is_same_v<T, Element>) {
            return "element";
        } else {
            return Demangled(typeid(T).name());
        }
    }
    static std::string Demangled(const char* mangled);

private:
    std::string path_;
    bool optional_;
};

/// Passed to a part that a screen can do without.
inline constexpr struct OptionalPart {
} kOptional;

/// One element of the screen, or the component T on it.
template <class T>
class Part : public ScreenPartBase {
public:
    Part(UIBase* owner, std::string path) : ScreenPartBase(owner, std::move(path), false) {}
    Part(UIBase* owner, std::string path, OptionalPart)
        : ScreenPartBase(owner, std::move(path), true) {}
    Part(Component* owner, std::string path) : ScreenPartBase(owner, std::move(path), false) {}
    Part(Component* owner, std::string path, OptionalPart)
        : ScreenPartBase(owner, std::move(path), true) {}

    T* get() const {
        Element* e = element_.get();
        if (!e) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Element>) {
            return e;
        } else {
            return component_;
        }
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Element* element() const { return element_.get(); }

    bool Bind(Element* root, std::string* missing) override {
        Element* e = root->Find(path());
        if (!e) {
            *missing = "no element";
            return false;
        }
        if constexpr (!std::is_same_v<T, Element>) {
            component_ = e->GetComponent<T>();
            if (!component_) {
                *missing = "no " + WantedName<T>();
                return false;
            }
        }
        element_ = e;
        return true;
    }

private:
    ElementRef element_;
    T* component_ = nullptr;  // read only while element_ is alive
};

/// The children of a container, in child order, each the element itself or its
/// component T; a child without T is a missing part, and so is a container with
/// fewer children than the list says it needs.
template <class T>
class PartList : public ScreenPartBase {
public:
    PartList(UIBase* owner, std::string containerPath, size_t needs = 0)
        : ScreenPartBase(owner, std::move(containerPath), false), needs_(needs) {}
    PartList(Component* owner, std::string containerPath, size_t needs = 0)
        : ScreenPartBase(owner, std::move(containerPath), false), needs_(needs) {}

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// Item i, or null when it was destroyed (or i is out of range).
    T* operator[](size_t i) const {
        if (i >= items_.size()) {
            return nullptr;
        }
        Element* e = items_[i].element.get();
        if (!e) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Element>) {
            return e;
        } else {
            return items_[i].component;
        }
    }
    Element* container() const { return container_.get(); }

    bool Bind(Element* root, std::string* missing) override {
        Element* c = root->Find(path());
        if (!c) {
            *missing = "no element";
            return false;
        }
        if (c->ChildCount() < needs_) {
            *missing = std::to_string(c->ChildCount()) + " children, and it needs " +
                       std::to_string(needs_);
            return false;
        }
        container_ = c;
        items_.clear();
        for (size_t i = 0; i < c->ChildCount(); ++i) {
            Element* child = c->Child(i);
            Item item{child, nullptr};
            if constexpr (!std::is_same_v<T, Element>) {
                item.component = child->GetComponent<T>();
                if (!item.component) {
                    *missing = "child " + child->Name() + " has no " + WantedName<T>();
                    return false;
                }
            }
            items_.push_back(item);
        }
        return true;
    }

private:
    struct Item {
        ElementRef element;
        T* component;
    };
    ElementRef container_;
    std::vector<Item> items_;
    size_t needs_;
};

}  // namespace tw
