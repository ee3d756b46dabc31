/*
 * Small components that adjust their own object when it starts; the low-performance switch also
 * checks again on each activation.
 */
#include "world/ambience/SceneDressing.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "world/WorldHost.h"

namespace game {

void PositionNoise::OnStarted() {
    engine::Object& o = Owner();
    // Sampled from the world height, so objects at equal heights shift alike, by roughly 0.06 at
    // most to either side.
    const float noise = engine::Mathf::PerlinNoise(0, o.Position().y * 0.5f) - 0.5f;
    o.SetLocalPosition(o.LocalPosition() + engine::Vector3(1, 0, 0) * (noise * Amplitude));
}

void RandomRotate::OnStarted() {
    engine::Object& o = Owner();
    // The integer range leaves out its upper end, so this is an even choice between 0 and 1.
    const float angle = engine::Random::Range(0, 2) == 0 ? 0.0f : 180.0f;
    o.SetLocalRotation(engine::Quaternion::AngleAxis(angle, {0, 0, -1}) * o.LocalRotation());
}

void ZFightFix::OnStarted() {
    engine::Object& o = Owner();
    engine::Vector3 p = o.LocalPosition();
    p.z += engine::Random::Range(-Range / 2, Range / 2);
    o.SetLocalPosition(p);
}

void PlatformEnable::OnStarted() {
    Owner().SetActive(Android);
}

void DisableOnLowPerformance::Check() {
    const WorldHost* host = WorldHost::Find();
    if (host && host->IsLowPerformance()) Owner().SetActive(false);
}

}  // namespace game
