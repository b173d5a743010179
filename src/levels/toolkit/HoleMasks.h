#pragma once
// Pictures with a hole.
//
// HollowOutMask: a plain coloured cover with a rectangular hole over a target
// element (the usual way to dim a screen around one control). The hole follows
// the target every frame, but the mesh is rebuilt only when the hole changes.
// Touches inside the target's rectangle go through to what lies below; every
// other touch on the mask is taken by it. Without a target it is a full
// rectangle that takes every touch.
//
// ImageWithHole: a picture drawn as a frame around a hole of given centre and
// size, its sprite stretched over the frame like a nine-slice picture: eight
// quads around the middle cell, which is left open. The sprite's nine-slice
// inner area is given by `border` (left, bottom, right, top, as fractions of
// the sprite), its transparent margins by `margins` (in sprite pixels, divided
// by pixelsPerUnit).
//
// Both build their mesh in the element's own local units (origin at its pivot,
// y up).

#include "engine/Events.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/sdl/MeshGraphic.h"

namespace tw {

class HollowOutMask : public MeshGraphic, public IRaycastFilter {
public:
    TW_COMPONENT(HollowOutMask)

    ElementRef _target;
    Vec3 _targetMin{};
    Vec3 _targetMax{};
    bool _canRefresh = true;
    /// The mask's own element, taken when it is created.
    ElementRef _cacheTrans;

    void SetTarget(Element* target);
    /// Recomputes the hole from the target (when a refresh is due).
    void Refresh();

    void OnCreate() override;
    void Update(float dt) override;
    void PopulateMesh(Mesh& mesh) const override;
    bool IsRaycastLocationValid(Vec2 world) const override;
    void Describe(FieldIO& io) override;

private:
    void SetHole(Vec3 min, Vec3 max);
};

class ImageWithHole : public MeshGraphic {
public:
    TW_COMPONENT(ImageWithHole)

    Vec2 Center{0, 0};
    float Width = 100;
    float Height = 200;
    /// The sprite's nine-slice inner area: left, bottom, right, top, as fractions.
    Vec2 borderMin{0, 0};
    Vec2 borderMax{0, 0};
    /// The sprite's transparent margins in pixels: left, bottom / right, top.
    Vec2 marginMin{0, 0};
    Vec2 marginMax{0, 0};
    float pixelsPerUnit = 1;

    void PopulateMesh(Mesh& mesh) const override;
    void Describe(FieldIO& io) override;
};

}  // namespace tw
