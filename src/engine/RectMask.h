#pragma once
// Masks clip what their subtree shows (and where the pointer can hit it) to
// the element's shape. Both are data here: the raycast clips hits to the
// element's rectangle, and the drawing back end clips pictures.
//   RectMask  clips to the element's rectangle; the element itself draws as usual.
//   Mask      clips to the shape of the element's own picture (its Image);
//             showMaskGraphic=false hides that picture while it still clips.
//             With `shape` set, the element and its subtree are clipped to the
//             picture of that other element where it stands (a lens that moves
//             over still pictures), and the element's own picture is clipped
//             with them; `inverted` keeps what lies outside the shape instead
//             (the ordinary picture around the lens). A shape element that is
//             gone or hidden covers nothing.

#include "engine/Component.h"
#include "engine/Fields.h"

namespace tw {

class Element;

class RectMask : public Component {
public:
    TW_COMPONENT(RectMask)
};

class Mask : public Component {
public:
    TW_COMPONENT(Mask)
    bool showMaskGraphic = true;
    /// The element whose picture gives the shape; none: this element's own.
    ElementRef shape;
    /// Keep what lies outside the shape instead of inside it.
    bool inverted = false;

    /// The element whose picture clips: `shape` when set, else the mask's own.
    const Element* ShapeElement() const;
    /// Does the shape cover the world point (its rectangle; nothing when hidden)?
    bool ShapeCovers(Vec2 world) const;
    /// May a hit at the world point reach the masked subtree?
    bool LetsThrough(Vec2 world) const;

    void Describe(FieldIO& io) override {
        io.Field("showMaskGraphic", showMaskGraphic);
        io.Field("shape", shape);
        io.Field("inverted", inverted);
    }
};

}  // namespace tw
