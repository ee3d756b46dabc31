/*
 * Builds the particle bursts that a Breakable throws when it breaks, and the white ramp for its
 * flash. AddBreakEffects calls MakeBreakEffect once for the default burst and, when asked, once
 * for each side, storing the results in the Breakable's fields.
 */
#include "content/BreakEffects.h"

#include <cmath>

#include "content/looks/ParticleLook.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "world/Breakable.h"

namespace game {

engine::ParticleSystem* MakeBreakEffect(engine::Object& parent, const std::string& name,
                                        const BreakEffectStyle& style, const engine::Vector3& direction) {
    engine::Object* o = engine::Object::Create(name, &parent);
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->Looping = false;
    particles->PlayOnAwake = false;
    particles->Duration = style.Lifetime;
    // The style gives the upper ends, and the pieces vary below them: the default style yields
    // lifetimes of 0.3 to 0.5, speeds of 2 to 4 and sizes of 0.09 to 0.15.
    particles->StartLifetime = {style.Lifetime * 0.6f, style.Lifetime};
    particles->StartSpeed = {style.Speed * 0.5f, style.Speed};
    particles->StartSize = {style.Size * 0.6f, style.Size};
    particles->StartColor = style.Color;
    particles->GravityModifier = style.Gravity;
    // In world space the pieces already thrown don't follow the block if it moves.
    particles->Space = engine::SimulationSpace::World;
    particles->RateOverTime = 0;
    particles->Bursts = {{0, style.Count}};
    particles->ColorOverLifetime = true;
    particles->ColorEnd = engine::Color(1, 1, 1, 0);
    // The squared length is tested, so anything shorter than 0.00001 counts as no direction.
    if (direction.SqrMagnitude() < 1e-10f) {
        particles->Shape = engine::ParticleShape::Circle;
        particles->Radius = 0.3f;
    } else {
        // The cone opens along local +y; turn it toward the blow.
        particles->Shape = engine::ParticleShape::Cone;
        particles->Angle = 35;
        particles->Radius = 0.3f;
        // atan2 measures from +x but the cone points along +y, hence the 90 taken off: up gives 90
        // - 90 = 0, left 180 - 90 = 90, right 0 - 90 = -90.
        const float degrees = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg - 90.0f;
        o->SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
    }
    AddParticleLook(*particles);
    o->SetActive(false);
    return particles;
}

void AddBreakEffects(Breakable& breakable, const BreakEffectStyle& style, bool directional) {
    engine::Object& owner = breakable.Owner();
    breakable.BreakParticles = MakeBreakEffect(owner, "BreakParticles", style, engine::Vector3::Zero());
    // Leaves the four side fields untouched.
    if (!directional) return;
    breakable.LeftBreakParticles =
        MakeBreakEffect(owner, "LeftBreakParticles", style, engine::Vector3::Left());
    breakable.RightBreakParticles =
        MakeBreakEffect(owner, "RightBreakParticles", style, engine::Vector3::Right());
    breakable.UpBreakParticles = MakeBreakEffect(owner, "UpBreakParticles", style, engine::Vector3::Up());
    breakable.DownBreakParticles =
        MakeBreakEffect(owner, "DownBreakParticles", style, engine::Vector3::Down());
}

const std::shared_ptr<engine::Texture>& WhiteFlashRamp() {
    // Made on the first call and shared from then on, so a change to this texture would show in
    // every block's flash.
    static const std::shared_ptr<engine::Texture> ramp = [] {
        auto texture = std::make_shared<engine::Texture>("WhiteFlashRamp", 3, 1);
        texture->Fill(engine::Color::White());
        return texture;
    }();
    return ramp;
}

}  // namespace game
