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
//
// Pictures drawn unturned at their own size (the cached looks of sprites) are copied pixel for
// pixel, without blending when they are opaque. On the software renderer, unturned rectangles and
// clears are copied from a tile of their colour too: SDL fills wide rows with streaming stores
// that bypass the cache, and blends a fill a pixel at a time, which made a fill many times dearer
// than a copy of the same pixels. For
// the same reason no texture is uploaded with rows of a multiple of 16 bytes (SDL copies those with
// streaming stores as well): such a picture gets one spare column, never shown.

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
    // The SDL target of a render target already drawn into, by texture id; nullptr otherwise.
    SDL_Texture* DrawnTarget(uint64_t id) const {
        auto it = textures.find(id);
        return it == textures.end() ? nullptr : it->second.texture;
    }
    // Gives back the SDL textures of engine textures that no longer exist, and colour tiles not
    // used for a while.
    void ReleaseUnused();
    // After the renderer lost its textures (a device reset): forgets every SDL texture, so each is
    // made again from its engine texture when next drawn.
    void ForgetTextures();
    size_t TextureCount() const { return textures.size(); }
    size_t TileCount() const { return tiles.size(); }
    // Whether the software renderer multiplies light maps and smears them on the pixels themselves
    // (on by default); off, SDL's own blending does it, as on every other renderer.
    void UseCpuLighting(bool on) { cpuLighting = on; }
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
        int factor = 1;       // small pictures are uploaded enlarged
        bool padded = false;  // one spare column on the right
        bool opaque = false;  // every pixel fully opaque
    };
    // A block of one colour, copied in place of fills on the software renderer.
    struct Tile {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    // What a command's converted vertices have in common.
    struct Look {
        bool opaque = true;
        bool uniform = true;
        SDL_Color color{255, 255, 255, 255};
    };

    SDL_Texture* TargetFor(const std::shared_ptr<RenderTexture>& target);
    // Draws into target (nullptr: the window) from now on, and notes its size.
    void UseTarget(SDL_Texture* target);
    // Converts the command's positions and tells what its colours have in common.
    Look Inspect(const DrawList& pass, const DrawCommand& command);
    // Converts the rest of the command's vertices (colours, texture coordinates); uScale shrinks u
    // for pictures with a spare column.
    void Convert(const DrawList& pass, const DrawCommand& command, float uScale);
    // The box of a four-corner quad drawn unturned with the whole picture, and whether it is upright
    // (rather than mirrored top to bottom); false for anything else.
    bool UnturnedQuad(const DrawList& pass, const DrawCommand& command, SDL_FRect& box, bool& upright) const;
    // Where a picture drawn unturned at its own size lands; false when the command is anything else.
    bool CopyRect(const DrawList& pass, const DrawCommand& command, const Look& look,
                  const Uploaded& uploaded, SDL_Rect& rect) const;
    // Such a picture, copied; false when the command is anything else.
    bool CopyPicture(const DrawList& pass, const DrawCommand& command, const Look& look, SDL_Texture* texture,
                     const Uploaded& uploaded);
    // Fills rect (clipped to the target) by copying tiles of the colour, blended unless it is
    // opaque; false when no tile can be had.
    bool FillTiled(SDL_Rect rect, SDL_Color color);
    SDL_Texture* TileOf(SDL_Color color);
    bool AsRectangle(const DrawCommand& command, const Look& look, SDL_FRect& rect) const;
    // The rim of a convex single-colour shape, for the software renderer; nullptr otherwise.
    const SDL_FPoint* ConvexOutline(const DrawCommand& command, const Look& look, size_t& count);
    // Strokes (outlines, lines) of one colour, for the software renderer: a quad per segment.
    bool IsStroke(const DrawCommand& command, const Look& look) const;
    // The pixel rows of a convex outline into spans; FillSpans draws and empties them.
    // shared: the outline is one of several that meet edge to edge (a mesh's triangles).
    void AddSpans(const SDL_FPoint* points, size_t count, bool shared = false);
    void FillSpans(SDL_Color color, bool opaque);
    bool CanDrawFast(const DrawCommand& command, const Look& look);
    bool DrawFast(const DrawCommand& command, const Look& look);
    void DrawTriangles(const DrawList& pass, size_t first, size_t end, SDL_Texture* texture);
    void DrawText(const DrawList& pass, const DrawCommand& command);
    void DrawCoin(Vector2 center, float radius, float alpha);
    void DrawBlit(const DrawList& pass, SDL_Texture* target);
    // Clears the current target, whose size is width x height.
    void Clear(SDL_Color color, int width, int height);
    // The lighting's own ways (SdlLighting.cpp): a command that adds or multiplies, drawn alone, and
    // the blits that mix two pictures or smear and soften a light map; false for any other blit.
    void DrawBlended(const DrawList& pass, const DrawCommand& command);
    // An unturned picture quad drawn as one scaled copy: the light map laid over the whole screen.
    // A single-colour mesh filled triangle by triangle as rows of pixels, blended as asked (the light
    // fans on the software renderer, which would otherwise blend through a surface per triangle).
    bool FillMesh(const DrawList& pass, const DrawCommand& command, SDL_Color color, SDL_BlendMode mode);
    bool CopyScaled(const DrawList& pass, const DrawCommand& command, SDL_Texture* texture, SDL_Color color);
    bool DrawLightingBlit(const DrawList& pass, SDL_Texture* source, SDL_Texture* target);
    // The software renderer's own ways for the two dearest parts of lighting, done on the pixels
    // themselves: the light map multiplied over what the target holds (SDL would scale it to the
    // target's size, then multiply, both a pixel at a time through its generic blitters), and the
    // bleed and blur passes (five blended copies each). false: not possible here, draw the usual way.
    bool MultiplyOnCpu(const DrawList& pass, const DrawCommand& command, SDL_Texture* lightMap,
                       SDL_Color tint);
    bool SmearOnCpu(SDL_Texture* source, SDL_Texture* target, bool bleed);
    // A streaming texture of the window's size, through which lit pixels go back to the window.
    SDL_Texture* WindowCopy();
    // Reads the pixels of texture (a render target) into out, 0xAARRGGBB, top row first.
    bool ReadTarget(SDL_Texture* texture, std::vector<uint32_t>& out, int& width, int& height);
    SDL_FPoint ToSdl(Vector2 p) const { return {p.x, targetHeight - p.y}; }

    SDL_Renderer* renderer;
    SdlTextCache text;
    std::unordered_map<uint64_t, Uploaded> textures;
    std::unordered_map<uint32_t, Tile> tiles;  // 0xffRRGGBB opaque, 0x00RRGGBB translucent
    std::vector<SDL_Vertex> vertices;          // the pass's vertices, converted
    std::vector<int> indices;                  // scratch for textured batches and the coin
    std::vector<SDL_Vertex> quad;              // scratch for the coin
    std::vector<SDL_FPoint> outline;           // scratch for convex shapes
    std::vector<SDL_Rect> spans;               // scratch for convex shapes
    std::vector<uint32_t> upload;              // scratch: a picture's rows as uploaded
    std::vector<uint32_t> lightPixels;         // scratch: a light map read back
    std::vector<uint32_t> targetPixels;        // scratch: what the target holds under the light map
    std::vector<uint32_t> lightRows;    // scratch: the light map's rows stretched to the target's width
    std::vector<int> columnAt;          // scratch: the light map's column left of each target column
    std::vector<int> columnNext;        // scratch: and the one right of it
    std::vector<uint16_t> byteWeights;  // scratch: how much of each the bytes of a target row take
    std::vector<uint32_t> ownPixels, nextPixels;  // scratch: a light map row's pixels at those columns
    SDL_Texture* windowCopy = nullptr;            // streams lit pixels back to the window
    SDL_Texture* currentTarget = nullptr;         // nullptr: the window
    bool software = false;
    bool cpuLighting = true;
    float targetWidth = 0;
    float targetHeight = 0;
    long long frames = 0;
};

}  // namespace engine
