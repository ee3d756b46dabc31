#pragma once
// An orthographic camera: it sees a box OrthographicSize units tall (half height) and Aspect times
// as wide, centred on its object and looking along the object's forward axis (+z unrotated),
// between the near and far clip distances. Each enabled camera draws, in order of Depth, the
// renderers on the layers of its culling mask into its target, or onto the screen.
// Screen points are pixels of the target with y up and z the distance in front of the camera;
// viewport points run from 0 to 1 across the view.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Every camera that exists, enabled or not, in no particular order.
    static const std::vector<Camera*>& All();

    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    // Width over height: the target's (or the screen's) unless set.
    float Aspect() const;
    void SetAspect(float value);
    void ResetAspect() { aspectSet = false; }
    float NearClipPlane() const { return nearClip; }
    void SetNearClipPlane(float value) { nearClip = value; }
    float FarClipPlane() const { return farClip; }
    void SetFarClipPlane(float value) { farClip = value; }
    // Cameras draw from the lowest depth up.
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    // Bit n set: renderers on layer n are drawn.
    int CullingMask() const { return cullingMask; }
    void SetCullingMask(int mask) { cullingMask = mask; }
    CameraClearFlags ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags = flags; }
    const Color& BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Color& c) { backgroundColor = c; }

    // The render target; none: the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    // Several colour targets drawn at once, sharing one depth target (the first colour target
    // becomes TargetTexture). Empty colours: back to the screen.
    void SetTargetBuffers(std::vector<std::shared_ptr<RenderTexture>> colors,
                          std::shared_ptr<RenderTexture> depthTarget);
    const std::vector<std::shared_ptr<RenderTexture>>& ColorTargets() const { return colorTargets; }
    const std::shared_ptr<RenderTexture>& DepthTarget() const { return depthTarget; }

    // The size of the target in pixels (the screen's without one).
    int PixelWidth() const;
    int PixelHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane at that screen point, along the view direction.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws this camera now into its target (the frame's own drawing of the camera still happens).
    void Render();

    long long Sequence() const { return sequenceNumber; }

private:
    float orthographicSize = 5;
    float aspect = 1;
    bool aspectSet = false;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 0);
    std::shared_ptr<RenderTexture> targetTexture;
    std::vector<std::shared_ptr<RenderTexture>> colorTargets;
    std::shared_ptr<RenderTexture> depthTarget;
    long long sequenceNumber = 0;
    size_t registryIndex = 0;
};

}  // namespace engine
