/*
 * Each tick asks FindTarget for a goal, eases an unshaken position toward it, and writes that
 * position plus the shake offset to the owner. The two are kept apart so that a shake is never
 * smoothed into the rig's path. The view size is eased separately and written to the camera, which
 * may be missing: the rig then still moves. Focus takes the same goal without easing.
 */
#include "game/GameCamera.h"

#include <algorithm>

#include "engine/anim/LegacyAnimation.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"

namespace game {

void GameCamera::OnStarted() {
    if (!Camera) {
        for (engine::Object* child : Owner().Children()) {
            if (auto* camera = child->GetComponentInChildren<engine::Camera>(true)) {
                Camera = camera;
                break;
            }
        }
    }
    unshakedPosition = Owner().Position();
}

float GameCamera::Aspect() const {
    const engine::Camera* camera = Camera.Get();
    return camera ? camera->Aspect() : 1.0f;
}

float GameCamera::ActualSize() const {
    const float aspect = Aspect();
    if (DefaultSize * aspect > MinWidthSize) return DefaultSize;
    // A narrow view grows taller until the least width fits: at aspect 0.5, 8 * 0.5 = 4 is below
    // 4.8, so the half height becomes 4.8 / 0.5 = 9.6.
    return aspect > 0 ? MinWidthSize / aspect : DefaultSize;
}

void GameCamera::FindTarget(const engine::Object* target, engine::Vector3& position,
                            float& orthographicSize) const {
    // Starting from the current position keeps z, which neither branch below sets.
    position = unshakedPosition;
    orthographicSize = ActualSize();
    const engine::Collider2D* frame = TargetFrame.Get();
    if (!frame && target) {
        const float y = target->Position().y;
        const float depth = MaxOffsetPosition != 0 ? engine::Mathf::Clamp01(-y / MaxOffsetPosition) : 1.0f;
        position.x = 0;
        // With the default tuning a target at y = -10 has depth 0.5, so the goal lies 6 units
        // below it, at -16; from y = -20 down the offset stays at -12.
        position.y = y + StartOffset + (Offset - StartOffset) * depth;
    } else if (frame) {
        const engine::Bounds bounds = frame->GetBounds();
        position.x = bounds.Center.x;
        position.y = bounds.Center.y;
        const float aspect = Aspect();
        const float byWidth = aspect > 0 ? bounds.Extents.x / aspect : bounds.Extents.x;
        // The larger half height shows the whole frame: extents of 6 by 5 at aspect 0.5 need 12
        // for the width and 5 for the height, so 12 is used.
        orthographicSize = std::max(byWidth, bounds.Extents.y);
    }
}

void GameCamera::OnTick() {
    if (engine::Camera* camera = Camera.Get()) {
        // The game goes undrawn behind a full-screen view, but the rig keeps following.
        const bool covered = Covered && Covered();
        if (camera->Enabled() == covered) camera->SetEnabled(!covered);
    }
    const engine::Object* player = Target.Get();
    if (!player) return;
    engine::Vector3 position;
    float size = 0;
    FindTarget(player, position, size);
    const float dt = engine::Time::DeltaTime();
    unshakedPosition =
        engine::Vector3::SmoothDamp(unshakedPosition, position, velocity, SmoothTime, MaxSpeed, dt);
    engine::Vector3 shake;
    if (const engine::Object* reference = ShakeReference.Get())
        shake = reference->LocalPosition() * shakeMultiplier;
    Owner().SetPosition(unshakedPosition + shake);
    if (engine::Camera* camera = Camera.Get()) {
        camera->SetOrthographicSize(engine::Mathf::SmoothDamp(camera->OrthographicSize(), size, sizeVelocity,
                                                              SmoothTime, MaxSpeed, dt));
    }
}

bool GameCamera::Stable() const {
    return velocity.Magnitude() < 1;
}

void GameCamera::Focus() {
    const engine::Object* player = Target.Get();
    if (!player && !TargetFrame) return;
    shakeMultiplier = 0;
    engine::Vector3 position;
    float size = 0;
    FindTarget(player, position, size);
    Owner().SetPosition(position);
    // The smoothing has to go on from the snapped place, or the next tick would pull the rig back
    // toward the old one.
    unshakedPosition = position;
    if (engine::Camera* camera = Camera.Get()) camera->SetOrthographicSize(size);
}

void GameCamera::StopSmoothing() {
    velocity = {};
    sizeVelocity = 0;
}

void GameCamera::Shake(float multiplier) {
    shakeMultiplier = multiplier;
    if (engine::LegacyAnimation* clip = ShakeAnimation.Get()) clip->Play();
}

}  // namespace game
