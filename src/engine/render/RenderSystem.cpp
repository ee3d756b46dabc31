#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Affine.h"
#include "engine/core/Layers.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
bool OnLayer(int mask, int layer) {
    return layer >= 0 && layer < Layers::Count &&
           (static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u;
}

bool Drawable(const Renderer* r) {
    return r->IsAlive() && r->IsActiveAndEnabled();
}

// Local space of an object -> pixels, given the object's world -> pixels.
LocalToPixel Compose(const Affine& worldToPixel, const Object& o) {
    const Affine m = worldToPixel * o.LocalToWorld();
    LocalToPixel t;
    t.Origin = m.Translation();
    t.AxisX = {m.M[0][0], m.M[1][0], m.M[2][0]};
    t.AxisY = {m.M[0][1], m.M[1][1], m.M[2][1]};
    t.AxisZ = {m.M[0][2], m.M[1][2], m.M[2][2]};
    return t;
}

// The quick test before composing, for a camera whose view does not tilt out of the z = 0 plane (its
// pixels do not depend on depth): whether a world box (centre and half size) comes within a pixel of
// the target. A box that fails is out of view for the exact test as well.
bool NearView(const Vector3& worldCenter, const Vector3& worldHalf, const Affine& worldToPixel, float width,
              float height) {
    const Vector3 center = worldToPixel.TransformPoint(worldCenter);
    const Vector3 half = worldToPixel.AbsExtents(worldHalf);
    return center.x + half.x + 1 >= 0 && center.x - half.x - 1 <= width && center.y + half.y + 1 >= 0 &&
           center.y - half.y - 1 <= height;
}

// The world rectangle a flat camera's target shows (with the quick test's pixel around it), from
// the x and y rows of world -> pixels; empty (min > max) when they cannot be inverted.
void ViewRectangle(const Affine& worldToPixel, float width, float height, Vector2& min, Vector2& max) {
    const float a = worldToPixel.M[0][0], b = worldToPixel.M[0][1], e = worldToPixel.M[0][3];
    const float c = worldToPixel.M[1][0], d = worldToPixel.M[1][1], f = worldToPixel.M[1][3];
    const float det = a * d - b * c;
    min = {1, 1};
    max = {0, 0};
    if (!(std::fabs(det) > 1e-12f)) return;
    const float corners[4][2] = {{-1, -1}, {width + 1, -1}, {-1, height + 1}, {width + 1, height + 1}};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i][0] - e, py = corners[i][1] - f;
        const Vector2 p{(d * px - b * py) / det, (a * py - c * px) / det};
        if (i == 0) {
            min = max = p;
        } else {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    }
    if (!(std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y))) {
        min = {1, 1};
        max = {0, 0};
    }
}

// Whether the local box, mapped to pixels, overlaps the target.
bool InsideView(const Bounds& local, const LocalToPixel& t, float width, float height) {
    Vector3 lo = local.Min(), hi = local.Max();
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Where depth moves nothing across the target, the four corners of one face tell.
    const int corners = t.AxisZ.x == 0 && t.AxisZ.y == 0 ? 4 : 8;
    for (int i = 0; i < corners; ++i) {
        Vector3 p = t.Map(Vector3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return maxX >= 0 && minX <= width && maxY >= 0 && minY <= height;
}
}  // namespace

RenderSystem::~RenderSystem() {
    RenderTexture::ClearTemporaryPool();
}

RenderSystem& RenderSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<RenderSystem>()) return *existing;
    return *engine.AddSystem(std::make_unique<RenderSystem>());
}

RenderSystem* RenderSystem::Get() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::OnFrameStart() {
    used = 0;
}

DrawList& RenderSystem::NewPass(PassKind kind) {
    if (used == passes.size()) passes.push_back(std::make_unique<DrawList>());
    DrawList& list = *passes[used++];
    list.Reset();
    list.Kind = kind;
    return list;
}

const DrawList* RenderSystem::LastPassOf(const Camera& camera) const {
    for (size_t i = used; i-- > 0;) {
        if (passes[i]->Kind == PassKind::Camera && passes[i]->SourceCamera == &camera) return passes[i].get();
    }
    return nullptr;
}

void RenderSystem::SettleQuietRenderers() {
    const auto& loose = Renderer::Loose();
    // By index: settling takes a renderer out of the list (the last one takes its place).
    for (size_t i = 0; i < loose.size();) {
        Renderer* r = loose[i];
        if (!Drawable(r) || r->Space() != RenderSpace::World || !r->KeepsBounds()) {
            ++i;
            continue;
        }
        const Bounds local = r->LocalBounds();
        const Affine& world = r->Owner().LocalToWorld();
        const Vector3 center = world.TransformPoint(local.Center), half = world.AbsExtents(local.Extents);
        if (r->quietFrames >= 0 && local.Center == r->keptLocal.Center &&
            local.Extents == r->keptLocal.Extents && center == r->keptCenter && half == r->keptHalf) {
            if (++r->quietFrames >= QuietFramesToSettle && half.x <= Renderer::SettledCell &&
                half.y <= Renderer::SettledCell) {
                r->Settle();
                continue;
            }
        } else {
            r->keptLocal = local;
            r->keptCenter = center;
            r->keptHalf = half;
            r->quietFrames = 0;
            // Just switched on (a section streamed in): most such stand still, so they settle at
            // once rather than cost every camera their visit for the frames a box takes to prove
            // still; one that moves goes back among the loose at its first move.
            const bool fresh = r->fresh;
            r->fresh = false;
            if (fresh && half.x <= Renderer::SettledCell && half.y <= Renderer::SettledCell) {
                r->Settle();
                continue;
            }
        }
        ++i;
    }
}

void RenderSystem::OnRender() {
    ++framesRendered;
    ++Renderer::drawStamp;
    SettleQuietRenderers();
    cameras.clear();
    for (Camera* c : Camera::All()) {
        if (c->IsAlive() && c->IsActiveAndEnabled()) cameras.push_back(c);
    }
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return a->Sequence() < b->Sequence();
    });
    // A hook may switch off or destroy a later camera; it is then skipped.
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        if (c->IsAlive() && c->IsActiveAndEnabled()) DrawCamera(*c);
    }
    DrawOverlay();
}

void RenderSystem::OnEndOfFrame() {
    RenderTexture::CollectUnusedTemporaries();
    shapeCache.EndFrame();
}

void RenderSystem::RenderCamera(Camera& camera) {
    DrawCamera(camera);
}

void RenderSystem::RecordSorted(DrawList& list) {
    sorted.clear();
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        sorted.push_back({c.layer, c.order, c.depth, static_cast<uint32_t>(i), c.sequence});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Order& a, const Order& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // farthest first
        return a.sequence < b.sequence;
    });
    for (const Order& at : sorted) {
        const Candidate& c = candidates[at.index];
        Renderer& r = *c.renderer;
        r.visibleIn = Renderer::drawStamp;
        RenderContext context(list, c.transform, RenderLook::Of(r), r.Owner().InstanceId(), c.layer, c.order,
                              &shapeCache);
        r.Record(context);
    }
    candidates.clear();
}

void RenderSystem::DrawCamera(Camera& camera) {
    // Hooks run on the components of the camera's own object. The range trick keeps the scratch
    // list safe when a hook renders another camera.
    const size_t hooksBegin = hooks.size();
    for (const auto& c : camera.Owner().Components()) {
        if (c->IsAlive() && c->IsActiveAndEnabled()) hooks.push_back(c.get());
    }
    const size_t hooksEnd = hooks.size();
    for (size_t i = hooksBegin; i < hooksEnd; ++i) {
        if (hooks[i]->IsAlive() && hooks[i]->IsActiveAndEnabled()) hooks[i]->OnBeforeCameraCull(camera);
    }

    if (camera.IsAlive()) {
        DrawList& list = NewPass(PassKind::Camera);
        list.SourceCamera = &camera;
        list.CameraObjectId = camera.Owner().InstanceId();
        list.Targets.assign(camera.ColorTargets().begin(), camera.ColorTargets().end());
        list.DepthTarget = camera.DepthTarget();
        list.PixelWidth = camera.PixelWidth();
        list.PixelHeight = camera.PixelHeight();
        list.Clear = camera.ClearFlags();
        list.ClearColor = camera.BackgroundColor();

        const Object& eye = camera.Owner();
        const Quaternion toView = Quaternion::Inverse(eye.Rotation());
        const float width = static_cast<float>(list.PixelWidth),
                    height = static_cast<float>(list.PixelHeight);
        const float halfHeight = camera.OrthographicSize(), halfWidth = camera.Aspect() * halfHeight;
        const float sx = halfWidth != 0 ? width / (2 * halfWidth) : 0,
                    sy = halfHeight != 0 ? height / (2 * halfHeight) : 0;
        // World -> view (the eye at the origin, looking down +z) -> pixels, y up, z kept.
        const Affine worldToView = Affine::FromTRS(toView * (-eye.Position()), toView, Vector3::One());
        Affine toPixels;
        toPixels.M[0][0] = sx;
        toPixels.M[1][1] = sy;
        toPixels.M[0][3] = width * 0.5f;
        toPixels.M[1][3] = height * 0.5f;
        const Affine worldToPixel = toPixels * worldToView;
        const bool flat = worldToPixel.M[0][2] == 0 && worldToPixel.M[1][2] == 0;
        const int mask = camera.CullingMask();
        const float nearClip = camera.NearClipPlane(), farClip = camera.FarClipPlane();
        candidates.clear();
        // The exact tests and the composing, for a renderer near the view.
        const auto consider = [&](Renderer* r, const Bounds& local) {
            const Object& o = r->Owner();
            LocalToPixel t = Compose(worldToPixel, o);
            if (t.Origin.z < nearClip || t.Origin.z > farClip) return;
            if (!InsideView(local, t, width, height)) return;
            candidates.push_back({r, t, r->SortingLayer(), r->SortingOrder(), t.Origin.z, r->Sequence()});
        };
        for (Renderer* r : Renderer::Loose()) {
            if (!Drawable(r) || r->Space() != RenderSpace::World) continue;
            const Object& o = r->Owner();
            if (!OnLayer(mask, o.Layer())) continue;
            const Bounds local = r->LocalBounds();
            if (flat) {
                const Affine& world = o.LocalToWorld();
                if (!NearView(world.TransformPoint(local.Center), world.AbsExtents(local.Extents),
                              worldToPixel, width, height))
                    continue;
            }
            consider(r, local);
        }
        // Settled renderers: only the cells in view, by their kept boxes.
        if (Renderer::SettledCount() > 0) {
            Vector2 viewMin{1, 1}, viewMax{0, 0};
            if (flat) ViewRectangle(worldToPixel, width, height, viewMin, viewMax);
            Renderer::ForEachSettled(viewMin, viewMax, mask, [&](Renderer* r) {
                if (!Drawable(r) || !OnLayer(mask, r->Owner().Layer())) return;
                if (flat && !NearView(r->keptCenter, r->keptHalf, worldToPixel, width, height)) return;
                consider(r, r->keptLocal);
            });
        }
        RecordSorted(list);
    }

    for (size_t i = hooksBegin; i < hooksEnd; ++i) {
        if (hooks[i]->IsAlive() && hooks[i]->IsActiveAndEnabled()) hooks[i]->OnAfterCameraRender(camera);
    }
    hooks.resize(hooksBegin);
}

void RenderSystem::DrawOverlay() {
    candidates.clear();
    // Screen renderers never settle.
    for (Renderer* r : Renderer::Loose()) {
        if (!Drawable(r) || r->Space() != RenderSpace::Screen) continue;
        LocalToPixel t = Compose(Affine{}, r->Owner());
        candidates.push_back({r, t, r->SortingLayer(), r->SortingOrder(), t.Origin.z, r->Sequence()});
    }
    if (candidates.empty()) return;
    DrawList& list = NewPass(PassKind::Overlay);
    list.PixelWidth = SystemInfo::ScreenWidth();
    list.PixelHeight = SystemInfo::ScreenHeight();
    RecordSorted(list);
}

void RenderSystem::RecordBlit(const std::shared_ptr<Texture>& source,
                              const std::shared_ptr<RenderTexture>& destination, const Material* material) {
    DrawList& list = NewPass(PassKind::Blit);
    if (destination) list.Targets.push_back(destination);
    list.PixelWidth = destination ? destination->Width() : SystemInfo::ScreenWidth();
    list.PixelHeight = destination ? destination->Height() : SystemInfo::ScreenHeight();
    list.BlitSource = source;
    list.HasBlitMaterial = material != nullptr;
    if (material) list.BlitMaterial = *material;
    DrawCommand& cmd = list.Commands.emplace_back();
    cmd.Kind = DrawKind::Blit;
    cmd.Source = DrawSource::Blit;
    cmd.Picture = source;
}

}  // namespace engine
