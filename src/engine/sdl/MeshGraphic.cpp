/*
 * Builds triangle lists for graphics that are not plain rectangles and caches them until they are
 * out of date. CurrentMesh is the way in: it calls the virtual PopulateMesh when needed and
 * filters the result, so the renderer gets no index outside the vertex list. Code that changes a
 * field other than the colour directly must call SetMeshDirty.
 */
#include "engine/sdl/MeshGraphic.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Element.h"

namespace tw {

void Mesh::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    int n = static_cast<int>(vertices.size());
    vertices.push_back({{p0.x, p0.y}, color, {uv0.x, uv0.y}});
    vertices.push_back({{p0.x, p1.y}, color, {uv0.x, uv1.y}});
    vertices.push_back({{p1.x, p1.y}, color, {uv1.x, uv1.y}});
    vertices.push_back({{p1.x, p0.y}, color, {uv1.x, uv0.y}});
    indices.insert(indices.end(), {n, n + 1, n + 2, n + 2, n + 3, n});
}

bool Mesh::DropBadTriangles() {
    int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(indices.size());
    // One or two indices left over at the end form no triangle; they are not copied and so count
    // as dropped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;
        kept.insert(kept.end(), {a, b, c});
    }
    bool dropped = kept.size() != indices.size();
    indices = std::move(kept);
    return dropped;
}

void MeshGraphic::PopulateMesh(Mesh& mesh) const {
    mesh.Clear();
    if (!element())
        return;
    float x, y, w, h;
    element()->LocalRect(x, y, w, h);
    mesh.AddQuad({x, y}, {x + w, y + h}, {0, 0}, {1, 1}, color);
}

// The flag and colour are recorded before the rebuild. The colour is compared because it is baked
// into the vertices, so a fade rebuilds the mesh without being marked dirty.
const Mesh& MeshGraphic::CurrentMesh() {
    if (dirty_ || builtColor_ != color) {
        dirty_ = false;
        builtColor_ = color;
        PopulateMesh(mesh_);
        if (mesh_.DropBadTriangles()) {
            spdlog::error(
                "mesh of '{}' names vertices it does not have; those triangles are dropped",
                element() ? element()->Path() : "?");
        }
    }
    return mesh_;
}

void MeshGraphic::Describe(FieldIO& io) {
    Graphic::Describe(io);
    io.Field("sprite", sprite);
    // Fields may have been given new values through io, so the mesh is rebuilt at the next
    // request.
    dirty_ = true;
}

}  // namespace tw

namespace tw {

void FramedPicture::PopulateMesh(Mesh& mesh) const {
    mesh.Clear();
    if (!element())
        return;
    float x, y, w, h;
    element()->LocalRect(x, y, w, h);
    if (w <= 0 || h <= 0)
        return;
    // Hole corners, kept inside the rectangle so the quads never fold over.
    float hx0 = std::clamp(holeCenter.x - holeSize.x * 0.5f, x, x + w);
    float hx1 = std::clamp(holeCenter.x + holeSize.x * 0.5f, hx0, x + w);
    float hy0 = std::clamp(holeCenter.y - holeSize.y * 0.5f, y, y + h);
    float hy1 = std::clamp(holeCenter.y + holeSize.y * 0.5f, hy0, y + h);
    float xs[4] = {x, hx0, hx1, x + w};
    // The four cuts per axis make a 3 x 3 grid whose middle cell is the hole. With x = 0, w = 400,
    // centre 200 and hole width 100, xs is 0, 150, 250, 400, and the first column covers 0 to
    // 0.375 of the sprite.
    float ys[4] = {y, hy0, hy1, y + h};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            Vec2 p0{xs[i], ys[j]}, p1{xs[i + 1], ys[j + 1]};
            mesh.AddQuad(p0, p1, {(p0.x - x) / w, (p0.y - y) / h}, {(p1.x - x) / w, (p1.y - y) / h},
                         color);
        }
    }
}

void FramedPicture::Describe(FieldIO& io) {
    MeshGraphic::Describe(io);
    io.Field("holeCenter", holeCenter);
    io.Field("holeSize", holeSize);
}

void RegisterRuntimeComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = ComponentRegistry::Instance();
    r.Add<FramedPicture>("FramedPicture");
    // AudioSource is added just when the name is still free, so an earlier registration stays in
    // force.
    if (!r.Has("AudioSource"))
        r.Add<AudioSource>("AudioSource");
}

}  // namespace tw
