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
    const bool lit = wo && !wo->Broken() && wo->Coins > GlowAbove;
    if (glow->ActiveSelf() != lit) glow->SetActive(lit);
}

}  // namespace game
