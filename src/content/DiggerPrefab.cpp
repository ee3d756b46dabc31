/*
 * Builds the playable character as one object tree: a root with the grid box, the body and the
 * game components, a model that is animated, and a child for each effect and sound. The digger
 * component is the hub, holding pointers to the parts it drives, so each part is created first and
 * then assigned to it. Sounds are synthesised in code and kept by name, while particles and
 * sources belong to each character. The finished tree is offered as a single prefab that the
 * character scenes instantiate and then adapt.
 */
#include "content/DiggerPrefab.h"

#include <memory>
#include <string>

#include "content/DiggerAnimations.h"
#include "content/Palette.h"
#include "content/Sounds.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/AudioSourceController.h"
#include "game/Layer.h"
#include "player/Digger.h"
#include "player/DiggerEventRelay.h"
#include "world/Breakable.h"
#include "world/Walker.h"

namespace game {

namespace {

using engine::AudioClip;
using engine::Color;
using engine::Object;
using engine::ParticleSystem;
using engine::Shape;
using engine::Waveform;

namespace palette = content::palette;
// Hammer handle and the dust the character raises.
constexpr Color Wood = palette::EarthDark;
constexpr Color Dust = palette::EarthLight;

// The names "Model" and "Hammer" are a contract: the character scenes find the first by name and
// the clips move the second by its path. Renaming either breaks that link without a compile error.
Object* BuildModel(Object* root) {
    Object* model = Object::Create("Model", root);
    auto* body = model->AddComponent<engine::SpriteRenderer>();
    body->AddShape(Shape::RoundedRect({0, -0.18f}, {0.56f, 0.5f}, 0.1f, palette::Overall));
    body->AddShape(Shape::Circle({0, 0.2f}, 0.2f, palette::Skin));
    body->AddShape(Shape::RoundedRect({0, 0.32f}, {0.46f, 0.14f}, 0.06f, palette::Helmet));
    body->AddShape(Shape::Circle({0.1f, 0.36f}, 0.05f, palette::CoinShine));
    body->AddShape(Shape::Circle({0.08f, 0.18f}, 0.03f, palette::Eye));
    Object* hammer = Object::Create("Hammer", model);
    // This point is the pivot of the swing. The handle and head are drawn away from it, up and to
    // the right, so turning the object sweeps them in an arc. The small negative depth puts the
    // tool in front of the body.
    hammer->SetLocalPosition({0.2f, -0.05f, -0.01f});
    auto* tool = hammer->AddComponent<engine::SpriteRenderer>();
    tool->AddShape(Shape::Rect({0.12f, 0.12f}, {0.05f, 0.34f}, Wood).WithRotation(-45));
    tool->AddShape(Shape::Rect({0.25f, 0.25f}, {0.2f, 0.1f}, palette::Stone).WithRotation(-45));
    return model;
}

// A single puff: the rate is zero, so all particles come from the burst at time 0. A speed of 3
// spreads them between 1.5 and 3. They live in world space, so they stay where they were raised
// when the character moves on.
ParticleSystem* Effect(Object* root, const char* name, const Color& colour, int burst, float speed) {
    Object* o = Object::Create(name, root);
    auto* p = o->AddComponent<ParticleSystem>();
    p->Looping = false;
    p->Duration = 0.5f;
    p->RateOverTime = 0;
    p->Bursts = {{0, burst}};
    p->StartLifetime = {0.25f, 0.5f};
    p->StartSpeed = {speed * 0.5f, speed};
    p->StartSize = {0.05f, 0.12f};
    p->StartColor = colour;
    p->GravityModifier = 0.3f;
    p->Shape = engine::ParticleShape::Circle;
    p->Radius = 0.2f;
    p->Space = engine::SimulationSpace::World;
    return p;
}

// A looping effect that plays from the start and emits only while its item is worn.
engine::Ref<ParticleSystem> LoopEffect(Object* root, const char* name, const Color& colour) {
    Object* o = Object::Create(name, root);
    auto* p = o->AddComponent<ParticleSystem>();
    p->PlayOnAwake = true;
    p->EmissionEnabled = false;
    // Twelve a second, each living at most 0.6 s, means about seven particles alive at once.
    p->RateOverTime = 12;
    p->StartLifetime = {0.3f, 0.6f};
    p->StartSpeed = {0.2f, 0.6f};
    p->StartSize = {0.04f, 0.08f};
    p->StartColor = colour;
    p->Shape = engine::ParticleShape::Circle;
    p->Radius = 0.35f;
    return p;
}

// Each sound gets a child object and a source of its own, so one can play without cutting off
// another and each keeps its own volume.
engine::AudioSource* Sound(Object* root, const char* name, std::shared_ptr<AudioClip> clip, float volume = 1,
                           bool loop = false) {
    Object* o = Object::Create(name, root);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->SetOutputGroup(engine::AudioGroup::World);
    return source;
}

// The character's sounds are made once and shared by every character built after.
std::shared_ptr<AudioClip> Thud(const char* name, float seconds, float cutoff) {
    // The name is all that tells KeptClip which sound is meant, so a new thud needs a name not
    // used by another clip. The lambda refers to the arguments of this call and must not be kept
    // beyond it.
    return KeptClip(name, [&] {
        AudioClip clip = AudioClip::Noise(name, seconds, 0.6f, 7);
        // The last envelope time grows with the clip, to 0.048 s for a step of 0.08 s and 0.3 s
        // for a slide of 0.5 s, so short and long thuds fade in proportion.
        clip.LowPass(cutoff).ApplyEnvelope({0.002f, 0.03f, 0.3f, seconds * 0.6f});
        return clip;
    });
}

// Rings on for longer than the 0.3 s within which a second bump stays silent.
std::shared_ptr<AudioClip> Clank() {
    return KeptClip("Clank", [] {
        AudioClip clip = AudioClip::Tone("Clank", Waveform::Square, 1760, 0.45f, 0.3f);
        // The second tone lies about a fifth above the first (2637 / 1760 is close to 1.5). It is
        // mixed in before the envelope, so that both fade as one.
        clip.Mix(AudioClip::Tone("", Waveform::Triangle, 2637, 0.45f, 0.3f));
        clip.ApplyEnvelope({0.001f, 0.05f, 0.25f, 0.35f});
        return clip;
    });
}

std::shared_ptr<AudioClip> Whoosh() {
    return KeptClip("Swing", [] {
        AudioClip clip = AudioClip::Noise("Swing", 0.15f, 0.4f, 3);
        clip.LowPass(2500).ApplyEnvelope({0.04f, 0.0f, 1.0f, 0.1f});
        return clip;
    });
}

// The order of the two pitches gives the mood: 440 to 880 rises by an octave, 880 to 330 falls.
std::shared_ptr<AudioClip> Chime(const char* name, float from, float to) {
    return KeptClip(name, [&] {
        AudioClip clip = AudioClip::Sweep(name, Waveform::Sine, from, to, 0.4f, 0.4f);
        clip.ApplyEnvelope({0.01f, 0.05f, 0.7f, 0.2f});
        return clip;
    });
}

// Runs for each character built. The root's name and the animator's controller are defaults, which
// the character scenes replace with those of the chosen character.
Object* Build(Object* parent) {
    Object* root = Object::Create("Digger", parent);
    root->SetTag("Player");
    root->SetLayer(Layer::Digger());
    // The grid's box: as tall as a cell, so that the character rests on the cell's centre, and
    // narrower, so that standing beside a coin does not touch it.
    root->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1.0f};
    // The body that coins feel (they carry 3D trigger boxes). Kinematic: the walker moves the character.
    root->AddComponent<engine::BoxCollider>()->Size = {0.8f, 1.0f, 1.0f};
    // A kinematic body without gravity is not pushed or pulled by the physics, so the walker alone
    // decides the position, while the triggers of coins can still notice it.
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->IsKinematic = true;
    body->UseGravity = false;

    auto* digger = root->AddComponent<Digger>();
    auto* walker = root->AddComponent<game::Walker>();
    auto* breakable = root->AddComponent<game::Breakable>();
    // The animator sits on the model, so that a collapse (a ragdoll of the model's bodies) leaves the
    // character's own body alone.
    engine::Object* model = BuildModel(root);
    auto* animator = model->AddComponent<engine::Animator>();
    model->AddComponent<DiggerEventRelay>();
    animator->SetController(DiggerAnimations::Controller());
    digger->Walker = walker;
    digger->Breakable = breakable;
    digger->Animator = animator;
    // The walker and the digger share one animator, so movement and strikes act on the same state
    // machine.
    walker->Animator = animator;
    digger->MeshObject = model;

    digger->DustParticles = Effect(root, "DustParticles", Dust, 10, 1.5f);
    digger->UnbreakHitLeft = Effect(root, "UnbreakHitLeft", palette::CoinShine, 8, 3);
    digger->UnbreakHitRight = Effect(root, "UnbreakHitRight", palette::CoinShine, 8, 3);
    digger->UnbreakHitDown = Effect(root, "UnbreakHitDown", palette::CoinShine, 8, 3);
    digger->UnbreakHitUp = Effect(root, "UnbreakHitUp", palette::CoinShine, 8, 3);
    digger->HitSidesParticles = Effect(root, "HitSidesParticles", Dust, 16, 3);
    digger->HitDistanceParticles = Effect(root, "HitDistanceParticles", palette::Fire, 20, 4);
    digger->ArmorBreakParticles = Effect(root, "ArmorBreakParticles", palette::StoneLight, 14, 3);
    digger->HitEffect = Effect(root, "HitEffect", palette::CoinShine, 5, 2);
    digger->DeathEffect = Effect(root, "DeathEffect", palette::Text, 24, 3);
    {
        // Starts from the one-shot settings and turns them into a steady trail: looping, no
        // bursts, 30 particles a second. It runs from the start with emission off, so showing it
        // takes only that one switch.
        ParticleSystem* drag = Effect(root, "DragParticles", Dust, 0, 1);
        drag->Looping = true;
        drag->PlayOnAwake = true;
        drag->EmissionEnabled = false;
        drag->RateOverTime = 30;
        drag->Bursts.clear();
        // Just above the feet: the box is 1 high, so its bottom lies at -0.5.
        drag->Owner().SetLocalPosition({0, -0.45f, 0});
        digger->DragParticles = drag;
    }
    digger->HardBootsLoopParticles = {LoopEffect(root, "HardBootsLoop", palette::StoneLight)};
    digger->HitSidesLoopParticles = {LoopEffect(root, "HitSidesLoop", Dust)};
    digger->FireHammerParticles = {LoopEffect(root, "FireHammerLoop", palette::Fire)};
    digger->ArmorParticles = {LoopEffect(root, "ArmorLoop", palette::CoinShine)};

    digger->MoveAudio = Sound(root, "MoveAudio", Thud("Step", 0.08f, 900), 0.6f);
    digger->HitUnbreakableAudio = Sound(root, "HitUnbreakableAudio", Clank(), 0.7f);
    digger->SwingAudio = Sound(root, "SwingAudio", Whoosh(), 0.5f);
    {
        // The slide loops from the start at zero volume, so it is heard by raising the volume and
        // has no start of its own to wait for.
        engine::AudioSource* slide = Sound(root, "SideMoveAudio", Thud("Slide", 0.5f, 600), 0, true);
        slide->SetPlayOnStart(true);
        digger->SideMoveAudio = slide;
    }
    digger->SaveMeAudio = Sound(root, "SaveMeAudio", Chime("SaveMe", 440, 880));
    digger->HammerFallAudio = Sound(root, "HammerFallAudio", Thud("HammerFall", 0.25f, 400));
    digger->ArmorBreakAudio = Sound(root, "ArmorBreakAudio", Chime("ArmorBreak", 880, 330));
    {
        // A soft hum while armour is worn: silent and paused until the armour comes.
        auto hum = KeptClip("ArmorHum",
                            [] { return AudioClip::Tone("ArmorHum", Waveform::Triangle, 220, 1.0f, 0.25f); });
        engine::AudioSource* loop = Sound(root, "ArmorLoopAudio", std::move(hum), 0, true);
        auto* controller = loop->Owner().AddComponent<game::AudioSourceController>();
        // Matches the source's starting volume of zero, so the controller has nothing to fade in
        // until a new target is set.
        controller->TargetVolume = 0;
        digger->ArmorLoopAudio = controller;
    }
    digger->FireHammerAudio = Sound(root, "FireHammerAudio", Thud("Blast", 0.3f, 1500));
    digger->BombAudio = Sound(root, "BombAudio", Thud("Fuse", 0.2f, 3000), 0.6f);

    Object* shield = Object::Create("BackShield", root);
    // Inactive from the start, so that a new character does not begin with the shield on its back.
    shield->SetActive(false);
    digger->BackShield = shield;
    return root;
}

}  // namespace

// One prefab serves all callers. It is made on the first call, and what they share is the recipe,
// not a character.
engine::PrefabRef DiggerPrefab() {
    static const engine::PrefabRef prefab = engine::MakePrefab("Digger", Build);
    return prefab;
}

}  // namespace game
