/*
 * Draws one extra frame of the camera on the same object into a fresh texture and hands that
 * texture to the backend to be saved as a PNG. Screenshot does the rendering and can be used
 * alone; TakeScreenshot adds the file name and the write, and shares its folder with
 * ScreenShotManager.
 */
#include "game/StickerCamera.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/ScreenShotManager.h"

namespace game {

std::string StickerCamera::FileName(const engine::DateTime& local) {
    // Dots separate the time because Windows file names cannot hold colons; 09:07:02 becomes
    // 9.7.2.
    return "Screenshot " + std::to_string(local.Year()) + "-" + std::to_string(local.Month()) + "-" +
           std::to_string(local.Day()) + " " + std::to_string(local.Hour()) + "." +
           std::to_string(local.Minute()) + "." + std::to_string(local.Second()) + ".png";
}

std::shared_ptr<engine::RenderTexture> StickerCamera::Screenshot() {
    engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    // Without a camera the result is null, and TakeScreenshot then ends silently with no file.
    if (!camera) return nullptr;
    const int width = engine::SystemInfo::ScreenWidth();
    const int height = engine::SystemInfo::ScreenHeight();
    auto target = std::make_shared<engine::RenderTexture>(width, height, 32,
                                                          engine::RenderTextureFormat::ARGB32, "Sticker");
    target->SetAntiAliasing(8);
    // Kept so it can be put back after the render; otherwise the camera would go on drawing into
    // the picture.
    const std::shared_ptr<engine::RenderTexture> own = camera->TargetTexture();
    camera->SetTargetTexture(target);
    camera->Render();
    camera->SetTargetTexture(own);
    return target;
}

void StickerCamera::TakeScreenshot() {
    const std::shared_ptr<engine::RenderTexture> picture = Screenshot();
    if (!picture) return;
    const std::filesystem::path file = ScreenShotManager::Folder() / FileName(engine::DateTime::Now());
    // The target lives until the picture is written.
    engine::Engine::Current().GetBackend().CapturePng(
        picture->Id(), file, [picture, file](bool written, const std::string& error) {
            if (!written) engine::Log::Warning("Sticker not written to " + file.string() + ": " + error);
        });
}

}  // namespace game
