#pragma once
// A light of the 2D lighting: a fan-shaped mesh around the light whose outline follows rays cast toward
// the corners of the solid boxes in reach, so that blocks cast shadows. The light camera draws the fans
// into the light map. Each light is rebuilt every UpdateRate frames, at a phase of its own, into buffers
// made once. A light whose reach lies wholly outside the game camera's view (with a margin) is not
// rebuilt, since nothing of its fan shows; it is rebuilt in the first frame its reach comes near the
// view again.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace game {

class LightCircle : public engine::Component {
public:
    static constexpr int MAX_COLLIDERS = 50;
    static constexpr int TOTAL_POINTS = 300;
    static constexpr int TOTAL_TRIANGLES = 900;
    // The plain polygon's sides and the first rays, 365 degrees around (not 360).
    static constexpr int PlainSides = 16;
    static constexpr float PlainStep = 365.0f / 16;
    static constexpr int FirstRays = 8;
    static constexpr float RayStep = 365.0f / 8;

    std::shared_ptr<engine::Mesh> mesh;
    int staticMask = 0;
    float maxRange = 6;
    float CornerAngle = 0.1f;
    float range = 0;
    bool AfterFill = true;
    std::array<engine::Collider*, MAX_COLLIDERS> colliders{};
    // Outline points keyed by angle around the light, in angle order.
    std::vector<std::pair<float, engine::Vector2>> points;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
    int raysCasted = 0;
    int UpdateRate = 10;
    int updateFrame = 0;
    bool DebugLog = false;
    // Rebuilds left out while the light was out of view: the fan may no longer fit its surroundings.
    bool missedRebuild = false;

    // Units beyond the game camera's view within which a light still counts as in view.
    static constexpr float ViewMargin = 2;

    void OnStarted() override;
    void OnLateTick() override;

    // The whole rebuild: outline, then mesh.
    void Rebuild();
    void GenerateDynamicPoints();
    void AddPoint(engine::Vector2 direction);
    void CastRay(engine::Vector2 origin, engine::Vector2 direction);
    void CastRays(engine::Vector2 direction);
    void AddPoints(const engine::Collider& collider);
    // Drops the middle one of three neighbours on one vertical or horizontal line.
    static void RemoveAligned(std::vector<std::pair<float, engine::Vector2>>& points);
    static bool Aligned(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    static float Angle(engine::Vector2 a, engine::Vector2 b);
    void GenerateMesh();

private:
    engine::Vector2 Center() const;
    // Whether the light's reach may show in the game camera's view (true without a game camera).
    bool NearView() const;
    // Keeps points in angle order; one point per key, at most TOTAL_POINTS.
    void Insert(engine::Vector2 p);
    void Allocate();
};

}  // namespace game
