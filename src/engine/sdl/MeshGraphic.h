#pragma once
// MeshGraphic: a graphic drawn as a list of triangles instead of the plain
// rectangle (pictures with a hole, dimming covers with a cut-out). A subclass
// fills the mesh in PopulateMesh; the renderer asks again only after
// SetMeshDirty, so a mesh that does not change costs nothing to rebuild.
// Positions are in the element's local units (origin at its pivot, y up);
// texture coordinates run 0..1 over the sprite with (0, 0) at its lower left.

#include <vector>

#include "engine/Fields.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace tw {

struct MeshVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  ///< three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Adds a quad from (x0, y0) to (x1, y1): vertices (x0, y0), (x0, y1),
    /// (x1, y1), (x1, y0) and the triangles (n, n+1, n+2), (n+2, n+3, n).
    void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);
    /// Drops triangles that name a vertex that does not exist; true if any was dropped.
    bool DropBadTriangles();
};

class MeshGraphic : public Graphic {
public:
    /// The picture the mesh is textured with; empty draws plain colour.
    SpriteRef sprite;
    /// The renderer's lookup of `sprite` (not a field).
    mutable SpriteHandle drawn;

    /// The default mesh is the element's rectangle.
    virtual void PopulateMesh(Mesh& mesh) const;
    void SetMeshDirty() { dirty_ = true; }
    /// The mesh, rebuilt first when it is marked dirty or the colour changed.
    const Mesh& CurrentMesh();

    void Describe(FieldIO& io) override;

private:
    Mesh mesh_;
    Color builtColor_;
    bool dirty_ = true;
};

}  // namespace tw

namespace tw {

/// A picture with a rectangular hole: the sprite spread over the element's
/// rectangle and cut around a hole of `holeSize` centred at `holeCenter`
/// (local units). Used by the demo layouts; eight quads around the hole.
class FramedPicture : public MeshGraphic {
public:
    TW_COMPONENT(FramedPicture)
    Vec2 holeCenter{0, 0};
    Vec2 holeSize{100, 200};
    void PopulateMesh(Mesh& mesh) const override;
    void Describe(FieldIO& io) override;
};

/// Registers the runtime's own component types (idempotent).
void RegisterRuntimeComponents();

}  // namespace tw
