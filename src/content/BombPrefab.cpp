#include "content/BombPrefab.h"

#include "content/Palette.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/SortingLayers.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "objects/Bomb.h"

namespace game {

namespace {

namespace palette = content::palette;

// One burst of the blast, emitted by hand in each cell (it never plays on its own), left where it
// was emitted while the effect moves on.
engine::ParticleSystem* Burst(engine::Object* parent, const char* name, int count, engine::FloatRange speed,
                              engine::FloatRange size, const engine::Color& colour, float gravity) {
    engine::Object* o = engine::Object::Create(name, parent);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->PlayOnAwake = false;
    p->Looping = false;
    p->EmissionEnabled = false;
    p->RateOverTime = 0;
    p->Bursts = {{0, count}};
    p->Space = engine::SimulationSpace::World;
    p->Shape = engine::ParticleShape::Circle;
    p->Radius = 0.35f;
    p->StartLifetime = {0.25f, 0.55f};
    p->StartSpeed = speed;
    p->StartSize = size;
    p->StartColor = colour;
    p->GravityModifier = gravity;
    p->ColorOverLifetime = true;
    p->ColorEnd = engine::Color(1, 1, 1, 0);
    p->MaxParticles = 1200;
    AddParticleLook(*p, sorting::Effects);
    return p;
}

}  // namespace

engine::PrefabRef BombPrefab() {
    return engine::MakePrefab("Bomb", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Bomb", parent);
        o->AddComponent<engine::BoxCollider>()->Size = {0.6f, 0.6f, 0.6f};
        // Never seen in the world: the blast starts where the character stands.
        auto* look = o->AddComponent<engine::SpriteRenderer>();
        look->AddShape(engine::Shape::Circle({0, 0}, 0.27f, palette::Eye));
        look->SetEnabled(false);
        auto* bomb = o->AddComponent<Bomb>();

        // The flames, with the bright core and the smoke that burst with them.
        auto* flames = Burst(o, "FireEffect", 34, {1.2f, 3.2f}, {0.12f, 0.26f}, palette::Fire, -0.15f);
        Burst(&flames->Owner(), "Core", 14, {0.4f, 1.4f}, {0.16f, 0.3f}, palette::Lamp, -0.1f);
        Burst(&flames->Owner(), "Smoke", 5, {0.3f, 1.0f}, {0.2f, 0.34f}, palette::StoneDark, -0.35f);
        bomb->FireEffect = flames;
        return o;
    });
}

}  // namespace game
