#pragma once
// Component fields as data. A component lists its fields once in Describe();
// the same list loads it from a layout, copies it when an element is cloned,
// and remaps references to elements of the cloned subtree.

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace tw {

class Element;

/// A sprite by atlas and name ("Atlas/UIMain", "btn_start"); a single picture
/// has an empty name ("Image/logo").
struct SpriteRef {
    std::string atlas;
    std::string name;
    bool Empty() const { return atlas.empty() && name.empty(); }
    bool operator==(const SpriteRef&) const = default;
    /// "atlas:name" or "atlas" for a single picture, "-" when empty.
    std::string ToString() const;
    static SpriteRef Parse(const std::string& text);
};

/// A sprite reference as a renderer last resolved it: drawing the same
/// reference again finds its picture by `id`, without building its path.
struct SpriteHandle {
    SpriteRef resolved;
    int id = -1;
};

/// A weak reference to an element that a component field holds; it reads as
/// null once the element is destroyed.
class ElementRef {
public:
    ElementRef() = default;
    ElementRef(Element* e);  // NOLINT: implicit on purpose, refs are assigned from elements
    Element* get() const;
    Element* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ElementRef& o) const { return get() == o.get(); }
    /// Never pointed at an element (as opposed to one that is gone now).
    bool Unset() const {
        const std::weak_ptr<Element> none;
        return !ref_.owner_before(none) && !none.owner_before(ref_);
    }

private:
    std::weak_ptr<Element> ref_;
};

/// Visits the fields of a component, in one of two directions.
class FieldIO {
public:
    virtual ~FieldIO() = default;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, SpriteRef& v) = 0;
    virtual void Field(const char* name, ElementRef& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, std::vector<SpriteRef>& v) = 0;
    virtual void Field(const char* name, std::vector<ElementRef>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<Color>& v) = 0;
    /// Structured data a component parses itself (animation states and the like).
    virtual void Field(const char* name, Json::Value& v) = 0;

    /// A component reports a field whose value it cannot take (a layout load
    /// turns this into a load error; elsewhere it is only logged).
    virtual void Fail(const char* name, const std::string& why) { (void)name, (void)why; }

    /// Enums travel as their integer value.
    template <class E>
    void Enum(const char* name, E& v) {
        int i = static_cast<int>(v);
        Field(name, i);
        v = static_cast<E>(i);
    }
};

}  // namespace tw
