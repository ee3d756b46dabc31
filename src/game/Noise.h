#pragma once
// A noise made at a world position: the character's hits make them; the chasing dragon and the
// pigeons listen for them through Game::OnNoise.

#include "engine/core/Math.h"

namespace game {

struct Noise {
    engine::Vector3 Position;

    Noise() = default;
    explicit Noise(const engine::Vector3& position) : Position(position) {}
};

}  // namespace game
