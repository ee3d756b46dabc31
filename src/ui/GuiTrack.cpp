/*
 * Projects a world point through the game camera to viewport coordinates and back out through the
 * GUI camera, so the object lies over it on screen. With either camera missing it stays put.
 */
#include "ui/GuiTrack.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "ui/Gui.h"

namespace game {

namespace {
constexpr float NoPoint = 9.9999994e-11f;
}

engine::Vector3 GuiTrack::Target() {
    const engine::Vector3 own = Owner().Position();
    engine::Camera* camera = TrackCamera.Get();
    if (!camera) camera = FollowCamera ? FollowCamera() : engine::Camera::Main();
    // Stored in Point, so the last position is still followed once the object is gone.
    if (engine::Object* followed = TrackTransform.Get()) Point = followed->Position();
    const engine::Camera* gui = Gui::HasInstance() ? Gui::Instance().GuiCamera.Get() : nullptr;
    if (!camera || !gui) return own;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(Point);
    const engine::Vector3 world = gui->ViewportToWorldPoint(viewport);
    return {world.x, world.y, own.z};
}

void GuiTrack::JumpToTarget() {
    Owner().SetPosition(Target());
}

void GuiTrack::OnTick() {
    if (Point.SqrMagnitude() < NoPoint && !TrackTransform) return;
    Owner().SetPosition(Target());
}

}  // namespace game
