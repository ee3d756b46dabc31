/*
 * Drives the crusher's cycle around a separately instantiated head. Initialising creates and
 * aligns the head; each physics step checks whether a beat fell within it and, if so, starts a
 * routine that shakes, launches, waits for the head to stop and pulls it back. The routine asks
 * the head's Moving once per physics step. A knock-back or a disarm cuts the cycle short through
 * fireRoutine.
 */
#include "objects/ThwompCube.h"

#include <cmath>

#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "objects/Creatures.h"
#include "objects/Thwomp.h"
#include "world/TileMap.h"

namespace game {

namespace {

void Play(const engine::Ref<engine::AudioSource>& audio) {
    if (engine::AudioSource* a = audio.Get()) a->Play();
}

}  // namespace

void ThwompCube::Initialize() {
    WorldObject::Initialize();
    direction = Direction;
    World* world = creatures::TheWorld();
    const TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    // Only x is mirrored: (1, 0) fires as (-1, 0) in a flipped section, while a vertical direction
    // stays as placed.
    if (section && section->Flipped) direction.x = -direction.x;

    // A head from an earlier Initialize is kept, so initialising again makes no second one.
    if (!thwomp && ThwompTemplate) {
        engine::Object* copy = engine::Instantiate(ThwompTemplate, &Owner());
        if (copy) {
            copy->SetPosition(Owner().Position());
            thwomp = copy->GetComponent<Thwomp>();
        }
    }
    Thwomp* head = thwomp.Get();
    if (!head) return;
    head->Coord = Coord;
    head->Source = this;
    head->MaxLength = MaxLength;
    head->Initialize();
    // Forward (0, 0, 1), up towards the source.
    const float angle = std::atan2(-direction.y, -direction.x) * engine::Mathf::Rad2Deg - 90.0f;
    // Firing down gives atan2(1, 0) = 90 degrees, so a rotation of 0.
    head->Owner().SetRotation(engine::Quaternion::Euler(0, 0, angle));
}

void ThwompCube::OnPhysicsTick() {
    if (Broken() || Disarmed || !(Period > 0)) return;
    // Once per period, in the step whose span [start, end) holds a beat: counting the beats passed
    // rather than testing a phase keeps rounding from skipping one or firing twice.
    const double end = engine::Time::FixedTime();
    const double start = stepped ? lastStepTime : end - engine::Time::FixedDeltaTime();
    stepped = true;
    lastStepTime = end;
    // With Period 2 and Offset 0, the step from 3.99 to 4.01 counts 2 and then 3 beats, so it
    // fires.
    auto beats = [this](double t) { return std::ceil((t - Offset) / Period); };
    if (beats(start) < beats(end)) fireRoutine = StartRoutine(FireRoutine());
}

engine::Routine ThwompCube::FireRoutine() {
    Play(TrembleSound);
    if (engine::LegacyAnimation* shake = ShakeAnimation.Get()) shake->Play();
    co_await engine::WaitForSeconds(ShakeTime + AfterShakeTime);
    co_await engine::NextPhysicsStep();
    if (!thwomp) co_return;
    thwomp->Fire(direction, AccelerationMagnitude);
    Play(SwingSound);
    const float launch = engine::Time::FixedTime();
    co_await engine::NextPhysicsStep();
    while (thwomp && thwomp->Moving())
        co_await engine::NextPhysicsStep();
    if (engine::AudioSource* swing = SwingSound.Get()) swing->Stop();
    Play(ImpactSound);
    // The small tolerance keeps rounding from costing an extra step.
    while (engine::Time::FixedTime() - launch < RetreatDelay - 1e-4f)
        co_await engine::NextPhysicsStep();
    co_await RetreatRoutine();
    fireRoutine = {};
}

engine::Routine ThwompCube::RetreatRoutine() {
    Play(FoldSound);
    if (Thwomp* head = thwomp.Get()) head->Retreat(-direction, AccelerationMagnitude);
    co_await engine::NextPhysicsStep();
    while (thwomp && thwomp->Moving())
        co_await engine::NextPhysicsStep();
}

void ThwompCube::Retreat() {
    // Left running, the old cycle would later order a retreat of its own.
    fireRoutine.Stop();
    fireRoutine = {};
    StartRoutine(RetreatRoutine());
}

void ThwompCube::Disarm() {
    WorldObject::Disarm();
    fireRoutine.Stop();
    fireRoutine = {};
    if (Thwomp* head = thwomp.Get()) head->Disarm();
}

}  // namespace game
