/*
 * Turns the animator's entry into and exit from one named state into a flag on the enemy, which
 * Enemy's attack routine polls each frame before it strikes.
 */
#include "objects/EnemyAttackWait.h"

#include "engine/scene/Object.h"
#include "objects/Enemy.h"

namespace game {

void EnemyAttackWait::OnAnimatorStateEntered(engine::Animator&, std::string_view state, int) {
    Mark(state, true);
}

void EnemyAttackWait::OnAnimatorStateExited(engine::Animator&, std::string_view state, int) {
    Mark(state, false);
}

void EnemyAttackWait::Mark(std::string_view state, bool value) {
    if (state != State) return;
    if (Enemy* enemy = Owner().GetComponentInParent<Enemy>()) enemy->AttackWaitState = value;
}

}  // namespace game
