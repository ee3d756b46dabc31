#include "game/CameraTarget.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Object.h"
#include "game/Game.h"
#include "game/GameCamera.h"
#include "player/Digger.h"

namespace game {

bool CameraTarget::IsPlayer(const engine::Collider& other) {
    if (!Game::HasInstance()) return false;
    const Digger* player = Game::Instance().Player.Get();
    // Any of the character's colliders: its grid box and its body box.
    return player && &other.Owner() == &player->Owner();
}

void CameraTarget::OnContactBegan(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (game::GameCamera* rig = Game::Instance().GameCamera.Get()) rig->TargetFrame = Frame;
}

void CameraTarget::OnContactEnded(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Whichever frame is set: leaving one of two overlapping frames clears it.
    if (game::GameCamera* rig = Game::Instance().GameCamera.Get()) rig->TargetFrame.Reset();
}

}  // namespace game
