/*
 * Builds the dragon that chases the player: one object tree with the Dragon component, its drawn
 * model, particle effects and sound sources, and an animator that times it. The controller runs
 * from Sleep through Wake to Fly, and a landing trigger plays one 8-second perch before going back
 * to Fly. The clips move the child named Model and carry named events, so moves and events share
 * one clock. Event, trigger and child names are plain strings that must match their users exactly.
 */
#include "content/DragonPrefab.h"

#include <memory>

#include "content/Palette.h"
#include "content/Sounds.h"
#include "content/looks/DragonLooks.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/SortingLayers.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "objects/Dragon.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::AnimationClip;
using engine::Object;
using engine::Vector3;

// How high above its perch the flying dragon keeps out of sight.
constexpr float FlightHeight = 14;

// Rate zero with one burst at time 0 gives a single puff of six particles per play, and the
// slightly negative gravity lets them drift upward. The position is in the parent's coordinates,
// so under the model the smoke follows when a clip moves or mirrors it.
engine::ParticleSystem* Smoke(Object* parent, const Vector3& at) {
    Object* o = Object::Create("NostrilSmoke", parent);
    o->SetLocalPosition(at);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->Looping = false;
    p->Duration = 0.4f;
    p->RateOverTime = 0;
    p->Bursts = {{0, 6}};
    p->StartLifetime = {0.6f, 1.2f};
    p->StartSpeed = {0.2f, 0.6f};
    p->StartSize = {0.06f, 0.14f};
    p->StartColor = palette::StoneLight;
    p->GravityModifier = -0.05f;
    p->Angle = 20;
    AddParticleLook(*p, sorting::Effects);
    return p;
}

// The jet from the mouth across the row: a narrow cone, which the fire sweep turns along the row.
engine::ParticleSystem* Flame(Object* root) {
    Object* o = Object::Create("Fire", root);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->Looping = false;
    p->Duration = 0.05f;
    p->RateOverTime = 0;
    p->Bursts = {{0, 6}};
    // Speed times lifetime sets the reach: the slowest, shortest-lived particle covers 14 * 0.35 =
    // 4.9 units, the fastest and longest-lived 20 * 0.55 = 11.
    p->StartLifetime = {0.35f, 0.55f};
    p->StartSpeed = {14, 20};
    p->StartSize = {0.25f, 0.5f};
    p->StartColor = palette::Fire;
    p->ColorOverLifetime = true;
    p->ColorEnd = engine::Color(1, 1, 1, 0);
    p->Angle = 6;
    p->Space = engine::SimulationSpace::World;
    AddParticleLook(*p, sorting::Effects);
    return p;
}

engine::ParticleSystem* Burst(Object* root) {
    Object* o = Object::Create("FireExplosion", root);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->Looping = false;
    p->Duration = 0.3f;
    p->RateOverTime = 0;
    p->Bursts = {{0, 24}};
    p->StartLifetime = {0.2f, 0.45f};
    p->StartSpeed = {2, 5};
    p->StartSize = {0.1f, 0.3f};
    p->StartColor = palette::Fire;
    p->Shape = engine::ParticleShape::Circle;
    p->Radius = 0.3f;
    p->Space = engine::SimulationSpace::World;
    AddParticleLook(*p, sorting::Effects);
    return p;
}

// A perch: hidden for the landing, down on the wall, three breaths of fire, then up and away.
engine::ClipRef PerchClip(const char* name, float facing) {
    AnimationClip::Builder clip(name);
    // The model stands at the perch from time 0 and climbs from 7.5 to 8 s to the height that Fly
    // holds, so the change of state shows no jump. The facing is keyed at both ends to hold it
    // throughout.
    clip.Length(8.0f)
        .Position("Model", {{0, {0, 0, 0}}, {7.5f, {0, 0, 0}}, {8.0f, {0, FlightHeight, 0}}})
        .Scale("Model", {{0, {facing, 1, 1}}, {8.0f, {facing, 1, 1}}})
        .Event(0.5f, "LandEvent")
        .Event(0.5f, "ShakeEvent");
    // Each breath starts its particles 0.05 s before its attack, so the first pair falls at 1.75
    // and 1.8 s. The last attack, at 6.8 s, precedes CanAbortAttack at 7.3 s; a changed
    // DragonFireTimes has to keep that order.
    for (float t : DragonFireTimes) {
        clip.Event(t - 0.05f, "EmitParticles").Event(t, "AttackEvent");
    }
    return clip.Event(7.3f, "CanAbortAttack").Event(7.5f, "LaunchEvent").Done();
}

}  // namespace

engine::AudioSource* AddWorldSound(Object* parent, const char* name, std::shared_ptr<engine::AudioClip> clip,
                                   float volume, bool loop) {
    auto* source = Object::Create(name, parent)->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->SetOutputGroup(engine::AudioGroup::World);
    return source;
}

engine::ControllerRef DragonController() {
    static const engine::ControllerRef controller = [] {
        auto sleep = AnimationClip::Builder("Sleep")
                         .Length(3.0f)
                         .Loop()
                         .Scale("Model", {{0, {1, 1, 1}}, {1.5f, {1.03f, 0.96f, 1}}, {3.0f, {1, 1, 1}}})
                         .Event(0, "DragonSleepStart")
                         .Done();
        // The model lifts 0.4 in the first 1.5 s, then climbs the other 13.6 units; LaunchEvent
        // falls on the key where that climb begins.
        auto wake =
            AnimationClip::Builder("Wake")
                .Length(5.0f)
                .Position("Model", {{0, {0, 0, 0}}, {1.5f, {0, 0.4f, 0}}, {5.0f, {0, FlightHeight, 0}}})
                .Event(0, "PlayNostrilParticles")
                .Event(1.5f, "LaunchEvent")
                .Done();
        auto fly = AnimationClip::Builder("Fly")
                       .Length(1.0f)
                       .Loop()
                       .Position("Model", {{0, {0, FlightHeight, 0}}, {1.0f, {0, FlightHeight, 0}}})
                       .Done();
        // Landings start from any state, while waking needs Sleep and the awake flag. Exit time 1
        // lets a clip finish first, so Fly is entered with the model already at FlightHeight.
        // LandRight passes -1 because the body faces right at scale 1 and has to look left there.
        return engine::AnimatorController::Builder("Dragon")
            .Bool("awake")
            .Trigger("landingRight")
            .Trigger("landingLeft")
            .State("Sleep", sleep)
            .State("Wake", wake)
            .State("Fly", fly)
            .State("LandRight", PerchClip("LandRight", -1))
            .State("LandLeft", PerchClip("LandLeft", 1))
            .AnyState("LandRight")
            .If("landingRight")
            .AnyState("LandLeft")
            .If("landingLeft")
            .Transition("Sleep", "Wake")
            .If("awake")
            .Transition("Wake", "Fly")
            .ExitTime(1)
            .Transition("LandRight", "Fly")
            .ExitTime(1)
            .Transition("LandLeft", "Fly")
            .ExitTime(1)
            .Done();
    }();
    return controller;
}

engine::PrefabRef DragonPrefab() {
    return engine::MakePrefab("Dragon", [](Object* parent) {
        Object* o = Object::Create("Dragon", parent);
        auto* dragon = o->AddComponent<Dragon>();
        // The looks come first because the fields and the smoke below need the model they return.
        // Fire and explosion hang from the root instead, so the clips' mirroring and climbing do
        // not touch them.
        const DragonLook look = AddDragonLooks(o);
        dragon->ghostModel = look.Model;
        dragon->Renderer = look.Body;
        dragon->SleepParticles = {Smoke(look.Model, {1.2f, 0.36f, 0})};
        dragon->FireEffect = Flame(o);
        dragon->FireExplosionEffect = Burst(o);
        dragon->Sleeps = AddWorldSound(o, "Sleeps", SoundEffect(sounds::DragonWake), 0.25f);
        dragon->Wakes = AddWorldSound(o, "Wakes", SoundEffect(sounds::DragonWake));
        dragon->Fire = AddWorldSound(o, "Fire", SoundEffect(sounds::DragonFire));
        dragon->Land = AddWorldSound(o, "Land", SoundEffect(sounds::Land));
        dragon->Launch = AddWorldSound(o, "Launch", SoundEffect(sounds::DragonWake), 0.5f);
        o->AddComponent<engine::Animator>()->SetController(DragonController());
        return o;
    });
}

}  // namespace game
