/*
 * Points the game camera at a frame while the player is inside this object's trigger area. The
 * contact handlers set and clear the frame on the camera rig as the player's collider comes and
 * goes, while FrameAt answers the same question for a given point by testing areas with Holds,
 * without waiting for a contact.
 */
#include "flow/CameraTarget.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Object.h"
#include "flow/Game.h"
#include "game/GameCamera.h"
#include "player/Digger.h"

namespace game {

bool CameraTarget::Holds(const engine::Vector3& point) const {
    for (const engine::Collider* area : Owner().GetComponents<engine::Collider>()) {
        // Solid or disabled colliders do not count as part of the area.
        if (!area->IsTrigger || !area->Enabled()) continue;
        const engine::Bounds bounds = area->GetBounds();
        const engine::Vector3 min = bounds.Min();
        const engine::Vector3 max = bounds.Max();
        // Edges are inclusive and z is ignored.
        if (point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y) return true;
    }
    return false;
}

engine::Collider2D* CameraTarget::FrameAt(const engine::Object& root, const engine::Vector3& point) {
    for (const CameraTarget* target : root.GetComponentsInChildren<CameraTarget>(true)) {
        // The first match ends the search even if its Frame is empty, so the result can be null
        // inside an area.
        if (target->Enabled() && target->Holds(point)) return target->Frame.Get();
    }
    return nullptr;
}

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
