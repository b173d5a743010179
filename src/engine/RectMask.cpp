// RectMask and Mask carry only data; their readers are the pointer raycast
// (engine/EventSystem.cpp) and the drawing back end.
#include "engine/RectMask.h"

#include "engine/Element.h"

namespace tw {

const Element* Mask::ShapeElement() const {
    if (shape.Unset()) {
        return element();
    }
    const Element* s = shape.get();
    return s && s->ActiveInHierarchy() ? s : nullptr;
}

bool Mask::ShapeCovers(Vec2 world) const {
    const Element* s = ShapeElement();
    return s && s->ContainsWorldPoint(world);
}

bool Mask::LetsThrough(Vec2 world) const {
    const Element* own = element();
    if (own && !own->ContainsWorldPoint(world)) {
        return false;
    }
    if (shape.Unset()) {
        return true;
    }
    return inverted ? !ShapeCovers(world) : ShapeCovers(world);
}

}  // namespace tw
