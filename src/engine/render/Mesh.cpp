/*
 * Fills the buffers of a mesh by copying and raises version with each change to them. Bounds
 * follow from the vertices alone, so SetVertices refreshes them and the other setters leave them
 * be.
 */
#include "engine/render/Mesh.h"

namespace engine {

Mesh Mesh::Quad(float width, float height) {
    Mesh m("Quad");
    float hw = width * 0.5f, hh = height * 0.5f;
    const Vector3 v[] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    const Vector2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // With y up, both triangles run clockwise and share the diagonal from corner 0 to 2.
    const int t[] = {0, 2, 1, 0, 3, 2};
    m.SetVertices(v);
    m.SetUVs(uv);
    m.SetTriangles(t);
    m.RecalculateBounds();
    return m;
}

void Mesh::Clear() {
    vertices.clear();
    colors.clear();
    uvs.clear();
    triangles.clear();
    bounds = Bounds();
    ++version;
}

void Mesh::SetVertices(std::span<const Vector3> values) {
    vertices.assign(values.begin(), values.end());
    RecalculateBounds();
    ++version;
}

void Mesh::SetColors(std::span<const Color> values) {
    colors.assign(values.begin(), values.end());
    ++version;
}

void Mesh::SetUVs(std::span<const Vector2> values) {
    uvs.assign(values.begin(), values.end());
    ++version;
}

void Mesh::SetTriangles(std::span<const int> values) {
    // Rounds down to a multiple of three: 8 indices give 8 - 2 = 6.
    size_t n = values.size() - values.size() % 3;
    triangles.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    ++version;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a vertex instead of zero keeps the origin out of the bounds.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
