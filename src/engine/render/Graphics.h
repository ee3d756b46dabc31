#pragma once
// Full-target copies through a material, recorded into the frame's draw lists.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Graphics {
public:
    // Draws source over the whole of destination (none: the screen) through material's shader and
    // values as they are now (none: a plain copy). Without a render system nothing is recorded.
    static void Blit(const std::shared_ptr<Texture>& source,
                     const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr);
    static void Blit(const std::shared_ptr<Texture>& source,
                     const std::shared_ptr<RenderTexture>& destination, const Material& material) {
        Blit(source, destination, &material);
    }
};

}  // namespace engine
