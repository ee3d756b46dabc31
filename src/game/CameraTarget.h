#pragma once
// A trigger area that frames the camera on Frame while the character stands in it. Leaving it clears
// the frame, whichever frame was set.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider2D;
}

namespace game {

class CameraTarget : public engine::Component {
public:
    engine::Ref<engine::Collider2D> Frame;

    void OnContactBegan(engine::Collider& other) override;
    void OnContactEnded(engine::Collider& other) override;
};

}  // namespace game
