#pragma once
// A camera that renders itself once into a target of the screen's size and writes it as a PNG file
// (artwork such as stickers) in the user's data folder.

#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace game {

class StickerCamera : public engine::Component {
public:
    std::string filename;

    void TakeScreenshot();
    // Despite the name, a plain step: the same as TakeScreenshot.
    void ScreenshotRoutine() { TakeScreenshot(); }
    // Renders the camera once into a new screen-sized target (32-bit depth, 8x anti-aliasing) and
    // gives the camera its own target back; the picture is the returned target.
    std::shared_ptr<engine::RenderTexture> Screenshot();

    // "Screenshot y-M-d H.m.s.png", plain numbers without leading zeros.
    static std::string FileName(const engine::DateTime& local);
};

}  // namespace game
