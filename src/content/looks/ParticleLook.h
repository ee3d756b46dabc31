#pragma once
// Draws the live particles of the particle system on the same object, each as a small unturned
// square in its own colour (squares are the cheapest thing to fill and suit the blocky world).

#include "engine/render/Renderer.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleLook : public engine::Renderer {
public:
    engine::Bounds LocalBounds() const override;
    void Record(engine::RenderContext& context) const override;
};

// Adds a ParticleLook to the system's object, on the effects layer unless told otherwise.
ParticleLook* AddParticleLook(engine::ParticleSystem& system, int sortingLayer);
ParticleLook* AddParticleLook(engine::ParticleSystem& system);

}  // namespace game
