#pragma once
// The orthographic camera rig that follows the character down the structure. It smooths its
// position and size toward a target: the character with a look-ahead that grows with depth, or the
// bounds of a camera frame (TargetFrame) that a trigger area or a timeline event set. It can snap
// at once (Focus) and shake. Whoever binds the character hands the rig its Target and tells it when
// the game is covered.

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Collider2D;
class LegacyAnimation;
class Object;
class ParticleSystem;
}  // namespace engine

namespace game {

class GameCamera : public engine::Component {
public:
    // When unset, the first camera among the rig's children at the start step.
    engine::Ref<engine::Camera> Camera;
    // The character's object, which the rig follows; none: it holds still (a frame is still framed).
    engine::Ref<engine::Object> Target;
    // Asked every frame: a full-screen view covers the game, so the camera stops drawing (the rig
    // keeps following). Unset: never covered.
    std::function<bool()> Covered;
    float SmoothTime = 0.5f;
    float MaxSpeed = 10;
    // Vertical offset of the look-ahead at depth 0, and at MaxOffsetPosition units below y = 0.
    float StartOffset = 0;
    float Offset = -12;
    float MaxOffsetPosition = 20;
    // When set, the camera frames its bounds instead of following the character.
    engine::Ref<engine::Collider2D> TargetFrame;
    // Played by the character's death.
    engine::Ref<engine::ParticleSystem> ScreenFlash;
    // The preferred half height of the view, and the least half width.
    float DefaultSize = 8;
    float MinWidthSize = 4.8f;
    // The shake clip animates ShakeReference; its local position is the shake offset.
    engine::Ref<engine::LegacyAnimation> ShakeAnimation;
    engine::Ref<engine::Object> ShakeReference;
    float HeightOffset = 0;

    void OnStarted() override;
    void OnTick() override;

    // Snaps to the target at once and ends a shake; the smoothing keeps its speeds.
    void Focus();
    // Brings the smoothing to rest: the next step starts from where the rig is, without the speeds
    // it had.
    void StopSmoothing();
    // The position smoothing has come to rest.
    bool Stable() const;
    // The half height that keeps the view at least 2 x MinWidthSize wide.
    float ActualSize() const;
    // The position and size the rig moves toward; target is the character's object, or none.
    void FindTarget(const engine::Object* target, engine::Vector3& position, float& orthographicSize) const;
    void Shake(float multiplier);

    const engine::Vector3& Velocity() const { return velocity; }
    const engine::Vector3& UnshakedPosition() const { return unshakedPosition; }

private:
    float Aspect() const;

    engine::Vector3 velocity;
    float sizeVelocity = 0;
    float shakeMultiplier = 0;
    engine::Vector3 unshakedPosition;
};

}  // namespace game
