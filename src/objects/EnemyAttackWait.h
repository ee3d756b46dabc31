#pragma once
// Sits beside an enemy's animator and marks its attack-wait state: while the animator is in that
// state the enemy (on the animator's object or above it) has AttackWaitState set, and its strike
// may follow.

#include <string>

#include "engine/scene/Component.h"

namespace game {

class EnemyAttackWait : public engine::Component {
public:
    // The state of the enemy's state machine that carries the mark.
    std::string State = "AttackWait";

    void OnAnimatorStateEntered(engine::Animator& animator, std::string_view state, int layer) override;
    void OnAnimatorStateExited(engine::Animator& animator, std::string_view state, int layer) override;

private:
    void Mark(std::string_view state, bool value);
};

}  // namespace game
