/*
 * Once the game is ready, OnTick measures the character's height relative to the object each tick,
 * VolumeAt turns that signed distance into a volume, and the source found in OnCreated receives
 * it.
 */
#include "world/ambience/AmbienceAudio.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/Tween.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace game {

void VolumeByDistance::OnCreated() {
    if (!AudioSource) AudioSource = Owner().GetComponent<engine::AudioSource>();
}

float VolumeByDistance::VolumeAt(float dy) const {
    const float limit = dy > 0 ? MaxDistanceUp : MaxDistanceDown;
    const float span = limit - MinDistance;
    // A limit at or inside MinDistance: full volume inside it, silence outside.
    const float a =
        span > 0 ? (std::fabs(dy) - MinDistance) / span : (std::fabs(dy) <= MinDistance ? 0.0f : 1.0f);
    // With the defaults, dy 5.25 gives a = 4.75 / 9.5 = 0.5, while dy -5.25 gives 4.75 / 4.5,
    // clamped to 1 and so silent.
    return Tween::QuadEaseInOut(1 - engine::Mathf::Clamp01(a), 0, 1, 1);
}

void VolumeByDistance::OnTick() {
    const WorldHost* host = WorldHost::Find();
    if (!host || !host->IsGameReady()) return;
    const WorldObject* player = host->Player();
    engine::AudioSource* source = AudioSource.Get();
    if (!player || !source) return;
    source->SetVolume(VolumeAt(player->Owner().Position().y - Owner().Position().y));
}

}  // namespace game
