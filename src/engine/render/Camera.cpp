/*
 * Keeps a registry of existing cameras, picks the main one, and converts points between world,
 * viewport and screen. The conversions meet in viewport space: world and screen points pass
 * through it on the way to each other, using the owner's pose, the orthographic size, the aspect
 * and the target's pixel size. Pixel size falls back to the screen when there is no target
 * texture.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a camera constructed during static
// initialization still finds it ready.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
long long& NextSequence() {
    static long long next = 1;
    return next;
}
}  // namespace

Camera::Camera() {
    sequenceNumber = NextSequence()++;
    registryIndex = Registry().size();
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& r = Registry();
    if (registryIndex < r.size() && r[registryIndex] == this) {
        // The last camera fills the freed slot and learns its new index, which makes removal
        // constant-time but shuffles the registry. If this camera is itself the last, the
        // assignments change nothing.
        r[registryIndex] = r.back();
        r[registryIndex]->registryIndex = registryIndex;
        r.pop_back();
    }
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Registry()) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled() || !c->Owner().CompareTag(MainCameraTag)) continue;
        // Registry order can't tell age after removals, so the lowest sequence number picks the
        // earliest-created match.
        if (!best || c->sequenceNumber < best->sequenceNumber) best = c;
    }
    return best;
}

// This is the live registry: creating or destroying a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::All() {
    return Registry();
}

float Camera::Aspect() const {
    if (aspectSet) return aspect;
    int w = PixelWidth(), h = PixelHeight();
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

void Camera::SetAspect(float value) {
    aspect = value;
    aspectSet = true;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    colorTargets.clear();
    depthTarget.reset();
    targetTexture = std::move(texture);
    if (targetTexture) colorTargets.push_back(targetTexture);
}

void Camera::SetTargetBuffers(std::vector<std::shared_ptr<RenderTexture>> colors,
                              std::shared_ptr<RenderTexture> depthTarget_) {
    colorTargets.clear();
    for (auto& c : colors) {
        if (c) colorTargets.push_back(std::move(c));
    }
    // Null entries were skipped, so the first usable colour target sets the camera's pixel size.
    // With none left, the depth target is dropped as well.
    targetTexture = colorTargets.empty() ? nullptr : colorTargets.front();
    depthTarget = colorTargets.empty() ? nullptr : std::move(depthTarget_);
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : SystemInfo::ScreenWidth();
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : SystemInfo::ScreenHeight();
}

// Undoes the owner's position and rotation, but not its scale, then maps the view box to 0..1.
// With size 5 and aspect 2 the half width is 10, so a point 5 to the right lands at x 0.75. A zero
// extent gives the centre, 0.5, instead of dividing by zero.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Object& o = Owner();
    Vector3 v = Quaternion::Inverse(o.Rotation()) * (world - o.Position());
    float halfHeight = orthographicSize, halfWidth = Aspect() * orthographicSize;
    float x = halfWidth != 0 ? v.x / (2 * halfWidth) + 0.5f : 0.5f;
    float y = halfHeight != 0 ? v.y / (2 * halfHeight) + 0.5f : 0.5f;
    return {x, y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Object& o = Owner();
    float halfHeight = orthographicSize, halfWidth = Aspect() * orthographicSize;
    Vector3 v{(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, viewport.z};
    return o.Position() + o.Rotation() * v;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    return {w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The viewport point's own z is ignored; the ray starts at the near clip distance. Since the
    // view is orthographic, each ray runs parallel to the owner's forward axis.
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClip});
    return Ray(origin, Owner().Forward());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    if (RenderSystem* system = RenderSystem::Get()) {
        system->RenderCamera(*this);
    } else {
        Log::Warning("Camera " + Name() + " cannot render: no render system is installed");
    }
}

}  // namespace engine
