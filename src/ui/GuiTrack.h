#pragma once
// Keeps a GUI object over a point or object of the game world as the game camera sees it.

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class GuiTrack : public engine::Component {
public:
    // World point to follow; zero without a TrackTransform means nothing to follow.
    engine::Vector3 Point;
    // Followed instead of Point when set.
    engine::Ref<engine::Object> TrackTransform;
    // The camera that sees the point; unset, the game's follow camera.
    engine::Ref<engine::Camera> TrackCamera;

    // The game's follow camera, provided by the game; without it, the main camera.
    static inline std::function<engine::Camera*()> FollowCamera;

    // Where the object must be now (its own z kept).
    engine::Vector3 Target();
    void JumpToTarget();

    void OnTick() override;
};

}  // namespace game
