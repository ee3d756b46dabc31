#pragma once
// Draws a mesh made by code (light polygons, generated parts, full-screen pictures). The mesh
// lives with the renderer; code that rebuilds it every few frames refills the same mesh.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : mesh(std::make_shared<Mesh>()) {}

    // Never none: a renderer without a mesh of its own has an empty one.
    Mesh& GetMesh() { return *mesh; }
    const Mesh& GetMesh() const { return *mesh; }
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = value ? std::move(value) : std::make_shared<Mesh>(); }

    // The picture the mesh's texture coordinates sample: "_MainTex" of the look, when set.
    Bounds LocalBounds() const override { return mesh->GetBounds(); }
    void Record(RenderContext& context) const override;

private:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
