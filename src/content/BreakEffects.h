#pragma once
// The break effects of breakable objects: small one-shot bursts of pieces, a default one and one per
// side of the blow, wired into a Breakable, and the ramp of the white break flash.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
class ParticleSystem;
class Texture;
}  // namespace engine

namespace game {

class Breakable;

struct BreakEffectStyle {
    engine::Color Color = engine::Color::White();
    int Count = 12;
    float Speed = 4;
    float Size = 0.15f;
    float Lifetime = 0.5f;
    // Times 9.81 units/s² downward.
    float Gravity = 1.5f;
};

// A switched-off child of parent that throws a burst of pieces when played: all around for a zero
// direction, else in a cone along the direction.
engine::ParticleSystem* MakeBreakEffect(engine::Object& parent, const std::string& name,
                                        const BreakEffectStyle& style, const engine::Vector3& direction);
// The default effect, and with directional the four effects that follow the blow.
void AddBreakEffects(Breakable& breakable, const BreakEffectStyle& style, bool directional);
// Every colour replaced by white for the flash frames.
const std::shared_ptr<engine::Texture>& WhiteFlashRamp();

}  // namespace game
