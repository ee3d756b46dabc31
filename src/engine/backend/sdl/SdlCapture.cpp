// Pictures of drawn frames and render targets, written as PNG files: the offscreen screenshot of the
// command line and the game's own captures, which wait for the next frame to be drawn.

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

void SdlBackend::CapturePng(uint64_t targetId, std::filesystem::path file, CaptureDone done) {
    captures.push_back({targetId, std::move(file), std::move(done)});
}

void SdlBackend::WritePendingCaptures() {
    if (captures.empty()) return;
    std::vector<Capture> now;
    now.swap(captures);
    for (Capture& c : now) {
        std::string error;
        bool written = false;
        if (c.targetId == 0) {
            written = WritePng(screenTarget, drawableWidth, drawableHeight, c.file, &error);
        } else if (SDL_Texture* target = drawing->DrawnTarget(c.targetId)) {
            int w = 0, h = 0;
            SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
            written = WritePng(target, w, h, c.file, &error);
        } else {
            error = "the render target was never drawn";
        }
        if (c.done) c.done(written, error);
    }
    SDL_SetRenderTarget(renderer, screenTarget);
}

bool SdlBackend::WritePng(SDL_Texture* target, int w, int h, const std::filesystem::path& file,
                          std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    SDL_SetRenderTarget(renderer, target);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return fail("cannot hold the screenshot");
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    if (!ok) fail("cannot read the frame back");
    // The screen has no transparency: the picture is saved without it.
    SDL_Surface* rgb = ok ? SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(pixels);
    if (ok && !rgb) ok = fail("cannot convert the screenshot");
    if (ok) {
        if (!imageInitialized) imageInitialized = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
        if (IMG_SavePNG(rgb, file.string().c_str()) != 0)
            ok = fail("cannot write " + file.string() + ": " + IMG_GetError());
    }
    if (rgb) SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace engine
