/*
 * Takes a struck object out of play and puts the same object back later. Break marks it broken,
 * tells the host, drops collision and grid cell, then starts BreakRoutine, which waits for Flash
 * before EndBreak shows the effect and hides the parts; the ragdoll does not wait for the flash.
 * Unbreak undoes the lists and ends in DisableRagdoll. The flags broken and flashing and the
 * handle of the distance check carry the state between these calls.
 */
#include "world/Breakable.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace game {

namespace {

constexpr const char* LightRampKey = "_LightRamp";
constexpr const char* PlayerTag = "Player";

// The limit is on the squared distance, so vectors match when less than 0.00001 apart. Length
// matters too: (2, 0, 0) against (1, 0, 0) gives 1 and fails, so callers must pass unit vectors.
bool SameDirection(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

// The object's own 2D and 3D collider (the first of each).
void SetOwnColliders(const engine::Object& o, bool enabled) {
    // With two 2D colliders and one 3D, the first 2D and the 3D one are switched and the second 2D
    // one keeps its state.
    bool seen2D = false;
    bool seen3D = false;
    for (engine::Collider* c : o.GetComponents<engine::Collider>()) {
        bool& seen = c->Is2D() ? seen2D : seen3D;
        if (seen) continue;
        seen = true;
        c->SetEnabled(enabled);
    }
}

// (direction + up + 4 x back) x r with r drawn from [2, 3].
engine::Vector3 RagdollImpulse(const engine::Vector3& direction) {
    // One draw scales the whole sum, so the angle stays fixed and only the strength varies: a blow
    // to the right with r = 2 gives 2 right, 2 up and 8 back.
    const float r = engine::EffectRandom::Range(2.0f, 3.0f);
    return (direction + engine::Vector3::Up() + engine::Vector3::Back() * 4.0f) * r;
}

// A spin about a random axis; speeds are radians per second, the engine's bodies turn in degrees.
engine::Vector3 RagdollSpin(float radiansPerSecond) {
    return engine::EffectRandom::OnUnitSphere() * (radiansPerSecond * engine::Mathf::Rad2Deg);
}

}  // namespace

WorldObject* Breakable::Wo() {
    if (!wo) wo = GetComponent<WorldObject>();
    return wo.Get();
}

// Reads wo without looking it up, so it returns null until OnStarted, Break or Wo has filled it.
engine::BoxCollider2D* Breakable::Collider() const {
    const WorldObject* w = wo.Get();
    return w ? w->GetCollider() : nullptr;
}

engine::Animator* Breakable::Animator() const {
    const WorldObject* w = wo.Get();
    return w ? w->Animator.Get() : nullptr;
}

void Breakable::OnStarted() {
    wo = GetComponent<WorldObject>();
    engine::Animator* animator = Animator();
    if (animator && animator->Enabled()) DisableRagdoll(&animator->Owner(), animator);
}

void Breakable::OnDeactivated() {
    // The flash routine stops with the object; its surfaces must not stay lit.
    if (flashing) ClearFlash();
}

void Breakable::Break(const engine::Vector3& direction, WorldObject* breaker) {
    if (broken) return;
    // Set before the host is told, so a listener that breaks the object again from NotifyBreak
    // returns at the check above.
    broken = true;
    wo = GetComponent<WorldObject>();
    WorldObject* self = wo.Get();

    if (WorldHost* host = WorldHost::Find(); host && self && host->IsPlayerCharacter(breaker)) {
        if (host->NotifyBreak) host->NotifyBreak(*self, direction);
    }
    DisableCollision();
    if (engine::AudioSource* audio = BreakAudio.Get(); audio && Owner().ActiveInHierarchy()) audio->Play();
    if (self) {
        self->RemoveCoord();
        self->DisableWithComponents();
    }
    if (Owner().ActiveInHierarchy()) {
        StartRoutine(BreakRoutine(direction));
    } else {
        // The flash needs a routine on an active object; without one the end state is applied at
        // once.
        EndBreak(direction);
    }
    if (engine::Animator* animator = Animator()) EnableRagdoll(&animator->Owner(), direction, animator);
}

// direction is taken by value because the coroutine can outlive the call to Break; a reference
// could dangle across the wait.
engine::Routine Breakable::BreakRoutine(engine::Vector3 direction) {
    co_await Flash();
    EndBreak(direction);
}

// Only the effect depends on the object being active; the three lists are worked through either
// way.
void Breakable::EndBreak(const engine::Vector3& direction) {
    if (engine::ParticleSystem* effect = ChooseBreakParticles(direction);
        effect && Owner().ActiveInHierarchy()) {
        effect->Owner().SetActive(true);
        effect->Play();
    }
    for (const auto& ref : DisableOnBreak) {
        if (engine::Object* o = ref.Get()) o->SetActive(false);
    }
    for (const auto& ref : ScaleOnBreak) {
        if (engine::Object* o = ref.Get()) o->SetLocalScale(engine::Vector3::Zero());
    }
    for (const auto& ref : StopOnBreak) {
        if (engine::ParticleSystem* p = ref.Get()) p->EmissionEnabled = false;
    }
}

// A side effect is used only when it is set and the blow matches its axis. A diagonal or zero
// direction, or an upward blow with no UpBreakParticles, falls through to BreakParticles, which
// may itself be null.
engine::ParticleSystem* Breakable::ChooseBreakParticles(const engine::Vector3& direction) const {
    if (RightBreakParticles && SameDirection(direction, engine::Vector3::Right()))
        return RightBreakParticles.Get();
    if (LeftBreakParticles && SameDirection(direction, engine::Vector3::Left()))
        return LeftBreakParticles.Get();
    if (UpBreakParticles && SameDirection(direction, engine::Vector3::Up())) return UpBreakParticles.Get();
    if (DownBreakParticles && SameDirection(direction, engine::Vector3::Down()))
        return DownBreakParticles.Get();
    return BreakParticles.Get();
}

void Breakable::ApplyFlash() {
    engine::MaterialPropertyBlock block;
    block.SetTexture(LightRampKey, FlashRamp);
    for (const auto& ref : FlashOnBreak) {
        if (engine::Renderer* r = ref.Get()) r->SetPropertyBlock(block);
    }
    // Lets OnDeactivated and Unbreak clear a flash whose routine did not reach its end.
    flashing = true;
}

void Breakable::ClearFlash() {
    for (const auto& ref : FlashOnBreak) {
        if (engine::Renderer* r = ref.Get()) r->ClearPropertyBlock();
    }
    flashing = false;
}

engine::Routine Breakable::Flash() {
    if (FlashFrames <= 0 || !FlashRamp) co_return;
    ApplyFlash();
    for (int i = 0; i < FlashFrames; ++i)
        co_await engine::NextFrame{};
    ClearFlash();
}

void Breakable::DisableCollision() {
    SetOwnColliders(Owner(), false);
}

void Breakable::EnableCollision() {
    SetOwnColliders(Owner(), true);
}

void Breakable::EnableRagdoll(engine::Object* root, engine::Vector3 direction, engine::Animator* animator) {
    // The player's character keeps its animator running as it collapses.
    if (animator && !animator->Owner().CompareTag(PlayerTag)) animator->SetEnabled(false);
    if (engine::BoxCollider2D* box = Collider()) box->SetEnabled(false);
    const int ragdollLayer = engine::Layers::NameToLayer("Ragdoll");
    if (!root || root->IsDestroyed()) return;

    const std::vector<engine::Rigidbody*> bodies = root->GetComponentsInChildren<engine::Rigidbody>(false);
    for (size_t i = 0; i < bodies.size(); ++i) {
        engine::Rigidbody* body = bodies[i];
        engine::Object& part = body->Owner();
        if (auto* box = part.GetComponent<engine::Collider2D>()) box->SetEnabled(true);
        if (ragdollLayer >= 0) part.SetLayer(ragdollLayer);
        // The body must stop being kinematic before the impulse, since physics ignores forces on
        // kinematic bodies. Zeroing the velocity first makes the launch depend on the impulse
        // alone.
        body->IsKinematic = false;
        body->DetectCollisions = true;
        body->Velocity = engine::Vector3::Zero();
        body->AddForce(RagdollImpulse(direction), engine::ForceMode::Impulse);
        body->AngularVelocity = RagdollSpin(0.5f);
        // The second impulse adds to the first with its own draw, so the two factors sum to
        // between 4 and 6, while the spin replaces the one just set.
        if (part.Name() == WeaponBodyName) {
            body->AddForce(RagdollImpulse(direction), engine::ForceMode::Impulse);
            body->AngularVelocity = RagdollSpin(5.0f);
        }
        if (i == 0 && part.ActiveInHierarchy()) {
            checkRagdollDistanceRoutine =
                StartRoutine(CheckRagdollDistance(engine::Ref<engine::Object>(&part)));
        }
    }
}

// Holds a Ref because the body may be destroyed between frames; the loop then ends with nothing to
// switch off. The reach counts from where the body was when the routine began, in any direction.
engine::Routine Breakable::CheckRagdollDistance(engine::Ref<engine::Object> root) {
    if (!root) co_return;
    const engine::Vector3 start = root->Position();
    while (root && engine::Vector3::Distance(root->Position(), start) < RagdollReach)
        co_await engine::NextFrame{};
    if (engine::Object* o = root.Get()) o->SetActive(false);
    checkRagdollDistanceRoutine = {};
}

void Breakable::DisableRagdoll(engine::Object* root, engine::Animator* animator) {
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    if (animator) animator->SetEnabled(true);
    EnableCollision();
    if (root && !root->IsDestroyed()) {
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>(false)) {
            // Kinematic parts with their colliders off leave the pose to the animator while the
            // model is in play.
            SetOwnColliders(body->Owner(), false);
            body->IsKinematic = true;
            body->DetectCollisions = false;
        }
    }
    // A check left running could switch off the body of an object already back in use.
    if (checkRagdollDistanceRoutine.IsRunning()) checkRagdollDistanceRoutine.Stop();
    checkRagdollDistanceRoutine = {};
}

// Does nothing on an unbroken object. Shrunk parts go back to scale one, not to an earlier scale,
// so a part built at another size needs its scale set again afterwards, as BuiltState::Restore
// does.
void Breakable::Unbreak() {
    if (!broken) return;
    broken = false;
    for (const auto& ref : DisableOnBreak) {
        if (engine::Object* o = ref.Get()) o->SetActive(true);
    }
    for (const auto& ref : ScaleOnBreak) {
        if (engine::Object* o = ref.Get()) o->SetLocalScale(engine::Vector3::One());
    }
    for (const auto& ref : StopOnBreak) {
        if (engine::ParticleSystem* p = ref.Get()) p->EmissionEnabled = true;
    }
    if (engine::ParticleSystem* effect = BreakParticles.Get()) {
        effect->Owner().SetActive(false);
        effect->Clear();
        effect->Stop();
    }
    for (const auto& ref : FireEffect) {
        if (engine::Object* o = ref.Get()) o->SetActive(false);
    }
    if (flashing) ClearFlash();
    EnableCollision();
    if (WorldObject* self = Wo()) {
        self->EnableWithComponents();
        if (engine::Animator* animator = self->Animator.Get()) DisableRagdoll(&animator->Owner(), animator);
    }
}

// New fires are added to FireEffect, so a second call takes the first branch and replays them
// instead of stacking more. Unbreak switches them off but keeps them listed.
void Breakable::LightFire() {
    if (!FireEffect.empty()) {
        for (const auto& ref : FireEffect) {
            engine::Object* fire = ref.Get();
            if (!fire) continue;
            fire->SetActive(true);
            if (auto* particles = fire->GetComponent<engine::ParticleSystem>()) particles->Play();
        }
        return;
    }
    WorldHost* host = WorldHost::Find();
    const engine::PrefabRef fireTemplate = host ? host->ObjectOnFireParticles : nullptr;
    if (!fireTemplate) return;
    for (const auto& ref : FlashOnBreak) {
        engine::Renderer* surface = ref.Get();
        if (!surface) continue;
        engine::Object* fire = engine::Instantiate(fireTemplate, &surface->Owner());
        if (!fire) continue;
        fire->SetLocalPosition(engine::Vector3::Zero());
        auto* particles = fire->GetComponent<engine::ParticleSystem>();
        if (particles) {
            // Our particles have no mesh emitters: the flames rise from the box of the surface.
            const engine::Vector3 size = surface->LocalBounds().Size();
            // A surface 2 wide, 3 high and 1 deep gives a flat box of 2 by 3.
            particles->Shape = engine::ParticleShape::Box;
            particles->BoxSize = {size.x, size.y, 0};
            particles->Play();
        }
        FireEffect.emplace_back(fire);
    }
}

}  // namespace game
