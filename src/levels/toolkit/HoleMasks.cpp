/*
 * Builds two meshes that leave a rectangle open. The cover recomputes its target's box each frame
 * in its own local space, stores it as two corners, and marks the mesh dirty when they change;
 * PopulateMesh later draws from those corners alone. The picture keeps no such state and lays out
 * its frame from its fields on each build.
 */
#include "levels/toolkit/HoleMasks.h"

#include <algorithm>

#include "engine/Element.h"

namespace tw {

// --- HollowOutMask -----------------------------------------------------------------

void HollowOutMask::Describe(FieldIO& io) {
    MeshGraphic::Describe(io);
    io.Field("_target", _target);
}

void HollowOutMask::OnCreate() {
    _cacheTrans = element();
    Refresh();
}

void HollowOutMask::SetTarget(Element* target) {
    _target = target;
    _canRefresh = true;
    Refresh();
}

// The target can move without telling the mask, so each frame makes a refresh due again; SetHole
// keeps an unchanged frame from rebuilding the mesh.
void HollowOutMask::Update(float) {
    _canRefresh = true;
    Refresh();
}

void HollowOutMask::Refresh() {
    if (!_canRefresh) {
        return;
    }
    _canRefresh = false;
    Element* target = _target.get();
    Element* self = _cacheTrans.get();
    if (!target || !self) {
        // An all-zero box stands for no hole, and PopulateMesh answers it with the plain
        // rectangle.
        SetHole({0, 0, 0}, {0, 0, 0});
        return;
    }
    // The box around the target's corners as seen from the mask.
    float x, y, w, h;
    target->LocalRect(x, y, w, h);
    // All four corners are converted, because under rotation any of them may be the outermost. The
    // hole is the upright box around them in the mask's space, so it can be larger than a turned
    // target.
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& c : corners) {
        const Vec2 p = self->WorldToLocal(target->LocalToWorld(c));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    SetHole({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
}

void HollowOutMask::SetHole(Vec3 min, Vec3 max) {
    if (min == _targetMin && max == _targetMax) {
        return;
    }
    _targetMin = min;
    _targetMax = max;
    SetMeshDirty();
}

void HollowOutMask::PopulateMesh(Mesh& mesh) const {
    if (_targetMin == Vec3{0, 0, 0} && _targetMax == Vec3{0, 0, 0}) {
        MeshGraphic::PopulateMesh(mesh);  // the plain rectangle
        return;
    }
    mesh.Clear();
    const Vec2 pivot = element()->Pivot();
    const Vec2 size = element()->Size();
    const float px = pivot.x, py = pivot.y, w = size.x, h = size.y;
    // The index list below relies on this order: 0 to 3 go round the outside from the top left, 4
    // to 7 round the hole the same way. With size 200 by 100 and pivot (0.5, 0.5), the outer
    // corners lie at x = -100 and 100, y = -50 and 50.
    const Vec2 points[8] = {
        {-px * w, (1 - py) * h},      {(1 - px) * w, (1 - py) * h},  // outer top left, right
        {(1 - px) * w, -py * h},      {-px * w, -py * h},            // outer bottom right, left
        {_targetMin.x, _targetMax.y}, {_targetMax.x, _targetMax.y},  // hole top left, right
        {_targetMax.x, _targetMin.y}, {_targetMin.x, _targetMin.y},  // hole bottom right, left
    };
    for (const Vec2& p : points) {
        // Undoes the pivot offset to get a fraction of the rectangle: at width 200 and pivot 0.5,
        // x = -100 gives 0 and x = 50 gives 0.75. A zero side gives 0 instead of a division by
        // zero.
        const Vec2 uv{w > 0 ? p.x / w + px : 0, h > 0 ? p.y / h + py : 0};
        mesh.vertices.push_back({p, color, uv});
    }
    // A ring of eight triangles between the outer rectangle and the hole.
    mesh.indices = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
}

// Asks the target itself, not the stored box, so touches follow its current rectangle even before
// the next refresh.
bool HollowOutMask::IsRaycastLocationValid(Vec2 world) const {
    Element* target = _target.get();
    if (!target) {
        return true;
    }
    // Inside the target's rectangle the touch goes through the hole.
    return !target->ContainsWorldPoint(world);
}

// --- ImageWithHole -----------------------------------------------------------------

void ImageWithHole::Describe(FieldIO& io) {
    MeshGraphic::Describe(io);
    io.Field("Center", Center);
    io.Field("Width", Width);
    io.Field("Height", Height);
    io.Field("borderMin", borderMin);
    io.Field("borderMax", borderMax);
    io.Field("marginMin", marginMin);
    io.Field("marginMax", marginMax);
    io.Field("pixelsPerUnit", pixelsPerUnit);
}

void ImageWithHole::PopulateMesh(Mesh& mesh) const {
    mesh.Clear();
    float rx, ry, rw, rh;
    element()->LocalRect(rx, ry, rw, rh);
    const bool sprited = !sprite.Empty();
    // Zero or negative would break the division below, so it counts as 1.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    const Vec2 mMin = sprited ? marginMin * (1 / ppu) : Vec2{0, 0};
    const Vec2 mMax = sprited ? marginMax * (1 / ppu) : Vec2{0, 0};
    // Outer texture rectangle and the sprite's inner (nine-slice) area.
    const Vec2 outer0{0, 0};
    const Vec2 outer1 = sprited ? Vec2{1, 1} : Vec2{0, 0};
    const Vec2 inner0 = sprited ? borderMin : Vec2{0, 0};
    // borderMax is measured inward from the right and top edges: 0.25 puts the inner edge at 0.75.
    const Vec2 inner1 = sprited ? Vec2{1 - borderMax.x, 1 - borderMax.y} : Vec2{0, 0};

    const Vec2 half{Width * 0.5f, Height * 0.5f};
    // Four corners on a diagonal give the grid lines of a 3 by 3 layout, x from one and y from
    // another. For a rectangle from x = -200 to 200 without margins, and a hole of width 100
    // centred at 0, the lines are -200, -50, 50 and 200. The array u pairs each line with its
    // place in the sprite.
    const Vec2 v[4] = {{rx + mMin.x, ry + mMin.y},
                       Center - half,
                       Center + half,
                       {rx + rw - mMax.x, ry + rh - mMax.y}};
    const Vec2 u[4] = {outer0, inner0, inner1, outer1};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) {
                continue;  // the hole
            }
            mesh.AddQuad({v[i].x, v[j].y}, {v[i + 1].x, v[j + 1].y}, {u[i].x, u[j].y},
                         {u[i + 1].x, u[j + 1].y}, color);
        }
    }
}

}  // namespace tw
