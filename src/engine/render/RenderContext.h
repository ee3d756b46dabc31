#pragma once
// What a renderer writes its geometry through: the mapping from its local space to the target's
// pixels, its resolved look, and helpers that turn shapes, pictures, meshes and text layouts into
// commands of the pass.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shape.h"
#include "engine/render/ShapeCache.h"

namespace engine {

class Renderer;
class TextLayout;
struct FontAsset;

// Local point -> target pixels (x, y) and distance in front of the camera (z). Orthographic views
// keep this affine, so three axes and an origin hold it exactly.
struct LocalToPixel {
    Vector3 Origin;
    Vector3 AxisX{1, 0, 0};
    Vector3 AxisY{0, 1, 0};
    Vector3 AxisZ{0, 0, 1};

    Vector3 Map(const Vector3& p) const { return Origin + AxisX * p.x + AxisY * p.y + AxisZ * p.z; }
    Vector3 Map(Vector2 p) const { return Origin + AxisX * p.x + AxisY * p.y; }
    // Pixels per local unit, averaged over the two screen axes.
    float PixelsPerUnit() const;
};

// A renderer's material values, read once per draw.
struct RenderLook {
    Color Tint = Color::White();
    std::shared_ptr<Texture> MainTexture;
    bool Flash = false;
    Color FlashColor = Color::White();
    bool HasCut = false;
    float Cut = 1;
    Color FaceColor = Color::White();
    BlendMode Blend = BlendMode::Alpha;

    static RenderLook Of(const Renderer& renderer);
};

// What AddShape writes for a list of shapes, untinted, in the renderer's local units (mirrored as
// asked): kept by a renderer whose shapes stay as they are, so that a frame only maps its points
// through the frame's transform instead of working out outlines and triangles again.
struct LocalShapes {
    struct Part {
        DrawSource Source;
        ShapeKind Shape;
        Color Tint;
        uint32_t FirstPoint, PointCount, FirstIndex, IndexCount;
    };
    std::vector<Part> Parts;
    std::vector<Vector2> Points;
    // From the part's first point.
    std::vector<uint32_t> Indices;
    // What they were made for: the outlines depend on the shapes, the mirroring, the filled share
    // of circles and, through the pixels per unit, the number of steps each curve is drawn in.
    std::vector<Shape> Shapes;
    std::vector<int> Steps;
    bool FlipX = false, FlipY = false, HasCut = false;
    float Cut = 1, PixelsPerUnit = -1;
};

class RenderContext {
public:
    // cache: where shapes that never change find their pictures (none: they are drawn one by one).
    RenderContext(DrawList& list, const LocalToPixel& transform, const RenderLook& look, int objectId,
                  int sortingLayer, int sortingOrder, ShapeCache* cache = nullptr);

    const LocalToPixel& Transform() const { return transform; }
    const RenderLook& Look() const { return look; }
    DrawList& List() { return list; }

    // A shape of the renderer, mirrored about the local axes when asked.
    void AddShape(const Shape& shape, bool flipX = false, bool flipY = false);
    // The shapes one by one, as AddShape adds them, through the kept local geometry (made again first
    // when it was made for other shapes, mirroring, fill or size).
    void AddShapes(const std::vector<Shape>& shapes, bool flipX, bool flipY, LocalShapes& kept);
    // Shapes that never change, as one copy of their cached picture when the renderer is drawn
    // unturned and untinted; false: add them one by one. stale: hash was not the shapes' own.
    bool AddCachedShapes(const std::vector<Shape>& shapes, uint64_t hash, bool flipX, bool flipY, bool& stale,
                         ShapeCache::Hint* hint = nullptr);
    // A picture over the rectangle center +- size / 2.
    void AddPicture(const std::shared_ptr<Texture>& picture, Vector2 center, Vector2 size, bool flipX,
                    bool flipY);
    // Triangles whose indices fall outside the vertices are left out.
    void AddMesh(const Mesh& mesh, const std::shared_ptr<Texture>& picture);
    // A laid-out text whose block's top-left corner sits at blockTopLeft (local units);
    // unitsPerSize converts layout units to local units.
    void AddText(std::string_view text, const TextLayout& layout, Vector2 blockTopLeft, float unitsPerSize,
                 const FontAsset* font, bool bold);

private:
    DrawCommand& Begin(DrawKind kind, DrawSource source, ShapeKind shape, const Color& tint);
    void End(DrawCommand& command);
    uint32_t Vertex(Vector2 local, const Color& color, Vector2 uv = {});
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    Color Final(const Color& color) const;
    Vector2 Flip(Vector2 p) const { return {flipX ? -p.x : p.x, flipY ? -p.y : p.y}; }
    void FillFan(Vector2 center, const Color& color);           // over points, closed
    void FillPolygon(const Color& color);                       // over points, ear clipping
    void Stroke(bool closed, float width, const Color& color);  // over points
    void BuildOutline(const Shape& shape);                      // the shape's border into points
    // The steps a circle (segments) or a rounded corner is drawn in at a size; 0 for other shapes.
    static int CurveSteps(const Shape& shape, float pixelsPerUnit);

    DrawList& list;
    LocalToPixel transform;
    RenderLook look;
    int objectId;
    int sortingLayer;
    int sortingOrder;
    ShapeCache* cache;
    float z;
    bool flipX = false;
    bool flipY = false;
    uint32_t commandFirstVertex = 0;
    // Vertices stay in local units (mirrored), for making a LocalShapes.
    bool localOnly = false;
};

}  // namespace engine
