/*
 * While active, the pigeon listens to the host's noise event; the first noise close enough sets
 * awake, plays the sound if its source is enabled and reports progress. The pointer joined
 * remembers which event holds the listener, so activation does not add a second one and
 * deactivation removes it only from that same event.
 */
#include "objects/Pigeon.h"

#include "engine/scene/Object.h"
#include "objects/Dragon.h"
#include "world/WorldHost.h"

namespace game {

void Pigeon::OnActivated() {
    WorldObject::OnActivated();
    const WorldHost* host = WorldHost::Find();
    engine::Event<const Noise&>* noise = host && host->NoiseEvent ? host->NoiseEvent() : nullptr;
    if (!noise || joined) return;
    // The listener holds a Ref and not the bare pointer, so a noise raised after the pigeon is
    // gone does nothing.
    const engine::Ref<Pigeon> self = this;
    listener = noise->Add([self](const Noise& n) {
        if (Pigeon* p = self.Get()) p->OnNoise(n);
    });
    joined = noise;
}

void Pigeon::OnDeactivated() {
    // The event is the game's: leave it only while the game that holds it is still there.
    const WorldHost* host = WorldHost::Find();
    engine::Event<const Noise&>* noise = host && host->NoiseEvent ? host->NoiseEvent() : nullptr;
    if (joined && noise == joined) noise->Remove(listener);
    joined = nullptr;
    listener = 0;
    WorldObject::OnDeactivated();
}

void Pigeon::OnNoise(const Noise& noise) {
    // A noise at exactly HearingDistance is already too far.
    if (awake || engine::Vector3::Distance(noise.Position, Owner().Position()) >= HearingDistance) return;
    if (engine::AudioSource* a = FlyAway.Get(); a && a->IsActiveAndEnabled()) a->Play();
    awake = true;
    const WorldHost* host = WorldHost::Find();
    if (host && host->UpdateProgress) host->UpdateProgress(MissionType::ScarePidgeon);
}

void Pigeon::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    WorldObject::OnHit(direction, hitter, medium);
    if (!dynamic_cast<Dragon*>(hitter)) return;
    const WorldHost* host = WorldHost::Find();
    if (host && host->UpdateProgress) host->UpdateProgress(MissionType::DragonKillPigeon);
}

}  // namespace game
