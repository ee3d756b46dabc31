#pragma once
// The breaking companion of a grid object: the single path by which anything breaks (Break) or is
// restored for reuse (Unbreak). Breaking takes the object out of the grid and out of play without
// destroying it: colliders and behaviour off, out of its section's matrix, a flash, a break effect
// chosen by the direction of the blow, parts hidden or shrunk, and for an animated model a ragdoll
// that is switched off once it has flown far away. It also sets objects on fire (LightFire) and lends
// its flash to the enemies' knock-back.
//
// Directions are world unit vectors with y up; the zero vector is a blow from no side in particular.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider2D;
class Object;
class ParticleSystem;
class Renderer;
class Texture;
}  // namespace engine

namespace game {

class WorldObject;

class Breakable : public engine::Component {
public:
    // How far the first ragdoll body flies before it is switched off.
    static constexpr float RagdollReach = 1000;
    // The ragdoll body that spins and flies harder than the others.
    static constexpr const char* WeaponBodyName = "Joitn_Weapon_root";

    // The default break effect; also the only effect that Unbreak resets.
    engine::Ref<engine::ParticleSystem> BreakParticles;
    engine::Ref<engine::ParticleSystem> DownBreakParticles;
    engine::Ref<engine::ParticleSystem> LeftBreakParticles;
    engine::Ref<engine::ParticleSystem> RightBreakParticles;
    engine::Ref<engine::ParticleSystem> UpBreakParticles;
    // Switched off at the end of a break, on again by Unbreak.
    std::vector<engine::Ref<engine::Object>> DisableOnBreak;
    // Shrunk to nothing at the end of a break, back to scale one by Unbreak.
    std::vector<engine::Ref<engine::Object>> ScaleOnBreak;
    // Emission stopped at the end of a break, on again by Unbreak.
    std::vector<engine::Ref<engine::ParticleSystem>> StopOnBreak;
    // Surfaces that flash at a break; fire is attached to them too.
    std::vector<engine::Ref<engine::Renderer>> FlashOnBreak;
    // Rendered frames the flash lasts.
    int FlashFrames = 1;
    // Set as "_LightRamp" on the flashing surfaces; without one there is no flash.
    std::shared_ptr<engine::Texture> FlashRamp;
    engine::Ref<engine::AudioSource> BreakAudio;
    // Fire effect objects, made by the first LightFire unless the template lists them.
    std::vector<engine::Ref<engine::Object>> FireEffect;

    bool Broken() const { return broken; }
    engine::BoxCollider2D* Collider() const;
    engine::Animator* Animator() const;

    void OnStarted() override;
    void OnDeactivated() override;

    // Breaks once; breaker is who is credited (only the player's character counts for the missions).
    void Break(const engine::Vector3& direction, WorldObject* breaker);
    // Back in play for reuse. It does not put the object back into the grid: the caller gives it its cell.
    void Unbreak();
    void LightFire();
    engine::Routine Flash();
    void EnableRagdoll(engine::Object* root, engine::Vector3 direction, engine::Animator* animator);
    void DisableRagdoll(engine::Object* root, engine::Animator* animator);
    engine::Routine BreakRoutine(engine::Vector3 direction);
    void EndBreak(const engine::Vector3& direction);
    engine::ParticleSystem* ChooseBreakParticles(const engine::Vector3& direction) const;
    void DisableCollision();
    void EnableCollision();
    engine::Routine CheckRagdollDistance(engine::Ref<engine::Object> root);

private:
    WorldObject* Wo();
    void ApplyFlash();
    void ClearFlash();

    engine::Ref<WorldObject> wo;
    engine::RoutineHandle checkRagdollDistanceRoutine;
    bool broken = false;
    // A flash is showing; cleared when it ends or the object goes off mid-flash.
    bool flashing = false;
};

}  // namespace game
