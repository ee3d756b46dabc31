#pragma once
// A trigger area that frames the camera on Frame while the character stands in it. Leaving it clears
// the frame, whichever frame was set.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider2D;
class Object;
}  // namespace engine

namespace game {

class CameraTarget : public engine::Component {
public:
    engine::Ref<engine::Collider2D> Frame;

    // Whether the area (the trigger colliders of this object) holds a world point, in x and y.
    bool Holds(const engine::Vector3& point) const;
    // The frame of the first switched-on area under root that holds the point, whether its object is
    // active or not: a section waits switched off until it comes into view, and its areas feel nobody
    // before then. None when no area holds the point.
    static engine::Collider2D* FrameAt(const engine::Object& root, const engine::Vector3& point);

    void OnContactBegan(engine::Collider& other) override;
    void OnContactEnded(engine::Collider& other) override;
};

}  // namespace game
