#include "game/CameraTarget.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Object.h"
#include "game/Game.h"
#include "game/GameCamera.h"
#include "player/Digger.h"

namespace game {

void CameraTarget::OnContactBegan(engine::Collider& other) {
    if (!Game::IsPlayerCollider(other)) return;
    if (game::GameCamera* rig = Game::Instance().GameCamera.Get()) rig->TargetFrame = Frame;
}

void CameraTarget::OnContactEnded(engine::Collider& other) {
    if (!Game::IsPlayerCollider(other)) return;
    // Whichever frame is set: leaving one of two overlapping frames clears it.
    if (game::GameCamera* rig = Game::Instance().GameCamera.Get()) rig->TargetFrame.Reset();
}

}  // namespace game
