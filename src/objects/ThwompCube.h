#pragma once
// The crusher's source block: once per period it trembles, then shoots its head out along its
// direction; the head drags an arm behind it, strikes what it meets and is pulled back shortly after
// the launch. A disarmed crusher keeps its head at home for good.

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "world/BeatBlocks.h"
#include "world/Recyclable.h"

namespace engine {
class AudioSource;
class LegacyAnimation;
}  // namespace engine

namespace game {

class Thwomp;

class ThwompCube : public CrusherBlock, public Recyclable {
public:
    // The firing direction as placed; mirrored with the section.
    engine::Vector3 Direction = engine::Vector3::Down();
    float AccelerationMagnitude = 160;
    float ShakeTime = 0.5f;
    float AfterShakeTime = 0.1f;
    // The earliest retreat, counted from the launch.
    float RetreatDelay = 0.5f;
    // Arm pieces; the head reaches at most MaxLength - 1 cells from the source.
    int MaxLength = 5;
    engine::Ref<engine::AudioSource> TrembleSound;
    engine::Ref<engine::AudioSource> SwingSound;
    engine::Ref<engine::AudioSource> ImpactSound;
    engine::Ref<engine::AudioSource> FoldSound;
    engine::PrefabRef ThwompTemplate;
    engine::Ref<engine::LegacyAnimation> ShakeAnimation;

    Thwomp* Head() const { return thwomp.Get(); }
    const engine::Vector3& CurrentDirection() const { return direction; }
    // The character knocked the head back: the cycle jumps to the retreat.
    void Retreat();
    engine::Routine FireRoutine();
    engine::Routine RetreatRoutine();

    void Initialize() override;
    void Disarm() override;
    void OnPhysicsTick() override;
    void OnRecycled() override {
        fireRoutine = {};
        stepped = false;
    }

private:
    engine::Vector3 direction = engine::Vector3::Down();
    engine::Ref<Thwomp> thwomp;
    engine::RoutineHandle fireRoutine;
    // The physics-step time of the last step, where this step's span begins.
    double lastStepTime = 0;
    bool stepped = false;
};

}  // namespace game
