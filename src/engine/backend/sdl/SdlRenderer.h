#pragma once
// Draws a frame's draw lists with SDL_Renderer, pass by pass in the order the render system made
// them: clears, triangles (shapes, pictures, meshes) through SDL_RenderGeometry with vertex colours,
// text runs from the text cache, blits, render targets as SDL target textures. Geometry comes in
// target pixels with y up and is flipped to SDL's y down here; pictures made by code keep their
// bottom row first, render targets are drawn top row first, and their texture coordinates differ
// accordingly. Buffers are kept between frames, so a steady frame allocates nothing.
//
// Single-colour shapes take quicker ways where the result is the same: unturned rectangles are
// filled as rectangles, and on the software renderer every convex shape and every stroke segment
// is filled as rows of pixels. SDL's software triangles cost a setup each and blend through a
// surface of their own per triangle, which made a frame of a few thousand shapes ten times slower.
// Opaque batches are drawn without blending for the same reason.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderSystem;

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the screen to black and draws every pass of the frame. Passes to the screen land in
    // screenTarget (nullptr: the window). The screen stays the render target afterwards.
    void DrawFrame(const RenderSystem& system, SDL_Texture* screenTarget);
    void DrawPass(const DrawList& pass, SDL_Texture* screenTarget);

    // The SDL texture of an engine texture or render target, made or updated on use; nullptr for a
    // texture without pixels.
    SDL_Texture* TextureFor(const std::shared_ptr<Texture>& texture);
    // Gives back the SDL textures of engine textures that no longer exist.
    void ReleaseUnused();
    size_t TextureCount() const { return textures.size(); }
    SdlTextCache& Text() { return text; }

    // The icon drawn for inline sprites of text (the coin).
    static constexpr SDL_Color CoinFill{250, 199, 46, 255};
    static constexpr SDL_Color CoinRim{204, 140, 26, 255};

private:
    struct Uploaded {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
    };
    // What a command's converted vertices have in common.
    struct Look {
        bool opaque = true;
        bool uniform = true;
        SDL_Color color{255, 255, 255, 255};
    };

    SDL_Texture* TargetFor(const std::shared_ptr<RenderTexture>& target);
    // Converts the command's positions and tells what its colours have in common.
    Look Inspect(const DrawList& pass, const DrawCommand& command);
    // Converts the rest of the command's vertices (colours, texture coordinates).
    void Convert(const DrawList& pass, const DrawCommand& command, bool flipV);
    bool AsRectangle(const DrawCommand& command, const Look& look, SDL_FRect& rect) const;
    // The rim of a convex single-colour shape, for the software renderer; nullptr otherwise.
    const SDL_FPoint* ConvexOutline(const DrawCommand& command, const Look& look, size_t& count);
    // Strokes (outlines, lines) of one colour, for the software renderer: a quad per segment.
    bool IsStroke(const DrawCommand& command, const Look& look) const;
    // The pixel rows of a convex outline into spans; FillSpans draws and empties them.
    void AddSpans(const SDL_FPoint* points, size_t count);
    void FillSpans(SDL_Color color, bool opaque);
    bool CanDrawFast(const DrawCommand& command, const Look& look);
    bool DrawFast(const DrawCommand& command, const Look& look);
    void DrawTriangles(const DrawList& pass, size_t first, size_t end, SDL_Texture* texture);
    void DrawText(const DrawList& pass, const DrawCommand& command);
    void DrawCoin(Vector2 center, float radius, float alpha);
    void DrawBlit(const DrawList& pass, SDL_Texture* target);
    SDL_FPoint ToSdl(Vector2 p) const { return {p.x, targetHeight - p.y}; }

    SDL_Renderer* renderer;
    SdlTextCache text;
    std::unordered_map<uint64_t, Uploaded> textures;
    std::vector<SDL_Vertex> vertices;  // the pass's vertices, converted
    std::vector<int> indices;          // scratch for textured batches and the coin
    std::vector<SDL_Vertex> quad;      // scratch for the coin
    std::vector<SDL_FPoint> outline;   // scratch for convex shapes
    std::vector<SDL_Rect> spans;       // scratch for convex shapes
    std::vector<uint32_t> enlarged;    // scratch for small pictures
    bool software = false;
    float targetHeight = 0;
    long long frames = 0;
};

}  // namespace engine
