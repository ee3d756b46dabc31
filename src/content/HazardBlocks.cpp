/*
 * Fits blocks with the behaviour of moving and shooting hazards. Each public maker has the shape
 * of a kind's behaviour: it adds the grid object to the block, fills in its sounds, clips and
 * movers, and returns it. Wobble clips take their length from the wait stored in the new
 * component, so the component has to be added first. The fireball and the crusher's head are
 * prefabs built once and shared by the blocks that send them out. PlatformSettings lists the
 * values a platform lets others check and set.
 */
#include "content/HazardBlocks.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/BlockKinds.h"
#include "content/Palette.h"
#include "content/Sounds.h"
#include "content/looks/HazardLooks.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "objects/ArrowSource.h"
#include "objects/FallingSpikeCube.h"
#include "objects/Fireball.h"
#include "objects/MovingCube.h"
#include "objects/PushCube.h"
#include "objects/SmashCube.h"
#include "objects/SquashFollowCube.h"
#include "objects/Thwomp.h"
#include "objects/ThwompCube.h"
#include "world/Projectile.h"
#include "world/Walker.h"

namespace game {

namespace {

namespace palette = content::palette;

// Puts the source on a child of its own, so that a block can hold several sounds under different
// names. If SoundEffect finds nothing, the source is returned without a clip, never as null.
engine::AudioSource* Sound(engine::Object& block, const char* name, const char* clip) {
    engine::Object* holder = engine::Object::Create(name, &block);
    auto* audio = holder->AddComponent<engine::AudioSource>();
    if (auto sound = SoundEffect(clip)) audio->SetClip(std::move(sound));
    audio->SetOutputGroup(engine::AudioGroup::World);
    return audio;
}

// A wobble of the block's model (not the block: it stays in its cell, and the crusher's head stays
// put), growing over the length of the wait it shows.
engine::LegacyAnimation* Shake(engine::Object& block, float seconds, float degrees) {
    // The keys are fractions of the length and of the largest angle. With 5 degrees, the model
    // turns to 2, -3, 4 and -5 and then back to 0, so it ends upright. The path "Model" is looked
    // up below the block, so a model child of that name is needed.
    auto clip = engine::AnimationClip::Builder("Shake")
                    .Length(seconds)
                    .Curve("Model", "rotation.z",
                           engine::AnimationCurve{{0, 0},
                                                  {seconds * 0.2f, degrees * 0.4f},
                                                  {seconds * 0.4f, -degrees * 0.6f},
                                                  {seconds * 0.6f, degrees * 0.8f},
                                                  {seconds * 0.8f, -degrees},
                                                  {seconds, 0}})
                    .Done();
    auto* animation = block.AddComponent<engine::LegacyAnimation>();
    animation->AddClip(clip);
    // The clip shows a wait, so it must not run from the moment the block appears; the grid object
    // that holds the returned animation decides when to play it.
    animation->PlayAutomatically = false;
    return animation;
}

// Shared by the two smashing kinds, which differ only in the direction they start in. The wobble
// lasts as long as the component's own shakeDelay, so a change of that delay carries over to the
// clip.
WorldObject* Smash(engine::Object& block, const BlockKind& kind, const engine::Vector3& start) {
    auto* smash = AddGridObject<SmashCube>(block, kind);
    smash->StartDirection = start;
    smash->Projectile = block.AddComponent<game::Projectile>();
    smash->ShakeAnimation = Shake(block, smash->shakeDelay, 6);
    return smash;
}

// The fireball is made by the shooters only; it is not one of the section files' kinds.
const BlockKind fireballKind{
    .Name = "Fireball",
    .TemplateId = "6c1e9a4b7d2f0e8a3b5c7d9e1f2a4b6c",
    .Behaviour = [](engine::Object& block, const BlockKind& kind) -> WorldObject* {
        // This runs when a fireball block is built. The mover and both sounds are attached to the
        // new block, so each fireball has its own.
        auto* fireball = AddGridObject<Fireball>(block, kind);
        fireball->Projectile = block.AddComponent<game::Projectile>();
        fireball->HitAudio = Sound(block, "HitAudio", sounds::SpikeBreak);
        fireball->ParryAudio = Sound(block, "ParryAudio", sounds::HitStone);
        // The collider is not added here but looked up, and a block without one is left as it is.
        // The box is half a unit wide and high, so a fireball covers a quarter of a one-unit cell.
        if (auto* box = block.GetComponent<engine::BoxCollider2D>()) box->Size = {0.5f, 0.5f};
        return fireball;
    },
    .Look = &AddFireballLooks,
    .BreakStyle = {palette::Fire, 12, 4.0f, 0.12f, 0.5f, 1.0f},
    .BreakSound = sounds::DragonFire,
    .FlashFrames = 1,
    .Flags = {.Breakable = true, .Contact = true, .BurstAllRound = true},
};

// The static is made on the first call and then reused, so every shooter refers to the same
// prefab. fireballKind lives as long as the program, so it outlasts the prefab.
const engine::PrefabRef& FireballPrefab() {
    static const engine::PrefabRef prefab = MakeBlock(fireballKind);
    return prefab;
}

// The crusher's head, its arm pieces (two shades; the third is the never-used last entry) and the
// joint between them.
engine::PrefabRef ArmPiece(const char* name, bool dark) {
    // The builder runs after ArmPiece has returned, so it captures its arguments by value. For the
    // name this copies only the pointer: pass a string literal, as the callers do, not a temporary
    // buffer.
    return engine::MakePrefab(name, [name, dark](engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::BoxCollider2D>();
        auto* wo = o->AddComponent<WorldObject>();
        wo->TemplateId = "0d2b4f6a8c1e3a5c7e9b1d3f5a7c9e2b";
        wo->Hermetic = true;
        AddThwompPieceLooks(*o, dark);
        return o;
    });
}

// Builds the head together with what its arm is made of. The pieces and the joint are prefabs
// nested in the head's builder, so they are set on the head and the crusher block needs to know
// only this one template.
const engine::PrefabRef& ThwompHead() {
    static const engine::PrefabRef prefab = engine::MakePrefab("Thwomp", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Thwomp", parent);
        o->AddComponent<engine::BoxCollider2D>();
        auto* head = o->AddComponent<Thwomp>();
        head->TemplateId = "8e0a2c4e6b8d1f3a5c7e9a2b4d6f8a1c";
        head->Hermetic = true;
        head->Projectile = o->AddComponent<game::Projectile>();
        head->PossiblePieces = {ArmPiece("ArmPiece", false), ArmPiece("ArmPieceDark", true),
                                ArmPiece("ArmPieceSpare", false)};
        head->Separator = engine::MakePrefab("ArmJoint", [](engine::Object* p) {
            engine::Object* joint = engine::Object::Create("ArmJoint", p);
            AddThwompJointLooks(*joint);
            return joint;
        });
        AddThwompHeadLooks(*o);
        return o;
    });
    return prefab;
}

// The block itself carries the sounds and the wobble, while the head is a separate prefab that it
// gets as a template. Crushers of both directions share that head and differ only in Direction.
WorldObject* MakeCrusher(engine::Object& block, const BlockKind& kind, const engine::Vector3& direction) {
    auto* crusher = AddGridObject<ThwompCube>(block, kind);
    crusher->Direction = direction;
    crusher->ThwompTemplate = ThwompHead();
    crusher->TrembleSound = Sound(block, "TrembleSound", sounds::Crack);
    crusher->SwingSound = Sound(block, "SwingSound", sounds::DigSwing);
    crusher->ImpactSound = Sound(block, "ImpactSound", sounds::HitStone);
    crusher->FoldSound = Sound(block, "FoldSound", sounds::Push);
    crusher->ShakeAnimation = Shake(block, crusher->ShakeTime, 5);
    return crusher;
}

}  // namespace

// Starts downwards; SmashingSideways uses the same set-up but starts to the right.
WorldObject* Smashing(engine::Object& block, const BlockKind& kind) {
    return Smash(block, kind, engine::Vector3::Down());
}

WorldObject* SmashingSideways(engine::Object& block, const BlockKind& kind) {
    return Smash(block, kind, engine::Vector3::Right());
}

// The tremble lasts exactly FallDelay and swings widest, to -7 degrees, at four fifths of it, so
// the strongest warning comes shortly before the fall is due.
WorldObject* FallingSpike(engine::Object& block, const BlockKind& kind) {
    auto* spike = AddGridObject<FallingSpikeCube>(block, kind);
    spike->Projectile = block.AddComponent<game::Projectile>();
    spike->TrembleAnimation = Shake(block, spike->FallDelay, 7);
    return spike;
}

// The walker does the moving and PushCube holds it. Two separate sources let the stop be heard
// even while the push sound is still playing.
WorldObject* Pushed(engine::Object& block, const BlockKind& kind) {
    auto* push = AddGridObject<PushCube>(block, kind);
    push->Walker = block.AddComponent<game::Walker>();
    push->HitAudio = Sound(block, "HitAudio", sounds::Push);
    push->StopAudio = Sound(block, "StopAudio", sounds::HitStone);
    return push;
}

WorldObject* SquashFollowing(engine::Object& block, const BlockKind& kind) {
    return AddGridObject<SquashFollowCube>(block, kind);
}

// The values for a platform with no settings of its own. They are the same fields that
// PlatformSettings writes to, and Period has to stay above CornerSeconds there.
WorldObject* Platform(engine::Object& block, const BlockKind& kind) {
    auto* platform = AddGridObject<MovingCube>(block, kind);
    platform->Translation.Forward = 1;
    platform->Translation.Backward = 1;
    platform->Translation.Period = 4;
    return platform;
}

WorldObject* Crusher(engine::Object& block, const BlockKind& kind) {
    return MakeCrusher(block, kind, engine::Vector3::Down());
}

WorldObject* CrusherSideways(engine::Object& block, const BlockKind& kind) {
    return MakeCrusher(block, kind, engine::Vector3::Right());
}

WorldObject* Shooter(engine::Object& block, const BlockKind& kind) {
    auto* shooter = AddGridObject<ArrowSource>(block, kind);
    shooter->BulletTemplate = FireballPrefab();
    shooter->Speed = 3;
    shooter->FireAudio = {Sound(block, "FireAudio", sounds::DragonFire)};
    // The mouth's glow swells over the wind-up and bursts with the shot.
    auto clip = engine::AnimationClip::Builder("WindUp")
                    .Length(ArrowSource::WindUpSeconds)
                    .Curve("Model/Glow", "scale.x", engine::AnimationCurve{{0, 1}, {0.3f, 2.2f}, {0.34f, 1}})
                    .Curve("Model/Glow", "scale.y", engine::AnimationCurve{{0, 1}, {0.3f, 2.2f}, {0.34f, 1}})
                    .Done();
    auto* animation = block.AddComponent<engine::LegacyAnimation>();
    animation->AddClip(clip);
    animation->PlayAutomatically = false;
    shooter->WindUpAnimation = animation;
    return shooter;
}

}  // namespace game

namespace game {

namespace {

// The %g format drops trailing zeros, so 4.0f gives "4 s" and 0.25f gives "0.25 s".
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(s));
    return text;
}

}  // namespace

// Each entry has a name, a check and a setter. The check returns an empty string for a good value
// and otherwise the message to show; it does not touch the block, so a value has to be checked
// before it is set.
std::vector<KindSetting> PlatformSettings() {
    // Makes a setter from a pointer to a field, so that one lambda serves all five settings. The
    // field is captured by value because the setter outlives this call. An object without a
    // MovingCube is skipped.
    auto curve = [](float PeriodicTranslation::*field) {
        return [field](engine::Object& o, float value) {
            if (auto* platform = o.GetComponent<MovingCube>()) platform->Translation.*field = value;
        };
    };
    auto any = [](float) { return std::string(); };
    return {
        {"Forward", any, curve(&PeriodicTranslation::Forward)},
        {"Backward", any, curve(&PeriodicTranslation::Backward)},
        {"Period",
         [](float period) {
             // The limit itself is refused: a period equal to CornerSeconds gives the message too.
             // Attenuation, in contrast, accepts both its ends, 0 and 1.
             return period > PeriodicTranslation::CornerSeconds
                        ? std::string()
                        : "the period " + Seconds(period) + " is too short to move; it must be above " +
                              Seconds(PeriodicTranslation::CornerSeconds);
         },
         curve(&PeriodicTranslation::Period)},
        {"StartTime", any, curve(&PeriodicTranslation::StartTime)},
        {"Attenuation",
         [](float a) { return a >= 0 && a <= 1 ? std::string() : std::string("must lie between 0 and 1"); },
         curve(&PeriodicTranslation::Attenuation)},
    };
}

}  // namespace game
