#pragma once
// A mesh made by code: vertices in the owner's local space, optional per-vertex colours and
// texture coordinates, and triangles as index triples. Light polygons and generated parts refill
// the same mesh again and again, so the setters copy into buffers that keep their capacity.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name_ = "Mesh") : name(std::move(name_)) {}

    // An axis-aligned rectangle centred on the origin, texture coordinates 0 to 1.
    static Mesh Quad(float width, float height);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Empties every buffer (keeping their capacity).
    void Clear();
    // Also recomputes the bounds.
    void SetVertices(std::span<const Vector3> values);
    void SetColors(std::span<const Color> values);
    void SetUVs(std::span<const Vector2> values);
    // Index triples; a trailing incomplete triple is dropped.
    void SetTriangles(std::span<const int> values);
    void RecalculateBounds();

    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<Color>& Colors() const { return colors; }
    const std::vector<Vector2>& UVs() const { return uvs; }
    const std::vector<int>& Triangles() const { return triangles; }
    int VertexCount() const { return static_cast<int>(vertices.size()); }
    const Bounds& GetBounds() const { return bounds; }
    // Changes with every setter, so a back end knows when to rebuild its copy.
    unsigned long long Version() const { return version; }

private:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    Bounds bounds;
    unsigned long long version = 0;
};

}  // namespace engine
