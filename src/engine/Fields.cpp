/*
 * Converts sprite references to and from text, and resolves weak element references so that a
 * destroyed element reads as null.
 */
#include "engine/Fields.h"

#include "engine/Element.h"

namespace tw {

std::string SpriteRef::ToString() const {
    if (Empty())
        return "-";
    if (name.empty())
        return atlas;
    return atlas + ":" + name;
}

SpriteRef SpriteRef::Parse(const std::string& text) {
    SpriteRef r;
    // Only the first colon splits: "a:b:c" gives atlas "a" and name "b:c".
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        r.atlas = text;
    } else {
        r.atlas = text.substr(0, colon);
        r.name = text.substr(colon + 1);
    }
    return r;
}

ElementRef::ElementRef(Element* e) {
    // A null element leaves the reference unset.
    if (e)
        ref_ = e->weak_from_this();
}

Element* ElementRef::get() const {
    auto p = ref_.lock();
    if (!p || p->IsDestroyed())
        return nullptr;
    return p.get();  // owned by its parent or the graveyard for this frame
}

}  // namespace tw
