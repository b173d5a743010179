#pragma once
// Masks clip what their subtree shows (and where the pointer can hit it) to
// the element's shape. Both are data here: the raycast clips hits to the
// element's rectangle, and the drawing back end clips pictures.
//   RectMask  clips to the element's rectangle; the element itself draws as usual.
//   Mask      clips to the shape of the element's own picture (its Image);
//             showMaskGraphic=false hides that picture while it still clips.

#include "engine/Component.h"

namespace tw {

class RectMask : public Component {
public:
    TW_COMPONENT(RectMask)
};

class Mask : public Component {
public:
    TW_COMPONENT(Mask)
    bool showMaskGraphic = true;
    void Describe(FieldIO& io) override { io.Field("showMaskGraphic", showMaskGraphic); }
};

}  // namespace tw
