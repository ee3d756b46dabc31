/*
 * Reports whether an unbroken chicken is in the world, as WorldHost sees it, and starts one
 * through DiggerHost's hook; without a host both do nothing.
 */
#include "player/ChickenDef.h"

#include "player/DiggerHost.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace game {

bool ChickenDef::IsActive(const Digger* digger) const {
    const WorldHost* host = WorldHost::Find();
    const WorldObject* chicken = host ? host->Chicken() : nullptr;
    return chicken && !chicken->Broken();
}

void ChickenDef::Activate(Digger* digger) {
    if (DiggerHost* host = DiggerHost::Find(); host && host->ActivateChicken) host->ActivateChicken();
}

}  // namespace game
