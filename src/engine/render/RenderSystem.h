#pragma once
// Builds each frame's draw lists (frame step 8). For every enabled camera, in order of depth: the
// hooks OnBeforeCameraCull on the active components of the camera's object, then the enabled
// renderers on active objects whose layer is in the camera's culling mask, in front of the camera
// and inside its view, sorted by sorting layer, sorting order and distance (farthest first; ties
// keep creation order), then OnAfterCameraRender on the same components. Screen-space renderers
// follow in an overlay pass. Blits and cameras rendered by code are recorded in the frame as they
// happen, before the frame's own camera passes. The passes of a frame stay readable until the next
// frame starts; the back end draws them after this step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/ShapeCache.h"

namespace engine {

class Camera;
class Component;
class Engine;
class Renderer;

class RenderSystem : public EngineSystem {
public:
    RenderSystem() = default;
    ~RenderSystem() override;

    // The engine's render system, added on the first call.
    static RenderSystem& Install(Engine& engine);
    // The render system of the current engine, or nullptr.
    static RenderSystem* Get();

    void OnFrameStart() override;
    void OnRender() override;
    void OnEndOfFrame() override;

    // Draws one camera now into its target, hooks included.
    void RenderCamera(Camera& camera);
    // A full-target copy of source into destination (none: the screen) through a snapshot of the
    // material (none: a plain copy).
    void RecordBlit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material* material);

    int PassCount() const { return static_cast<int>(used); }
    const DrawList& Pass(int index) const { return *passes.at(static_cast<size_t>(index)); }
    // The last pass of that camera in this frame, or nullptr.
    const DrawList* LastPassOf(const Camera& camera) const;
    // Number of frames that built their draw lists.
    long long FramesRendered() const { return framesRendered; }
    // The pictures of sprites' static shapes.
    ShapeCache& CachedShapes() { return shapeCache; }

private:
    struct Candidate {
        Renderer* renderer;
        LocalToPixel transform;
        int layer;
        int order;
        float depth;
        long long sequence;
    };
    // What a candidate is sorted by, and where it stands: lighter to move than the candidate.
    struct Order {
        int layer;
        int order;
        float depth;
        uint32_t index;
        long long sequence;
    };
    // Loose renderers whose box stayed the same this many frames settle (see Renderer).
    static constexpr int QuietFramesToSettle = 2;
    void SettleQuietRenderers();
    DrawList& NewPass(PassKind kind);
    void DrawCamera(Camera& camera);
    void DrawOverlay();
    void RecordSorted(DrawList& list);

    std::vector<std::unique_ptr<DrawList>> passes;
    size_t used = 0;
    std::vector<Candidate> candidates;
    std::vector<Order> sorted;
    std::vector<Camera*> cameras;
    std::vector<Component*> hooks;
    long long framesRendered = 0;
    ShapeCache shapeCache;
};

}  // namespace engine
