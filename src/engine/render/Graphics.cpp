/*
 * Passes each blit to the current render system for recording, or does nothing when there is none.
 */
#include "engine/render/Graphics.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material* material) {
    if (RenderSystem* system = RenderSystem::Get()) system->RecordBlit(source, destination, material);
}

}  // namespace engine
