/*
 * Builds a light's outline as points sorted by angle and turns it into a triangle fan, on the
 * frames that the late tick lets through. Rebuild runs the two halves in order:
 * GenerateDynamicPoints fills points, from rays or as a plain polygon, and GenerateMesh copies
 * them into the vertex, uv and index buffers and hands these to the mesh. The points are world
 * positions until GenerateMesh subtracts the light's centre, so the light must not move between
 * the halves. Allocate has to size the buffers first, hence the checks for a missing mesh.
 */
#include "world/lights/LightCircle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "world/WorldHost.h"

namespace game {

namespace {

// Positive degrees turn counter-clockwise: {0, 1} turned by 90 gives {-1, 0}.
engine::Vector2 Turned(engine::Vector2 v, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The tolerance is a millionth of the larger magnitude, so about 0.0001 at 100; the 1e-12 floor
// lets two zeros count as near despite the strict comparison.
bool Near(float u, float v) {
    return std::fabs(u - v) < std::max(1e-6f * std::max(std::fabs(u), std::fabs(v)), 1e-12f);
}

}  // namespace

void LightCircle::Allocate() {
    if (!mesh) mesh = std::make_shared<engine::Mesh>("Light");
    points.reserve(TOTAL_POINTS);
    // One slot more than the outline can hold, since vertex 0 is the centre; 300 outline points
    // need 300 triangles, which is the 900 indices.
    vertices.assign(TOTAL_POINTS + 1, {});
    uvs.assign(TOTAL_POINTS + 1, {});
    triangles.assign(TOTAL_TRIANGLES, 0);
}

void LightCircle::OnStarted() {
    Allocate();
    auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = Owner().AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    updateFrame = engine::Random::Range(0, std::max(1, UpdateRate));
}

// With UpdateRate 10 and updateFrame 3 the light is due in frames 3, 13, 23 and so on. A due frame
// spent out of view sets missedRebuild, which makes every later frame try again until the view is
// near.
void LightCircle::OnLateTick() {
    if (UpdateRate <= 0) return;
    const bool due = engine::Time::FrameCount() % UpdateRate == updateFrame;
    if (!due && !missedRebuild) return;
    if (!NearView()) {
        missedRebuild = true;
        return;
    }
    missedRebuild = false;
    Rebuild();
}

bool LightCircle::NearView() const {
    const WorldHost* host = WorldHost::Find();
    const engine::Camera* camera = host ? host->GameCamera() : nullptr;
    if (!camera || !camera->IsAlive() || !camera->IsActiveAndEnabled()) return true;
    const engine::Vector3 eye = camera->Owner().Position();
    const engine::Vector3 at = Owner().Position();
    const float halfHeight = camera->OrthographicSize(), halfWidth = halfHeight * camera->Aspect();
    // range is 0 before the first rebuild and may differ from a maxRange changed since, so the
    // larger one counts. With 6 and the margin of 2, a camera of half height 5 keeps lights up to
    // 13 units above or below it.
    const float reach = std::max(maxRange, range) + ViewMargin;
    return std::fabs(at.x - eye.x) <= halfWidth + reach && std::fabs(at.y - eye.y) <= halfHeight + reach;
}

void LightCircle::Rebuild() {
    if (!mesh) Allocate();
    raysCasted = 0;
    range = maxRange;
    GenerateDynamicPoints();
    GenerateMesh();
    if (DebugLog) engine::Log::Info("rays " + std::to_string(raysCasted), &Owner());
}

engine::Vector2 LightCircle::Center() const {
    const engine::Vector3 p = Owner().Position();
    return {p.x, p.y};
}

// The key is the negated angle from the point to the light, so rising keys run clockwise: right is
// -pi, down -pi/2, left 0, up pi/2. The fan depends on this order. The first point with a key
// wins, and points past TOTAL_POINTS are dropped, which keeps GenerateMesh inside its buffers.
void LightCircle::Insert(engine::Vector2 p) {
    const engine::Vector2 l = Center();
    const float key = -std::atan2(l.y - p.y, l.x - p.x);
    auto it =
        std::lower_bound(points.begin(), points.end(), key,
                         [](const std::pair<float, engine::Vector2>& e, float k) { return e.first < k; });
    if (it != points.end() && it->first == key) return;
    if (points.size() >= static_cast<size_t>(TOTAL_POINTS)) return;
    points.insert(it, {key, p});
}

void LightCircle::GenerateDynamicPoints() {
    points.clear();
    const engine::Vector2 l = Center();
    int n = 0;
    if (staticMask != 0) {
        // The query reaches 0.75 less than the rays, 5.25 for a range of 6, so a collider that
        // merely touches the rim does not count.
        n = engine::Physics::OverlapSphereNonAlloc({l.x, l.y, 0}, range - 0.75f, colliders.data(),
                                                   MAX_COLLIDERS, staticMask);
    }
    if (staticMask == 0 || n == 0) {
        // Sixteen steps of 22.8125 degrees end at 342.1875, so the last side spans the remaining
        // 17.8125 degrees.
        for (int i = 0; i < PlainSides; ++i)
            AddPoint(Turned({0, 1}, static_cast<float>(i) * PlainStep));
        return;
    }
    // These rays give the outline points on the sides where no collider has corners; the corner
    // rays alone would leave those sides bare.
    for (int i = 0; i < FirstRays; ++i)
        CastRay(l, Turned({0, 1}, static_cast<float>(i) * RayStep));
    if (n == MAX_COLLIDERS)
        engine::Log::Warning("The light's overlap query filled its buffer of 50 colliders", &Owner());
    if (DebugLog) engine::Log::Info("Colliders " + std::to_string(n), &Owner());
    for (int i = 0; i < n; ++i) {
        if (colliders[static_cast<size_t>(i)]) AddPoints(*colliders[static_cast<size_t>(i)]);
    }
    RemoveAligned(points);
}

void LightCircle::AddPoint(engine::Vector2 d) {
    const float length = d.Magnitude();
    const engine::Vector2 unit = length < 1e-5f ? engine::Vector2{} : d * (1 / length);
    Insert(Center() + unit * range);
}

// A hit ends the ray on the collider and a miss ends it at full range, so each call offers Insert
// one point.
void LightCircle::CastRay(engine::Vector2 origin, engine::Vector2 d) {
    const float length = d.Magnitude();
    const engine::Vector2 unit = length < 1e-5f ? engine::Vector2{} : d * (1 / length);
    ++raysCasted;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({origin.x, origin.y, 0}, {unit.x, unit.y, 0}, hit, range, staticMask)) {
        Insert({hit.Point.x, hit.Point.y});
    } else {
        Insert(origin + unit * range);
    }
}

// One ray passes just to each side of the corner: one can strike the box while the other slips
// past to whatever lies behind, and that jump in distance forms the shadow's edge.
void LightCircle::CastRays(engine::Vector2 d) {
    const engine::Vector2 l = Center();
    CastRay(l, Turned(d, CornerAngle));
    CastRay(l, Turned(d, -CornerAngle));
}

// Picks the two outermost corners of the bounds as the light sees them. With the light at the
// origin and a box from (2, -1) to (3, 1) they are (2, 1) and (2, -1); from a diagonal position
// they are opposite corners.
void LightCircle::AddPoints(const engine::Collider& collider) {
    const engine::Bounds b = collider.GetBounds();
    const float minX = b.Min().x, maxX = b.Max().x, minY = b.Min().y, maxY = b.Max().y;
    const engine::Vector2 l = Center();
    engine::Vector2 first, second;
    if (l.x < minX) {
        if (l.y < minY) {
            first = {minX, maxY}, second = {maxX, minY};
        } else if (l.y > maxY) {
            first = {maxX, maxY}, second = {minX, minY};
        } else {
            first = {minX, maxY}, second = {minX, minY};
        }
    } else if (l.x > maxX) {
        if (l.y < minY) {
            first = {maxX, maxY}, second = {minX, minY};
        } else if (l.y > maxY) {
            first = {minX, maxY}, second = {maxX, minY};
        } else {
            first = {maxX, maxY}, second = {maxX, minY};
        }
    } else if (l.y < minY) {
        first = {maxX, minY}, second = {minX, minY};
    } else {
        // A light inside the bounds lands here too and is handled as if it stood above the box.
        first = {minX, maxY}, second = {maxX, maxY};
    }
    CastRays(first - l);
    CastRays(second - l);
}

bool LightCircle::Aligned(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
    return (Near(a.x, b.x) && Near(b.x, c.x)) || (Near(a.y, b.y) && Near(b.y, c.y));
}

// After an erase i stays put, so the next point is tested against the same first one: x = 2 with y
// = 0, 1, 2, 3 shrinks to y = 0 and 3. The seam between the last and first points is not examined.
void LightCircle::RemoveAligned(std::vector<std::pair<float, engine::Vector2>>& points) {
    size_t i = 2;
    while (i < points.size()) {
        if (Aligned(points[i - 2].second, points[i - 1].second, points[i].second)) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i - 1));
        } else {
            ++i;
        }
    }
}

float LightCircle::Angle(engine::Vector2 a, engine::Vector2 b) {
    return -std::atan2(b.y - a.y, b.x - a.x);
}

void LightCircle::GenerateMesh() {
    if (!mesh) Allocate();
    const engine::Vector2 l = Center();
    const int n = static_cast<int>(points.size());
    vertices[0] = {0, 0, 0};
    uvs[0] = {0, 0};
    for (int k = 1; k <= n; ++k) {
        const engine::Vector2 p = points[static_cast<size_t>(k - 1)].second - l;
        vertices[static_cast<size_t>(k)] = {p.x, p.y, 0};
        uvs[static_cast<size_t>(k)] = p;
    }
    // The whole index buffer goes to the mesh, so the tail behind a short fan must be zeros, which
    // form empty triangles, not indices left from a longer outline.
    std::fill(triangles.begin(), triangles.end(), 0);
    size_t t = 0;
    for (int k = 1; k < n && t + 3 <= triangles.size(); ++k) {
        triangles[t++] = 0;
        triangles[t++] = k;
        triangles[t++] = k + 1;
    }
    // Closes the fan from the last point back to the first: three points give (0, 1, 2), (0, 2, 3)
    // and (0, 3, 1).
    if (n > 0 && t + 3 <= triangles.size()) {
        triangles[t++] = 0;
        triangles[t++] = n;
        triangles[t++] = 1;
    }
    mesh->Clear();
    mesh->SetVertices(std::span<const engine::Vector3>(vertices.data(), static_cast<size_t>(n + 1)));
    mesh->SetUVs(std::span<const engine::Vector2>(uvs.data(), static_cast<size_t>(n + 1)));
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
}

}  // namespace game
