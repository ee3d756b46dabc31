/*
 * Swaps renderers into their light material and layer for the span of one camera render, then
 * filters the light maps that the render filled. RenderOnLights components enter and leave the
 * processor's list as they are activated and deactivated. The hooks before culling and after
 * rendering must come in pairs, because the originals are stored on each component by the first
 * and put back by the second.
 */
#include "world/lights/LightsPostProcessor.h"

#include <algorithm>

#include "engine/core/SystemInfo.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "game/Util.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

namespace game {

namespace {

bool LowPerformance(const WorldHost* host) {
    return host && host->IsLowPerformance();
}

LightsPostProcessor* PostProcessorOf(const WorldHost* host) {
    return host && host->PostProcessor ? host->PostProcessor() : nullptr;
}

}  // namespace

void RenderOnLights::OnActivated() {
    const WorldHost* host = WorldHost::Find();
    if (!host || LowPerformance(host)) return;
    Renderer = Owner().GetComponent<engine::Renderer>();
    engine::Renderer* renderer = Renderer.Get();
    LightsPostProcessor* post = PostProcessorOf(host);
    if (!renderer || !renderer->Enabled() || !post) return;
    post->Register(this);
    // Remembered so that deactivation leaves the processor that was joined, even if the host names
    // another by then.
    joined = post;
}

void RenderOnLights::OnDeactivated() {
    const WorldHost* host = WorldHost::Find();
    if (!host || LowPerformance(host)) return;
    if (LightsPostProcessor* post = joined.Get()) post->Unregister(this);
    joined.Reset();
}

void LightsPostProcessor::Register(game::RenderOnLights* r) {
    if (!r) return;
    // A second entry for the same component would save the light material as its original, and the
    // renderer would never get its own back.
    for (const auto& e : RenderOnLights) {
        if (e.Get() == r) return;
    }
    RenderOnLights.emplace_back(r);
}

// Entries whose component has gone are swept out in the same pass.
void LightsPostProcessor::Unregister(game::RenderOnLights* r) {
    std::erase_if(RenderOnLights,
                  [r](const engine::Ref<game::RenderOnLights>& e) { return !e || e.Get() == r; });
}

void LightsPostProcessor::OnStarted() {
    // Only the TV platform needs the aspect; the game runs as a phone.
}

void LightsPostProcessor::OnBeforeCameraCull(engine::Camera&) {
    for (const auto& entry : RenderOnLights) {
        game::RenderOnLights* r = entry.Get();
        engine::Renderer* renderer = r ? r->Renderer.Get() : nullptr;
        if (!renderer) continue;
        r->OriginalMaterial = renderer->SharedMaterial();
        r->OriginalLayer = r->Owner().Layer();
        renderer->SetSharedMaterial(r->Material);
        r->Owner().SetLayer(Layer::Lights());
    }
}

// The originals go back before the day cycle is looked up, so they return even when there are no
// maps to filter.
void LightsPostProcessor::OnAfterCameraRender(engine::Camera&) {
    for (const auto& entry : RenderOnLights) {
        game::RenderOnLights* r = entry.Get();
        engine::Renderer* renderer = r ? r->Renderer.Get() : nullptr;
        if (!renderer) continue;
        renderer->SetSharedMaterial(r->OriginalMaterial);
        r->Owner().SetLayer(r->OriginalLayer);
    }
    const WorldHost* host = WorldHost::Find();
    const WorldCustomizer* day = host ? host->CurrentCustomizer() : nullptr;
    if (!day) return;
    // The direction map is drawn into only with several render targets, and it gets bleed passes
    // but no blur.
    if (Util::UseMultipleRenderTargets()) PostProcess(day->LightDirMap, BleedPasses, 0);
    PostProcess(day->LightMap, BleedPasses, BlurPass);
}

void LightsPostProcessor::PostProcess(const std::shared_ptr<engine::RenderTexture>& target, int bleeds,
                                      int blurs) {
    if (!target) return;
    const int passes = std::max(0, bleeds) + std::max(0, blurs);
    if (passes == 0) return;
    auto temporary =
        engine::RenderTexture::GetTemporary(target->Width(), target->Height(), 0, target->Format());
    // Even passes read target and write temporary, odd ones go back. With 2 bleeds and 1 blur:
    // bleed to temporary, bleed to target, blur to temporary, and the copy below brings the result
    // home.
    for (int i = 0; i < passes; ++i) {
        const engine::Material* material = i < bleeds ? BleedMaterial.get() : BlurMaterial.get();
        const bool even = i % 2 == 0;
        const std::shared_ptr<engine::RenderTexture>& from = even ? target : temporary;
        const std::shared_ptr<engine::RenderTexture>& to = even ? temporary : target;
        to->DiscardContents();
        engine::Graphics::Blit(from, to, material);
    }
    if (passes % 2 == 1) engine::Graphics::Blit(temporary, target);
    engine::RenderTexture::ReleaseTemporary(temporary);
}

}  // namespace game
