#include "world/CoinGlow.h"

#include "engine/scene/Object.h"
#include "world/WorldObject.h"

namespace game {

void CoinGlow::OnStarted() {
    Wo = GetComponent<WorldObject>();
}

void CoinGlow::OnPhysicsTick() {
    engine::Object* glow = Activate.Get();
    if (!glow) return;
    const WorldObject* wo = Wo.Get();
    // The coins first: most blocks hold too few, and then the breakable need not be looked at.
    const bool lit = wo && wo->Coins > GlowAbove && !wo->Broken();
    if (glow->ActiveSelf() != lit) glow->SetActive(lit);
}

}  // namespace game
