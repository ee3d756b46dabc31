#pragma once
// Keeps its object on another one's world position and rotation after each frame. The target can be
// named instead of set: it is then looked up once in the follower's own hierarchy.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Follow : public engine::Component {
public:
    engine::Ref<engine::Object> Target;
    std::string TargetName;

    void OnLateTick() override;

private:
    bool alreadySearched = false;
};

}  // namespace game
