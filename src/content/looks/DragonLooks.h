#pragma once
// The chasing dragon's placeholder look: a purple dragon seen from the side, facing right (its fire
// travels the way it faces), about two cells long, drawn under its child "Model" (the model that its
// landing hides and shows).

#include <vector>

namespace engine {
class Object;
class Renderer;
}  // namespace engine

namespace game {

struct DragonLook {
    engine::Object* Model = nullptr;
    // The body, whose visibility decides whether the dragon's landing shakes the camera.
    engine::Renderer* Body = nullptr;
    std::vector<engine::Renderer*> Surfaces;
    // Where the flame leaves the mouth, a child of the model.
    engine::Object* Mouth = nullptr;
};

DragonLook AddDragonLooks(engine::Object* root);

}  // namespace game
