/*
 * Hands the mesh and its look's main texture to the context.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderContext.h"

namespace engine {

void MeshRenderer::Record(RenderContext& context) const {
    context.AddMesh(*mesh, context.Look().MainTexture);
}

}  // namespace engine
