#pragma once
// Keeps one camera's shape (aspect and orthographic size) equal to another's.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class CopyCameraAspect : public engine::Component {
public:
    engine::Ref<engine::Camera> Source;
    engine::Ref<engine::Camera> Target;

    void OnTick() override;
};

}  // namespace game
