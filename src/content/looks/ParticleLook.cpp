/*
 * Draws a particle system's particles as squares through the engine's renderer interface.
 * LocalBounds and Record both look up the system on the same object at each call and convert
 * positions with LocalOf, so nothing is stored that could go stale. AddParticleLook attaches the
 * component.
 */
#include "content/looks/ParticleLook.h"

#include <algorithm>

#include "content/looks/SortingLayers.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"

namespace game {

namespace {

// The particle's centre in the renderer's local space.
engine::Vector3 LocalOf(const engine::ParticleSystem& system, const engine::Particle& p) {
    // Particles simulated in local space are already in the renderer's space; others must be
    // brought back through the owner's transform.
    if (system.Space == engine::SimulationSpace::Local) return p.Position;
    return system.Owner().InverseTransformPoint(p.Position);
}

}  // namespace

engine::Bounds ParticleLook::LocalBounds() const {
    const auto* system = GetComponent<engine::ParticleSystem>();
    if (!system || system->ParticleCount() == 0) return {};
    bool any = false;
    engine::Vector3 lo, hi;
    for (const engine::Particle& p : system->Particles()) {
        const engine::Vector3 c = LocalOf(*system, p);
        // A negative size counts as zero, which keeps the low corner from passing the high one.
        const float h = std::max(p.Size, 0.0f) * 0.5f;
        const engine::Vector3 a{c.x - h, c.y - h, c.z}, b{c.x + h, c.y + h, c.z};
        // The first particle sets both corners; starting from default vectors could stretch the
        // box to the origin.
        if (!any) {
            lo = a;
            hi = b;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
    return engine::Bounds::FromMinMax(lo, hi);
}

void ParticleLook::Record(engine::RenderContext& context) const {
    const auto* system = GetComponent<engine::ParticleSystem>();
    if (!system || system->ParticleCount() == 0) return;
    // Turned back against the object's own turn, so the squares stay upright on screen.
    const float upright = -Owner().EulerAngles().z;
    for (const engine::Particle& p : system->Particles()) {
        // Written as a negation so that a NaN size is skipped too.
        if (!(p.Size > 0) || p.Color.a <= 0) continue;
        const engine::Vector3 c = LocalOf(*system, p);
        context.AddShape(engine::Shape::Rect({c.x, c.y}, {p.Size, p.Size}, p.Color).WithRotation(upright));
    }
}

ParticleLook* AddParticleLook(engine::ParticleSystem& system, int sortingLayer) {
    // An existing look is reused, so a second call changes the layer instead of drawing the
    // particles twice.
    auto* look = system.Owner().GetComponent<ParticleLook>();
    if (!look) look = system.Owner().AddComponent<ParticleLook>();
    look->SetSortingLayer(sortingLayer);
    return look;
}

ParticleLook* AddParticleLook(engine::ParticleSystem& system) {
    return AddParticleLook(system, sorting::Effects);
}

}  // namespace game
