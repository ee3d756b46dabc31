#pragma once
// What one frame draws, as plain data: a list of passes (a camera's view, a blit, the screen-space
// overlay), each with its target and its commands in drawing order, back to front. Geometry is
// already in the target's pixels (x right, y up, z the distance in front of the camera), so the
// headless back end only keeps it for tests and the SDL back end only has to rasterize it.
// Buffers are kept between frames.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shape.h"

namespace engine {

class Camera;
struct FontAsset;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

struct DrawVertex {
    Vector2 Position;  // pixels of the target
    float Z = 0;       // distance in front of the camera
    Color Tint = Color::White();
    Vector2 Uv;
};

enum class DrawKind { Triangles, Text, Blit };
// How a command meets what is drawn below it: painted over by its alpha, added (light fans) or
// multiplied (a light map laid over the world). The renderer's material shader chooses it (BlendModes.h).
enum class BlendMode { Alpha, Additive, Multiply };
// What made a command, for tests and for back ends that draw some kinds their own way.
enum class DrawSource { Shape, Outline, Texture, Mesh, Text, Blit };

struct DrawCommand {
    DrawKind Kind = DrawKind::Triangles;
    DrawSource Source = DrawSource::Shape;
    ShapeKind Shape = ShapeKind::Rectangle;  // for shapes and outlines
    int ObjectId = 0;                        // instance id of the renderer's object
    int SortingLayer = 0;
    int SortingOrder = 0;
    float Z = 0;                  // the renderer's distance from the camera
    Color Tint = Color::White();  // the colour the command was drawn in
    uint32_t FirstVertex = 0, VertexCount = 0;
    uint32_t FirstIndex = 0, IndexCount = 0;  // triangles, three indices each, into the pass's vertices
    uint32_t FirstRun = 0, RunCount = 0;      // text runs
    std::shared_ptr<Texture> Picture;         // sampled with the vertices' Uv; none: plain colour
    engine::BlendMode Blend = engine::BlendMode::Alpha;
};

// One piece of text (or an inline icon) drawn as a quad.
struct DrawTextRun {
    uint32_t CharStart = 0, CharCount = 0;  // into the pass's Chars
    const FontAsset* Font = nullptr;
    bool Bold = false;
    float PixelSize = 0;  // the font size in target pixels
    Color Tint = Color::White();
    Vector2 TopLeft;  // pixels
    Vector2 Right;    // from the left edge to the right edge of the run
    Vector2 Down;     // from the top of the line to its bottom
    float Z = 0;
    bool Sprite = false;
    int SpriteIndex = 0;
};

enum class PassKind { Camera, Blit, Overlay };

class DrawList {
public:
    PassKind Kind = PassKind::Camera;
    const Camera* SourceCamera = nullptr;  // camera passes; valid until the end of the frame
    int CameraObjectId = 0;
    // Colour targets (none: the screen) and the depth target.
    std::vector<std::shared_ptr<RenderTexture>> Targets;
    std::shared_ptr<RenderTexture> DepthTarget;
    int PixelWidth = 0;
    int PixelHeight = 0;
    CameraClearFlags Clear = CameraClearFlags::Nothing;
    Color ClearColor = Color::Black();

    // Blit passes: the source drawn over the whole target, through a snapshot of the material.
    std::shared_ptr<Texture> BlitSource;
    bool HasBlitMaterial = false;
    Material BlitMaterial;  // meaningful only with HasBlitMaterial (kept to reuse its buffers)

    std::vector<DrawCommand> Commands;
    std::vector<DrawVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<DrawTextRun> Runs;
    std::string Chars;

    bool DrawsToScreen() const { return Targets.empty(); }
    std::shared_ptr<RenderTexture> Target() const { return Targets.empty() ? nullptr : Targets.front(); }
    std::string_view RunText(const DrawTextRun& run) const;
    // The commands drawn for one object, in order.
    std::vector<const DrawCommand*> CommandsOf(int objectId) const;

    // Empties the pass, keeping the capacity of every buffer.
    void Reset();
};

}  // namespace engine
