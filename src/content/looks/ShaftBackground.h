#pragma once
// The backdrop of the shaft: boulders of the far rock wall behind the playfield, which drift slower
// than the world for depth (the wall itself is the camera's clear colour), and the rock beside the
// shaft beyond its side walls, which moves with the world. Both are a few rectangles in tiles that
// follow the camera and wrap around, so the backdrop costs the same at any depth and fills few pixels
// (the software renderer's cost is the pixels it fills). The rock beside the shaft starts at the widest live
// section's walls (the side walls are drawn over it), so it never shows inside the shaft.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

class World;

class ShaftBackground : public engine::Component {
public:
    // How far the far wall's pattern repeats, and how much of the world's motion it takes (0: fixed
    // on the screen, 1: fixed in the world).
    static constexpr float FarPeriod = 9.0f;
    static constexpr float FarParallax = 0.35f;
    static constexpr float SidePeriod = 8.0f;
    // The camera followed; none: the main camera.
    engine::Ref<engine::Camera> Camera;
    // Half the shaft's width while no section is live near the camera (or there is no world).
    float FallbackHalfWidth = 4.5f;

    void OnCreated() override;
    // Late, so that it follows wherever the camera went this frame.
    int ExecutionOrder() const override { return 1000; }
    void OnLateTick() override;

    // Half the width of the widest live section near the camera, as last drawn.
    float HalfWidth() const { return halfWidth; }

private:
    struct Layer {
        engine::Object* Holder = nullptr;
        std::vector<engine::Object*> Tiles;
        float Period = 1;
        float Parallax = 1;
    };
    void Place(Layer& layer, float cameraY, float viewHeight, float x);
    void EnsureTiles(Layer& layer, int count, bool left);
    float ShaftHalfWidth(float cameraY, float viewHeight);

    engine::Object* root = nullptr;
    Layer far;
    Layer leftSide;
    Layer rightSide;
    float halfWidth = 4.5f;
    static constexpr int WorldSearchFrames = 30;
    engine::Ref<World> world;
    int worldSearchIn = 0;
};

// A backdrop under parent (none: a root object) that follows camera (none: the main camera).
ShaftBackground* AddShaftBackground(engine::Object* parent = nullptr, engine::Camera* camera = nullptr);

}  // namespace game
