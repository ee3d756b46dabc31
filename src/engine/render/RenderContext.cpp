/*
 * Turns shapes, pictures, meshes and laid-out text into commands of a DrawList. Begin opens a
 * command and notes where its vertices, indices and runs start; End works out the counts from how
 * far the list has grown, so commands must not nest. Shapes pass through BuildOutline, which
 * leaves a border in a shared point buffer for FillFan, FillPolygon and Stroke to read. AddShapes
 * keeps that result in local units between frames, and AddCachedShapes tries a ready picture
 * instead. RenderLook::Of gathers the colours and settings that the context applies to what it
 * draws.
 */
#include "engine/render/RenderContext.h"

#include <cmath>
#include <vector>

#include "engine/render/BlendModes.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeCache.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {
// Scratch outlines, reused by every draw of the frame.
std::vector<Vector2>& Points() {
    // One buffer serves all contexts. BuildOutline overwrites it, so the fill and stroke of a
    // shape must run before the next outline is built.
    static std::vector<Vector2> points;
    return points;
}
std::vector<uint32_t>& Corners() {
    static std::vector<uint32_t> corners;
    return corners;
}

// Counter-clockwise with y up: (1, 0) turned by 90 degrees gives about (0, 1).
Vector2 Rotate(Vector2 p, float degrees) {
    if (degrees == 0) return p;
    float c = std::cos(degrees * Mathf::Deg2Rad), s = std::sin(degrees * Mathf::Deg2Rad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Twice the signed area of the triangle: positive when a, b, c turn counter-clockwise, zero when
// they lie on one line. (0, 0), (1, 0), (0, 1) gives 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // A point inside lies on the same side of all three edges, whichever way the triangle winds.
    // Zero counts for neither side, so points on the border are inside.
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The middle pixel of a ramp, or white for a picture without pixels.
Color RampColor(const Texture* ramp) {
    if (!ramp || ramp->Pixels().empty()) return Color::White();
    return ramp->GetPixel(ramp->Width() / 2, ramp->Height() / 2);
}
}  // namespace

// Only the x and y of each axis count. Axes 100 and 50 pixels long give 75, the scale from which
// CurveSteps chooses how finely to cut curves.
float LocalToPixel::PixelsPerUnit() const {
    return 0.5f * (Vector2(AxisX.x, AxisX.y).Magnitude() + Vector2(AxisY.x, AxisY.y).Magnitude());
}

RenderLook RenderLook::Of(const Renderer& r) {
    RenderLook look;
    look.Tint = r.GetColor();
    // Most renderers carry neither: nothing to look up.
    if (!r.HasPropertyBlock() && !r.SharedMaterial()) return look;
    Color c;
    if (r.LookupColor("_Color", c)) look.Tint = look.Tint * c;
    // Doubling makes 0.5 the neutral value: 0.5 * 2 = 1 leaves a channel of the tint as it was.
    if (r.LookupColor("_TintColor", c)) look.Tint = look.Tint * (c * 2.0f);
    look.MainTexture = r.LookupTexture("_MainTex");
    // The presence of a ramp is what switches the flash on; the whole picture is reduced to one
    // colour.
    if (auto ramp = r.LookupTexture("_LightRamp")) {
        look.Flash = true;
        look.FlashColor = RampColor(ramp.get());
    }
    float cut = 1;
    if (r.LookupFloat("_CutVal", cut)) {
        // Set even for a cut of 1, and that alone keeps AddCachedShapes from using a picture.
        look.HasCut = true;
        look.Cut = Mathf::Clamp01(cut);
    }
    if (r.LookupColor("_FaceColor", c)) look.FaceColor = c;
    // Blending comes from the material alone; a renderer with just a property block keeps the
    // default.
    if (const auto& material = r.SharedMaterial()) look.Blend = shaders::BlendModeOf(material->Shader());
    return look;
}

// Transform and look are copied, but the list is held by reference and must outlive the context. z
// is the depth of the local origin, and each command carries it whatever the depth of its
// vertices.
RenderContext::RenderContext(DrawList& list_, const LocalToPixel& transform_, const RenderLook& look_,
                             int objectId_, int sortingLayer_, int sortingOrder_, ShapeCache* cache_)
    : list(list_),
      transform(transform_),
      look(look_),
      objectId(objectId_),
      sortingLayer(sortingLayer_),
      sortingOrder(sortingOrder_),
      cache(cache_),
      z(transform_.Origin.z) {}

// The tint multiplies first; a flash then replaces red, green and blue but keeps the multiplied
// alpha. Alpha 0.5 under a tint of alpha 0.5 flashes at 0.25.
Color RenderContext::Final(const Color& c) const {
    Color out = c * look.Tint;
    if (look.Flash) out = {look.FlashColor.r, look.FlashColor.g, look.FlashColor.b, out.a};
    return out;
}

// The returned reference points into list.Commands, so no other command may be added before End.
// Vertex and Triangle count from the commandFirstVertex set here.
DrawCommand& RenderContext::Begin(DrawKind kind, DrawSource source, ShapeKind shape, const Color& tint) {
    DrawCommand& cmd = list.Commands.emplace_back();
    cmd.Kind = kind;
    cmd.Source = source;
    cmd.Shape = shape;
    cmd.ObjectId = objectId;
    cmd.SortingLayer = sortingLayer;
    cmd.SortingOrder = sortingOrder;
    cmd.Z = z;
    cmd.Tint = tint;
    cmd.Blend = look.Blend;
    cmd.FirstVertex = static_cast<uint32_t>(list.Vertices.size());
    cmd.FirstIndex = static_cast<uint32_t>(list.Indices.size());
    cmd.FirstRun = static_cast<uint32_t>(list.Runs.size());
    commandFirstVertex = cmd.FirstVertex;
    return cmd;
}

void RenderContext::End(DrawCommand& cmd) {
    cmd.VertexCount = static_cast<uint32_t>(list.Vertices.size()) - cmd.FirstVertex;
    cmd.IndexCount = static_cast<uint32_t>(list.Indices.size()) - cmd.FirstIndex;
    cmd.RunCount = static_cast<uint32_t>(list.Runs.size()) - cmd.FirstRun;
    // Drops an empty command, such as a polygon with fewer than three points. This relies on cmd
    // being the last one in the list.
    if (cmd.VertexCount == 0 && cmd.RunCount == 0) list.Commands.pop_back();
}

// Mirrors before mapping, so the flip is about the local axes. The result counts from the
// command's first vertex: its fourth vertex yields 3 wherever the command sits in the list.
uint32_t RenderContext::Vertex(Vector2 local, const Color& color, Vector2 uv) {
    Vector3 p = localOnly ? Vector3(Flip(local)) : transform.Map(Flip(local));
    list.Vertices.push_back({{p.x, p.y}, p.z, color, uv});
    return static_cast<uint32_t>(list.Vertices.size() - 1) - commandFirstVertex;
}

// Takes the command's own vertex numbers and stores positions in the whole list: with a first
// vertex of 100, corners 0, 1, 2 become 100, 101, 102.
void RenderContext::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    list.Indices.push_back(commandFirstVertex + a);
    list.Indices.push_back(commandFirstVertex + b);
    list.Indices.push_back(commandFirstVertex + c);
}

int RenderContext::CurveSteps(const Shape& s, float pixelsPerUnit) {
    const auto segments = [pixelsPerUnit](float radius) {
        // One segment for two pixels of radius, within 16 to 64: 100 pixels give 50 segments,
        // while 10 pixels give 5, raised to 16.
        const float pixels = std::fabs(radius) * pixelsPerUnit;
        return Mathf::Clamp(static_cast<int>(std::ceil(pixels * 0.5f)), 16, 64);
    };
    switch (s.Kind) {
        case ShapeKind::Circle:
            return segments(s.Radius);
        case ShapeKind::RoundedRectangle: {
            const Vector2 h = s.Size * 0.5f;
            // Must match the limit in BuildOutline: half the shorter side, beyond which the
            // corners would overlap.
            const float r = Mathf::Clamp(s.Radius, 0.0f, std::min(std::fabs(h.x), std::fabs(h.y)));
            // A corner is a quarter circle and takes a quarter of the segments: 50 / 4 gives 12
            // steps.
            return Mathf::Clamp(segments(r) / 4, 3, 16);
        }
        default:
            return 0;
    }
}

// Vertex numbers are consecutive, so point i is first + i. The last point is not joined to the
// first; a caller that wants a closed fan repeats the first point at the end.
void RenderContext::FillFan(Vector2 center, const Color& color) {
    const auto& pts = Points();
    if (pts.size() < 2) return;
    uint32_t c = Vertex(center, color);
    uint32_t first = c + 1;
    for (const auto& p : pts)
        Vertex(p, color);
    for (uint32_t i = 0; i + 1 < pts.size(); ++i)
        Triangle(c, first + i, first + i + 1);
}

void RenderContext::FillPolygon(const Color& color) {
    const auto& pts = Points();
    size_t n = pts.size();
    if (n < 3) return;
    // Points are written once, in outline order, so base + i is the vertex of pts[i] and the
    // triangles below need only corner numbers.
    uint32_t base = Vertex(pts[0], color);
    for (size_t i = 1; i < n; ++i)
        Vertex(pts[i], color);
    // Ear clipping, counter-clockwise; a clockwise outline is walked backwards.
    float area = 0;
    // Twice the signed area: the square (0, 0), (1, 0), (1, 1), (0, 1) sums to 2, positive for
    // counter-clockwise. The sign decides the order in which idx lists the corners.
    for (size_t i = 0; i < n; ++i)
        area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
    auto& idx = Corners();
    idx.clear();
    for (size_t i = 0; i < n; ++i)
        idx.push_back(static_cast<uint32_t>(area >= 0 ? i : n - 1 - i));
    // Bounds the search. While ears keep turning up, n * n tries are enough; a self-crossing
    // outline may offer none, and the loop must still end.
    size_t guard = n * n;
    size_t i = 0;
    while (idx.size() > 3 && guard-- > 0) {
        size_t m = idx.size();
        uint32_t a = idx[(i + m - 1) % m], b = idx[i % m], c = idx[(i + 1) % m];
        // An ear is a convex corner whose triangle holds no other remaining corner. A corner on a
        // straight line gives 0 and is not clipped.
        bool ear = Cross(pts[a], pts[b], pts[c]) > 0;
        for (size_t k = 0; ear && k < m; ++k) {
            uint32_t p = idx[k];
            if (p != a && p != b && p != c && InTriangle(pts[p], pts[a], pts[b], pts[c])) ear = false;
        }
        if (ear) {
            Triangle(base + a, base + b, base + c);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % m));
            // The cut changed the angles at both neighbours, so corners rejected before may now be
            // ears.
            i = 0;
        } else {
            ++i;
        }
    }
    // What is left (a triangle, or a degenerate rest) is drawn as a fan.
    for (size_t k = 1; k + 1 < idx.size(); ++k)
        Triangle(base + idx[0], base + idx[k], base + idx[k + 1]);
}

void RenderContext::Stroke(bool closed, float width, const Color& color) {
    const auto& pts = Points();
    size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    // Half the width lies on either side: 0.2 along (0, 0) to (1, 0) covers y from -0.1 to 0.1,
    // and in a closed outline x from -0.1 to 1.1.
    float h = width * 0.5f;
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % n];
        Vector2 d = (b - a).Normalized();
        // Coinciding points, as in a rounded corner of radius 0, have no direction to widen
        // across.
        if (d.SqrMagnitude() == 0) continue;
        Vector2 nrm{-d.y * h, d.x * h};
        // Closed outlines overlap at the corners instead of leaving notches.
        if (closed) {
            a -= d * h;
            b += d * h;
        }
        uint32_t v0 = Vertex(a - nrm, color), v1 = Vertex(b - nrm, color), v2 = Vertex(b + nrm, color),
                 v3 = Vertex(a + nrm, color);
        Triangle(v0, v1, v2);
        Triangle(v0, v2, v3);
    }
}

// Leaves the border in Points in unmirrored local units, since Vertex does the flipping. Closed
// shapes do not repeat their first point; AddShape adds it where a fan needs it.
void RenderContext::BuildOutline(const Shape& s) {
    auto& pts = Points();
    pts.clear();
    switch (s.Kind) {
        case ShapeKind::Rectangle: {
            Vector2 h = s.Size * 0.5f;
            const Vector2 corners[] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            for (Vector2 c : corners)
                pts.push_back(s.Center + Rotate(c, s.Rotation));
            return;
        }
        case ShapeKind::RoundedRectangle: {
            Vector2 h = s.Size * 0.5f;
            float r = Mathf::Clamp(s.Radius, 0.0f, std::min(std::fabs(h.x), std::fabs(h.y)));
            int per = CurveSteps(s, transform.PixelsPerUnit());
            const Vector2 centres[] = {
                {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
            // Arcs run counter-clockwise from the bottom right: -90 to 0 degrees, then 0 to 90 and
            // so on. Both ends are included, so 4 steps give 5 points a corner, 20 in all, and the
            // straight sides arise between neighbouring arcs.
            for (int corner = 0; corner < 4; ++corner) {
                float start = -90.0f + 90.0f * static_cast<float>(corner);
                for (int k = 0; k <= per; ++k) {
                    float a =
                        (start + 90.0f * static_cast<float>(k) / static_cast<float>(per)) * Mathf::Deg2Rad;
                    Vector2 p = centres[corner] + Vector2{std::cos(a) * r, std::sin(a) * r};
                    pts.push_back(s.Center + Rotate(p, s.Rotation));
                }
            }
            return;
        }
        case ShapeKind::Circle: {
            int segments = CurveSteps(s, transform.PixelsPerUnit());
            // Fill and cut multiply: 0.5 of each leaves a quarter. With 40 segments that makes 10
            // steps, from 90 degrees at the top to 0 at the right.
            float amount = Mathf::Clamp01(s.FillAmount * (look.HasCut ? look.Cut : 1.0f));
            // At least one step, since the angle below divides by it even when the amount is 0.
            int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(segments) * amount)));
            // From the top, clockwise.
            for (int k = 0; k <= steps; ++k) {
                float a = (90.0f - 360.0f * amount * static_cast<float>(k) / static_cast<float>(steps)) *
                          Mathf::Deg2Rad;
                pts.push_back(s.Center + Vector2{std::cos(a) * s.Radius, std::sin(a) * s.Radius});
            }
            if (amount >= 1.0f) pts.pop_back();  // a whole disc: the last point is the first
            return;
        }
        case ShapeKind::Polygon:
        case ShapeKind::Line:
            pts.assign(s.Points.begin(), s.Points.end());
            return;
    }
}

void RenderContext::AddShape(const Shape& s, bool flipX_, bool flipY_) {
    flipX = flipX_;
    flipY = flipY_;
    BuildOutline(s);
    // Also true for the other kinds, so that their outlines close. A partly filled circle is an
    // open arc, and neither its fan nor its stroke may return to the start.
    const bool wholeCircle =
        s.Kind != ShapeKind::Circle || Mathf::Clamp01(s.FillAmount * (look.HasCut ? look.Cut : 1.0f)) >= 1.0f;
    if (s.Kind == ShapeKind::Line) {
        Color c = Final(s.Fill);
        DrawCommand& cmd = Begin(DrawKind::Triangles, DrawSource::Shape, s.Kind, c);
        Stroke(false, s.LineWidth, c);
        End(cmd);
    } else {
        if (s.Filled) {
            Color c = Final(s.Fill);
            DrawCommand& cmd = Begin(DrawKind::Triangles, DrawSource::Shape, s.Kind, c);
            if (s.Kind == ShapeKind::Polygon) {
                FillPolygon(c);
            } else if (s.Kind == ShapeKind::Circle) {
                // The fan needs the first point again to close. It is removed before Stroke, which
                // closes the outline itself and would otherwise meet a doubled point.
                if (wholeCircle) Points().push_back(Points().front());
                FillFan(s.Center, c);
                if (wholeCircle) Points().pop_back();
            } else {
                Points().push_back(Points().front());
                FillFan(s.Center, c);
                Points().pop_back();
            }
            End(cmd);
        }
        if (s.OutlineWidth > 0) {
            Color c = Final(s.Outline);
            DrawCommand& cmd = Begin(DrawKind::Triangles, DrawSource::Outline, s.Kind, c);
            Stroke(wholeCircle, s.OutlineWidth, c);
            End(cmd);
        }
    }
    // AddPicture also writes through Vertex but mirrors by texture coordinates, so a flip left on
    // would move its rectangle.
    flipX = flipY = false;
}

void RenderContext::AddShapes(const std::vector<Shape>& shapes, bool flipX_, bool flipY_, LocalShapes& kept) {
    const float ppu = transform.PixelsPerUnit();
    const float cut = look.HasCut ? look.Cut : 1.0f;
    // Tint and flash are not compared, because Final applies them to the kept parts on each draw.
    bool remake = kept.FlipX != flipX_ || kept.FlipY != flipY_ || kept.HasCut != look.HasCut ||
                  kept.Cut != cut || kept.Shapes != shapes;
    // Another size matters only where it changes how many steps a curve is drawn in.
    if (!remake && kept.PixelsPerUnit != ppu) {
        // kept.Shapes equals shapes here, so Steps has an entry for each. A circle of radius 1 has
        // 50 steps at both 99 and 100 pixels per unit; at 101 it needs 51 and is made again.
        for (size_t i = 0; i < shapes.size() && !remake; ++i)
            remake = CurveSteps(shapes[i], ppu) != kept.Steps[i];
        if (!remake) kept.PixelsPerUnit = ppu;
    }
    if (remake) {
        static DrawList scratch;
        scratch.Reset();
        // Only the cut affects outlines. The tint stays white and the flash off, so the parts keep
        // the shapes' own colours.
        RenderLook plain;
        plain.HasCut = look.HasCut;
        plain.Cut = look.Cut;
        // The real transform serves only to choose the step counts; localOnly leaves the vertices
        // unmapped.
        RenderContext local(scratch, transform, plain, 0, 0, 0);
        local.localOnly = true;
        for (const Shape& s : shapes)
            local.AddShape(s, flipX_, flipY_);
        kept.Parts.clear();
        kept.Points.clear();
        kept.Indices.clear();
        for (const DrawCommand& cmd : scratch.Commands) {
            kept.Parts.push_back({cmd.Source, cmd.Shape, cmd.Tint, static_cast<uint32_t>(kept.Points.size()),
                                  cmd.VertexCount, static_cast<uint32_t>(kept.Indices.size()),
                                  cmd.IndexCount});
            for (uint32_t i = 0; i < cmd.VertexCount; ++i)
                kept.Points.push_back(scratch.Vertices[cmd.FirstVertex + i].Position);
            // Made relative to the part, so a later frame can add whatever first vertex the part
            // then gets.
            for (uint32_t i = 0; i < cmd.IndexCount; ++i)
                kept.Indices.push_back(scratch.Indices[cmd.FirstIndex + i] - cmd.FirstVertex);
        }
        kept.Shapes = shapes;
        kept.Steps.clear();
        for (const Shape& shape : shapes)
            kept.Steps.push_back(CurveSteps(shape, ppu));
        kept.FlipX = flipX_;
        kept.FlipY = flipY_;
        kept.HasCut = look.HasCut;
        kept.Cut = cut;
        kept.PixelsPerUnit = ppu;
    }
    for (const LocalShapes::Part& part : kept.Parts) {
        const Color c = Final(part.Tint);
        DrawCommand& cmd = Begin(DrawKind::Triangles, part.Source, part.Shape, c);
        // Taken after Begin, which has recorded the same sizes as the command's starts; End counts
        // from those.
        const size_t v0 = list.Vertices.size(), i0 = list.Indices.size();
        list.Vertices.resize(v0 + part.PointCount);
        list.Indices.resize(i0 + part.IndexCount);
        // Fetched after the resize, which may move the storage.
        DrawVertex* vertex = list.Vertices.data() + v0;
        const Vector2* point = kept.Points.data() + part.FirstPoint;
        for (uint32_t i = 0; i < part.PointCount; ++i) {
            const Vector3 p = transform.Map(point[i]);
            vertex[i] = {{p.x, p.y}, p.z, c, {}};
        }
        uint32_t* index = list.Indices.data() + i0;
        const uint32_t* from = kept.Indices.data() + part.FirstIndex;
        for (uint32_t i = 0; i < part.IndexCount; ++i)
            index[i] = commandFirstVertex + from[i];
        End(cmd);
    }
}

bool RenderContext::AddCachedShapes(const std::vector<Shape>& shapes, uint64_t hash, bool flipX_, bool flipY_,
                                    bool& stale, ShapeCache::Hint* hint) {
    stale = false;
    // Find is given the shapes, mirroring and transform but not the look, so a look that changes
    // colours or fill has to be drawn shape by shape.
    if (!cache || !(look.Tint == Color::White()) || look.Flash || look.HasCut) return false;
    const ShapeCache::Picture* picture = nullptr;
    const ShapeCache::Result found = cache->Find(shapes, hash, flipX_, flipY_, transform, picture, hint);
    stale = found == ShapeCache::Result::Stale;
    if (found != ShapeCache::Result::Found) return false;
    // The quad covers the picture's pixels exactly, wherever the renderer stands (one made for a
    // near size around the same middle).
    const float sx = transform.AxisX.x, sy = transform.AxisY.y;
    const Vector2 place = ShapeCache::DrawScale(*picture, sx, sy);
    // In pixels. Dividing by the axis scale gives local units, which the transform turns back into
    // the same pixels: 64 at 32 per unit make 2 units.
    const Vector2 size{static_cast<float>(picture->Pixels->Width()),
                       static_cast<float>(picture->Pixels->Height())};
    AddPicture(picture->Pixels,
               {(picture->Offset.x + size.x * 0.5f) / place.x, (picture->Offset.y + size.y * 0.5f) / place.y},
               {size.x / sx, size.y / sy}, false, false);
    return true;
}

void RenderContext::AddPicture(const std::shared_ptr<Texture>& picture, Vector2 center, Vector2 size,
                               bool flipX_, bool flipY_) {
    if (!picture) return;
    Color c = Final(Color::White());
    DrawCommand& cmd = Begin(DrawKind::Triangles, DrawSource::Texture, ShapeKind::Rectangle, c);
    cmd.Picture = picture;
    Vector2 h = size * 0.5f;
    // Mirroring swaps texture coordinates and leaves the rectangle in place: with flipX_, u runs
    // from 1 on the left to 0 on the right.
    float u0 = flipX_ ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY_ ? 1.0f : 0.0f, v1 = 1.0f - v0;
    uint32_t a = Vertex(center + Vector2{-h.x, -h.y}, c, {u0, v0});
    uint32_t b = Vertex(center + Vector2{h.x, -h.y}, c, {u1, v0});
    uint32_t d = Vertex(center + Vector2{h.x, h.y}, c, {u1, v1});
    uint32_t e = Vertex(center + Vector2{-h.x, h.y}, c, {u0, v1});
    Triangle(a, b, d);
    Triangle(a, d, e);
    End(cmd);
}

void RenderContext::AddMesh(const Mesh& mesh, const std::shared_ptr<Texture>& picture) {
    const auto& v = mesh.Vertices();
    if (v.empty()) return;
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.UVs();
    // Used only with exactly one value per vertex; otherwise the whole list is ignored for white
    // or zero coordinates.
    const bool hasColors = colors.size() == v.size(), hasUvs = uvs.size() == v.size();
    DrawCommand& cmd =
        Begin(DrawKind::Triangles, DrawSource::Mesh, ShapeKind::Polygon, Final(Color::White()));
    cmd.Picture = picture;
    // Every vertex is written, used or not, so the mesh's own indices work as vertex numbers of
    // the command.
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 p = transform.Map(v[i]);
        list.Vertices.push_back(
            {{p.x, p.y}, p.z, Final(hasColors ? colors[i] : Color::White()), hasUvs ? uvs[i] : Vector2{}});
    }
    const auto& t = mesh.Triangles();
    const size_t count = v.size();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0) continue;
        auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]),
             c = static_cast<size_t>(t[i + 2]);
        if (a >= count || b >= count || c >= count) continue;
        Triangle(static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c));
    }
    End(cmd);
}

void RenderContext::AddText(std::string_view text, const TextLayout& layout, Vector2 blockTopLeft,
                            float unitsPerSize, const FontAsset* font, bool bold) {
    if (layout.Runs().empty()) return;
    Color base = look.FaceColor;
    DrawCommand& cmd = Begin(DrawKind::Text, DrawSource::Text, ShapeKind::Rectangle, Final(base));
    // The y axis length turns layout size into pixels: size 4 at 0.1 units and 100 pixels per unit
    // gives 40.
    float pixelSize =
        layout.Size() * unitsPerSize * Vector2(transform.AxisY.x, transform.AxisY.y).Magnitude();
    Vector2 right{transform.AxisX.x, transform.AxisX.y}, up{transform.AxisY.x, transform.AxisY.y};
    for (const LayoutRun& run : layout.Runs()) {
        DrawTextRun r;
        Vector3 topLeft = transform.Map(blockTopLeft + Vector2{run.X, run.Top} * unitsPerSize);
        r.TopLeft = {topLeft.x, topLeft.y};
        r.Z = topLeft.z;
        // Right and Down span the run's full width and line height in pixels along the mapped
        // axes, so they carry any turn of the renderer.
        r.Right = right * (run.Width * unitsPerSize);
        r.Down = up * (-layout.LineHeight() * unitsPerSize);
        r.Font = font;
        r.Bold = bold;
        r.PixelSize = pixelSize;
        if (run.HasColor) {
            // A colour tag replaces the text's colour; only its transparency still applies.
            Color c = Color(run.Tint.r, run.Tint.g, run.Tint.b, run.Tint.a * look.Tint.a) * look.FaceColor;
            // A flash covers tagged colours too, keeping only their alpha.
            r.Tint = look.Flash ? Color(look.FlashColor.r, look.FlashColor.g, look.FlashColor.b, c.a) : c;
        } else {
            r.Tint = Final(base);
        }
        r.Sprite = run.Sprite;
        r.SpriteIndex = run.SpriteIndex;
        // The characters are copied into the list and found by offset, so the run does not need
        // text after this call.
        r.CharStart = static_cast<uint32_t>(list.Chars.size());
        // Sprite runs copy no characters, nor do runs that reach past the end of text.
        if (!run.Sprite && static_cast<size_t>(run.Start) + run.Length <= text.size()) {
            list.Chars.append(text.substr(run.Start, run.Length));
            r.CharCount = run.Length;
        }
        list.Runs.push_back(r);
    }
    End(cmd);
}

}  // namespace engine
