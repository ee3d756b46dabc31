/*
 * Apply points the camera at the maps of the customizer it was given, while the debug views look
 * up the host's current day cycle on every tick, so the quad follows when that changes.
 */
#include "world/lights/LightsCameraCustomizer.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/Util.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

namespace game {

namespace {

const WorldCustomizer* Current() {
    const WorldHost* host = WorldHost::Find();
    return host ? host->CurrentCustomizer() : nullptr;
}

// The day cycle is checked for presence alone; which map is shown is the caller's choice.
void ShowOn(engine::Object& quad, const std::shared_ptr<engine::RenderTexture>& map) {
    const WorldCustomizer* day = Current();
    auto* renderer = quad.GetComponent<engine::Renderer>();
    if (!day || !renderer) return;
    renderer->GetMaterial().SetMainTexture(map);
}

}  // namespace

void LightsCameraCustomizer::Apply() {
    const WorldCustomizer* day = customizer.Get();
    auto* camera = Owner().GetComponent<engine::Camera>();
    // With no day cycle or no camera, the camera's present target is left as it is.
    if (!day || !camera) return;
    if (Util::UseMultipleRenderTargets()) {
        camera->SetTargetBuffers({day->LightMap, day->LightDirMap}, day->LightMap);
    } else {
        camera->SetTargetTexture(day->LightMap);
    }
}

void DebugLightMap::OnTick() {
    if (const WorldCustomizer* day = Current()) ShowOn(Owner(), day->LightMap);
}

void DebugLightDirMap::OnTick() {
    if (const WorldCustomizer* day = Current()) ShowOn(Owner(), day->LightDirMap);
}

}  // namespace game
