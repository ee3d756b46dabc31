#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

Uint8 Channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

float Clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

bool Same(SDL_FPoint a, SDL_FPoint b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

constexpr int MinimumSide = 4;
constexpr int CoinSegments = 20;
constexpr long long SweepEveryFrames = 60;
// How far a text run's size may be from its texture's to be copied unscaled.
constexpr float NearEnough = 0.031f;
// Colour tiles: an odd width keeps their rows off SDL's streaming copy; a few hundred colours at most.
constexpr int TileWidth = 255;
constexpr int TileHeight = 64;
constexpr size_t MaxTiles = 256;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r) : renderer(r), text(r) {
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    ForgetTextures();
}

void SdlRenderer::ReleaseUnused() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = tiles.begin(); it != tiles.end();) {
        if (frames - it->second.lastUsed > SweepEveryFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = tiles.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::TargetFor(const std::shared_ptr<RenderTexture>& target) {
    if (!target || target->Width() <= 0 || target->Height() <= 0) return nullptr;
    Uploaded& u = textures[target->Id()];
    if (u.texture && u.width == target->Width() && u.height == target->Height()) return u.texture;
    if (u.texture) SDL_DestroyTexture(u.texture);
    u = {};
    u.source = target;
    u.width = target->Width();
    u.height = target->Height();
    u.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, u.width, u.height);
    if (!u.texture) {
        Log::Warning("Render target " + target->Name() + " cannot be made: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
    // A new target starts transparent, whatever the driver leaves in it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, u.texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
    return u.texture;
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    if (texture->IsRenderTexture()) return TargetFor(std::static_pointer_cast<RenderTexture>(texture));
    const int w = texture->Width(), h = texture->Height();
    if (w <= 0 || h <= 0 || texture->Pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h))
        return nullptr;
    Uploaded& u = textures[texture->Id()];
    if (u.texture && u.version == texture->Version() && u.width == w && u.height == h) return u.texture;
    // SDL's software triangles sample pictures narrower than 4 pixels wrongly (all from the first
    // pixel); such pictures are uploaded enlarged, pixel for pixel, which looks the same.
    const int factor = std::min(w, h) < MinimumSide ? (MinimumSide + std::min(w, h) - 1) / std::min(w, h) : 1;
    const int shownWidth = w * factor, rows = h * factor;
    const bool padded = software && shownWidth % 4 == 0;
    const int uploadWidth = shownWidth + (padded ? 1 : 0);
    if (!u.texture || u.width != w || u.height != h) {
        if (u.texture) SDL_DestroyTexture(u.texture);
        // The render target's own format, so that copies need no conversion.
        u.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      uploadWidth, rows);
        if (!u.texture) {
            textures.erase(texture->Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
    }
    u.source = texture;
    u.width = w;
    u.height = h;
    u.factor = factor;
    u.padded = padded;
    u.version = texture->Version();
    // Top row first, as SDL keeps them (the engine keeps the bottom row first); 0xRRGGBBAA becomes
    // 0xAARRGGBB. The spare column repeats the last one, so that smooth sampling at the edge stays.
    const std::vector<uint32_t>& source = texture->Pixels();
    upload.resize(static_cast<size_t>(uploadWidth) * static_cast<size_t>(rows));
    bool opaque = true;
    for (int y = 0; y < rows; ++y) {
        const uint32_t* from =
            source.data() + static_cast<size_t>(h - 1 - y / factor) * static_cast<size_t>(w);
        uint32_t* to = upload.data() + static_cast<size_t>(y) * static_cast<size_t>(uploadWidth);
        for (int x = 0; x < shownWidth; ++x) {
            const uint32_t rgba = from[x / factor];
            opaque = opaque && (rgba & 0xffu) == 0xffu;
            to[x] = (rgba >> 8) | (rgba << 24);
        }
        if (padded) to[shownWidth] = to[shownWidth - 1];
    }
    u.opaque = opaque;
    SDL_UpdateTexture(u.texture, nullptr, upload.data(), uploadWidth * 4);
    return u.texture;
}

SDL_Texture* SdlRenderer::TileOf(SDL_Color c) {
    // Opaque colours are copied as they are. Translucent ones come from a tile without an alpha
    // channel, blended at the colour's alpha: SDL blends that three times quicker than a picture
    // with an alpha of its own.
    const bool opaque = c.a == 255;
    const uint32_t rgb =
        (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | static_cast<uint32_t>(c.b);
    const uint32_t key = opaque ? 0xff000000u | rgb : rgb;
    auto it = tiles.find(key);
    if (it == tiles.end()) {
        if (tiles.size() >= MaxTiles) return nullptr;
        Tile tile;
        tile.texture = SDL_CreateTexture(renderer, opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STATIC, TileWidth, TileHeight);
        if (!tile.texture) return nullptr;
        SDL_SetTextureBlendMode(tile.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        upload.assign(static_cast<size_t>(TileWidth) * TileHeight, 0xff000000u | rgb);
        SDL_UpdateTexture(tile.texture, nullptr, upload.data(), TileWidth * 4);
        it = tiles.emplace(key, tile).first;
    }
    it->second.lastUsed = frames;
    if (!opaque) SDL_SetTextureAlphaMod(it->second.texture, c.a);
    return it->second.texture;
}

bool SdlRenderer::FillTiled(SDL_Rect rect, SDL_Color color) {
    if (color.a == 0) return true;
    const int right = std::min(rect.x + rect.w, static_cast<int>(targetWidth)),
              bottom = std::min(rect.y + rect.h, static_cast<int>(targetHeight));
    rect.x = std::max(rect.x, 0);
    rect.y = std::max(rect.y, 0);
    if (right <= rect.x || bottom <= rect.y) return true;
    SDL_Texture* tile = TileOf(color);
    if (!tile) return false;
    for (int y = rect.y; y < bottom; y += TileHeight) {
        for (int x = rect.x; x < right; x += TileWidth) {
            const SDL_Rect from{0, 0, std::min(TileWidth, right - x), std::min(TileHeight, bottom - y)};
            const SDL_Rect to{x, y, from.w, from.h};
            SDL_RenderCopy(renderer, tile, &from, &to);
        }
    }
    return true;
}

void SdlRenderer::Clear(SDL_Color c, int width, int height) {
    if (software && c.a == 255 && FillTiled({0, 0, width, height}, c)) return;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderer::ForgetTextures() {
    for (auto& [id, u] : textures) {
        if (u.texture) SDL_DestroyTexture(u.texture);
    }
    textures.clear();
    for (auto& [color, tile] : tiles)
        SDL_DestroyTexture(tile.texture);
    tiles.clear();
    if (windowCopy) SDL_DestroyTexture(windowCopy);
    windowCopy = nullptr;
    text.Clear();
}

void SdlRenderer::DrawFrame(const RenderSystem& system, SDL_Texture* screenTarget) {
    // The screen starts black, unless the first pass that draws on it clears it anyway.
    bool cleared = false;
    for (int i = 0; i < system.PassCount(); ++i) {
        const DrawList& pass = system.Pass(i);
        if (!pass.DrawsToScreen()) continue;
        cleared = pass.Kind == PassKind::Camera && pass.Clear == CameraClearFlags::SolidColor;
        break;
    }
    UseTarget(screenTarget);
    if (!cleared) Clear({0, 0, 0, 255}, static_cast<int>(targetWidth), static_cast<int>(targetHeight));
    for (int i = 0; i < system.PassCount(); ++i)
        DrawPass(system.Pass(i), screenTarget);
    SDL_SetRenderTarget(renderer, screenTarget);
    if (++frames % SweepEveryFrames == 0) ReleaseUnused();
}

SdlRenderer::Look SdlRenderer::Inspect(const DrawList& pass, const DrawCommand& cmd) {
    const size_t end =
        std::min<size_t>(pass.Vertices.size(), static_cast<size_t>(cmd.FirstVertex) + cmd.VertexCount);
    Look look;
    if (cmd.FirstVertex >= end) return look;
    const Color first = pass.Vertices[cmd.FirstVertex].Tint;
    look.color = engine::ToSdl(first);
    for (size_t i = cmd.FirstVertex; i < end; ++i) {
        const DrawVertex& v = pass.Vertices[i];
        vertices[i].position = ToSdl(v.Position);
        look.uniform = look.uniform && v.Tint == first;
        look.opaque = look.opaque && v.Tint.a >= 1.0f;
    }
    return look;
}

void SdlRenderer::Convert(const DrawList& pass, const DrawCommand& cmd, float uScale) {
    const size_t end =
        std::min<size_t>(pass.Vertices.size(), static_cast<size_t>(cmd.FirstVertex) + cmd.VertexCount);
    for (size_t i = cmd.FirstVertex; i < end; ++i) {
        const DrawVertex& v = pass.Vertices[i];
        SDL_Vertex& out = vertices[i];
        out.color = engine::ToSdl(v.Tint);
        // SDL refuses coordinates outside 0..1; tiling is not something the game draws. Every
        // texture is kept top row first, while v = 0 is the bottom.
        const float u = Clamp01(v.Uv.x), t = Clamp01(v.Uv.y);
        out.tex_coord = {u * uScale, 1.0f - t};
    }
}

bool SdlRenderer::AsRectangle(const DrawCommand& cmd, const Look& look, SDL_FRect& rect) const {
    if (cmd.Source != DrawSource::Shape || cmd.Shape != ShapeKind::Rectangle || cmd.Picture ||
        !look.uniform || cmd.VertexCount < 4)
        return false;
    const size_t first = cmd.FirstVertex, end = first + cmd.VertexCount;
    float minX = vertices[first].position.x, maxX = minX, minY = vertices[first].position.y, maxY = minY;
    for (size_t i = first + 1; i < end; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    // Unturned: every corner sits on a corner of the box (the first vertex is the middle of the fan).
    constexpr float eps = 0.01f;
    for (size_t i = first + 1; i < end; ++i) {
        const SDL_FPoint p = vertices[i].position;
        const bool onX = std::fabs(p.x - minX) < eps || std::fabs(p.x - maxX) < eps;
        const bool onY = std::fabs(p.y - minY) < eps || std::fabs(p.y - maxY) < eps;
        if (!onX || !onY) return false;
    }
    rect = {minX, minY, maxX - minX, maxY - minY};
    return rect.w > 0 && rect.h > 0;
}

const SDL_FPoint* SdlRenderer::ConvexOutline(const DrawCommand& cmd, const Look& look, size_t& count) {
    if (!software || cmd.Source != DrawSource::Shape || cmd.Picture || !look.uniform) return nullptr;
    size_t first = cmd.FirstVertex;
    const size_t end = first + cmd.VertexCount;
    switch (cmd.Shape) {
        case ShapeKind::Rectangle:
        case ShapeKind::RoundedRectangle:
        case ShapeKind::Circle:
            // A fan: its middle, then the rim. A closed rim is the outline; an open one (a part of a
            // circle) is a pie, whose outline runs through the middle.
            if (cmd.VertexCount < 4) return nullptr;
            if (Same(vertices[first + 1].position, vertices[end - 1].position)) ++first;
            break;
        case ShapeKind::Polygon:
            break;  // the corners in order
        case ShapeKind::Line:
            return nullptr;
    }
    outline.clear();
    for (size_t i = first; i < end; ++i) {
        const SDL_FPoint p = vertices[i].position;
        if (outline.empty() || !Same(p, outline.back())) outline.push_back(p);
    }
    while (outline.size() > 1 && Same(outline.front(), outline.back()))
        outline.pop_back();
    const size_t n = outline.size();
    if (n < 3) return nullptr;
    // Convex: every turn the same way, and once around only (x and y each change direction twice;
    // a star drawn in one stroke turns the same way throughout too).
    int sign = 0, xFlips = 0, yFlips = 0;
    float lastDx = 0, lastDy = 0;
    for (size_t i = 0; i <= n; ++i) {
        const SDL_FPoint a = outline[i % n], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (i < n && std::fabs(cross) >= 1e-4f) {
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return nullptr;
            sign = s;
        }
        const float dx = b.x - a.x, dy = b.y - a.y;
        if (dx != 0) {
            if (lastDx != 0 && (dx > 0) != (lastDx > 0)) ++xFlips;
            lastDx = dx;
        }
        if (dy != 0) {
            if (lastDy != 0 && (dy > 0) != (lastDy > 0)) ++yFlips;
            lastDy = dy;
        }
    }
    if (xFlips > 2 || yFlips > 2) return nullptr;
    count = n;
    return outline.data();
}

void SdlRenderer::AddSpans(const SDL_FPoint* points, size_t n, bool shared) {
    // Walks the two chains of the convex outline from its top corner down, one pixel row at a time.
    // A pixel whose centre lies on the outline is its own, unless the outline shares its edges: then
    // only on the top and left edges, so that it goes to one of the outlines meeting there.
    size_t topIndex = 0, bottomIndex = 0;
    for (size_t i = 1; i < n; ++i) {
        if (points[i].y < points[topIndex].y) topIndex = i;
        if (points[i].y > points[bottomIndex].y) bottomIndex = i;
    }
    const float minY = points[topIndex].y, maxY = points[bottomIndex].y;
    const int top = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int bottom =
        std::min(static_cast<int>(targetHeight) - 1, shared ? static_cast<int>(std::ceil(maxY - 0.5f)) - 1
                                                            : static_cast<int>(std::floor(maxY - 0.5f)));
    if (bottom < top) return;
    struct Chain {
        const SDL_FPoint* points;
        size_t n, at, step;
        size_t Next(size_t i) const { return (i + step) % n; }
        // x where the chain crosses the row's middle; the chain moves down to the edge holding it.
        float X(float yc, size_t end) {
            while (at != end && points[Next(at)].y < yc)
                at = Next(at);
            const SDL_FPoint a = points[at], b = points[at == end ? at : Next(at)];
            if (b.y - a.y < 1e-6f) return a.x;
            return a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
        }
    };
    Chain forward{points, n, topIndex, 1}, backward{points, n, topIndex, n - 1};
    for (int y = top; y <= bottom; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        const float xa = forward.X(yc, bottomIndex), xb = backward.X(yc, bottomIndex);
        const float left = std::min(xa, xb), right = std::max(xa, xb);
        const int x0 = static_cast<int>(std::ceil(left - 0.5f)),
                  x1 = shared ? static_cast<int>(std::ceil(right - 0.5f)) - 1
                              : static_cast<int>(std::floor(right - 0.5f));
        if (x1 >= x0) spans.push_back({x0, y, x1 - x0 + 1, 1});
    }
}

void SdlRenderer::FillSpans(SDL_Color color, bool opaque) {
    if (spans.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRects(renderer, spans.data(), static_cast<int>(spans.size()));
    spans.clear();
}

bool SdlRenderer::DrawFast(const DrawCommand& cmd, const Look& look) {
    SDL_FRect rect;
    if (AsRectangle(cmd, look, rect)) {
        // The pixels SDL's software fill covers: corner and size each cut to whole pixels.
        if (software &&
            FillTiled({static_cast<int>(rect.x), static_cast<int>(rect.y),
                       std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)},
                      look.color))
            return true;
        SDL_SetRenderDrawBlendMode(renderer, look.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, look.color.r, look.color.g, look.color.b, look.color.a);
        SDL_RenderFillRectF(renderer, &rect);
        return true;
    }
    if (IsStroke(cmd, look)) {
        // Outlines and lines are quads, one per segment, each convex.
        spans.clear();
        for (size_t i = cmd.FirstVertex; i + 4 <= static_cast<size_t>(cmd.FirstVertex) + cmd.VertexCount;
             i += 4) {
            const SDL_FPoint q[4] = {vertices[i].position, vertices[i + 1].position, vertices[i + 2].position,
                                     vertices[i + 3].position};
            AddSpans(q, 4);
        }
        FillSpans(look.color, look.opaque);
        return true;
    }
    size_t n = 0;
    const SDL_FPoint* points = ConvexOutline(cmd, look, n);
    if (!points) return false;
    spans.clear();
    AddSpans(points, n);
    FillSpans(look.color, look.opaque);
    return true;
}

bool SdlRenderer::IsStroke(const DrawCommand& cmd, const Look& look) const {
    return software && !cmd.Picture && look.uniform && cmd.VertexCount >= 4 && cmd.VertexCount % 4 == 0 &&
           (cmd.Source == DrawSource::Outline ||
            (cmd.Source == DrawSource::Shape && cmd.Shape == ShapeKind::Line));
}

bool SdlRenderer::CanDrawFast(const DrawCommand& cmd, const Look& look) {
    SDL_FRect rect;
    size_t n = 0;
    return AsRectangle(cmd, look, rect) || IsStroke(cmd, look) || ConvexOutline(cmd, look, n);
}

bool SdlRenderer::UnturnedQuad(const DrawList& pass, const DrawCommand& cmd, SDL_FRect& box,
                               bool& upright) const {
    if (cmd.VertexCount != 4 || cmd.FirstVertex + 4 > pass.Vertices.size()) return false;
    const size_t first = cmd.FirstVertex;
    float minX = vertices[first].position.x, maxX = minX, minY = vertices[first].position.y, maxY = minY;
    for (size_t i = first + 1; i < first + 4; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    // Every corner on a corner of the box, showing the picture's matching corner, upright or mirrored
    // top to bottom.
    constexpr float eps = 0.02f;
    bool up = true, down = true;
    for (size_t i = first; i < first + 4; ++i) {
        const SDL_FPoint p = vertices[i].position;
        const Vector2 uv = pass.Vertices[i].Uv;
        const bool left = std::fabs(p.x - minX) < eps, right = std::fabs(p.x - maxX) < eps;
        const bool top = std::fabs(p.y - minY) < eps, bottom = std::fabs(p.y - maxY) < eps;
        if (!(left || right) || !(top || bottom) || uv.x != (left ? 0.0f : 1.0f)) return false;
        up = up && uv.y == (top ? 1.0f : 0.0f);
        down = down && uv.y == (top ? 0.0f : 1.0f);
    }
    if (!up && !down) return false;
    box = {minX, minY, maxX - minX, maxY - minY};
    upright = up;
    return true;
}

bool SdlRenderer::CopyRect(const DrawList& pass, const DrawCommand& cmd, const Look& look, const Uploaded& u,
                           SDL_Rect& rect) const {
    if (cmd.Source != DrawSource::Texture || cmd.IndexCount != 6 || !look.uniform) return false;
    SDL_FRect box;
    bool upright = false;
    // Unturned and unmirrored: the corner at the top left shows the picture's top left.
    if (!UnturnedQuad(pass, cmd, box, upright) || !upright) return false;
    const int w = u.width * u.factor, h = u.height * u.factor;
    constexpr float eps = 0.02f;
    if (std::fabs(box.w - static_cast<float>(w)) > eps || std::fabs(box.h - static_cast<float>(h)) > eps)
        return false;
    rect = {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)), w, h};
    return true;
}

bool SdlRenderer::CopyPicture(const DrawList& pass, const DrawCommand& cmd, const Look& look,
                              SDL_Texture* texture, const Uploaded& u) {
    SDL_Rect to;
    if (!CopyRect(pass, cmd, look, u, to)) return false;
    const SDL_Rect from{0, 0, to.w, to.h};
    const SDL_Color c = look.color;
    SDL_SetTextureBlendMode(texture, u.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopy(renderer, texture, &from, &to);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void SdlRenderer::DrawTriangles(const DrawList& pass, size_t first, size_t end, SDL_Texture* texture) {
    const DrawCommand& a = pass.Commands[first];
    const DrawCommand& b = pass.Commands[end - 1];
    const size_t firstIndex = a.FirstIndex;
    const size_t indexEnd =
        std::min<size_t>(pass.Indices.size(), static_cast<size_t>(b.FirstIndex) + b.IndexCount);
    if (indexEnd <= firstIndex || vertices.empty()) return;
    const int count = static_cast<int>(indexEnd - firstIndex);
    const int stride = static_cast<int>(sizeof(SDL_Vertex));
    if (!texture) {
        // Untextured geometry is checked only through its indices, so the whole pass can be given.
        const SDL_Vertex& v = vertices.front();
        SDL_RenderGeometryRaw(renderer, nullptr, &v.position.x, stride, &v.color, stride, &v.tex_coord.x,
                              stride, static_cast<int>(vertices.size()), pass.Indices.data() + firstIndex,
                              count, 4);
        return;
    }
    // Textured geometry has every vertex checked, so only the batch's own vertices are given.
    const size_t base = a.FirstVertex;
    const size_t vertexEnd =
        std::min<size_t>(vertices.size(), static_cast<size_t>(b.FirstVertex) + b.VertexCount);
    if (vertexEnd <= base) return;
    indices.clear();
    for (size_t i = firstIndex; i < indexEnd; ++i) {
        const uint32_t index = pass.Indices[i];
        if (index < base || index >= vertexEnd) return;  // not this batch's: the draw list is broken
        indices.push_back(static_cast<int>(index - base));
    }
    const SDL_Vertex& v = vertices[base];
    SDL_RenderGeometryRaw(renderer, texture, &v.position.x, stride, &v.color, stride, &v.tex_coord.x, stride,
                          static_cast<int>(vertexEnd - base), indices.data(), count, 4);
}

void SdlRenderer::DrawCoin(Vector2 center, float radius, float alpha) {
    if (!(radius > 0)) return;
    const Uint8 a = static_cast<Uint8>(255.0f * Clamp01(alpha));
    auto disc = [&](float r, SDL_Color c) {
        c.a = a;
        outline.clear();
        for (int k = 0; k < CoinSegments; ++k) {
            const float angle = 2.0f * static_cast<float>(M_PI) * static_cast<float>(k) / CoinSegments;
            outline.push_back(ToSdl(center + Vector2{std::cos(angle) * r, std::sin(angle) * r}));
        }
        if (software) {
            spans.clear();
            AddSpans(outline.data(), outline.size());
            FillSpans(c, a == 255);
            return;
        }
        quad.clear();
        indices.clear();
        for (const SDL_FPoint& p : outline)
            quad.push_back({p, c, {0, 0}});
        for (int k = 1; k + 1 < CoinSegments; ++k) {
            indices.push_back(0);
            indices.push_back(k);
            indices.push_back(k + 1);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, quad.data(), static_cast<int>(quad.size()), indices.data(),
                           static_cast<int>(indices.size()));
    };
    disc(radius, CoinRim);
    disc(radius * 0.75f, CoinFill);
}

void SdlRenderer::DrawText(const DrawList& pass, const DrawCommand& cmd) {
    const size_t end = std::min<size_t>(pass.Runs.size(), static_cast<size_t>(cmd.FirstRun) + cmd.RunCount);
    for (size_t i = cmd.FirstRun; i < end; ++i) {
        const DrawTextRun& run = pass.Runs[i];
        const float width = run.Right.Magnitude();
        if (!(width > 0) || !(run.PixelSize > 0)) continue;
        const Vector2 across = run.Right / width;
        Vector2 down = run.Down.Normalized();
        if (down.SqrMagnitude() == 0) down = {across.y, -across.x};
        if (run.Sprite) {
            const float lineHeight = run.Down.Magnitude();
            DrawCoin(run.TopLeft + run.Right * 0.5f + down * (lineHeight * 0.5f),
                     std::min(width, lineHeight) * 0.42f, run.Tint.a);
            continue;
        }
        if (!run.Font || run.CharCount == 0) continue;
        const auto* texture = text.Get(*run.Font, run.Bold, run.PixelSize, pass.RunText(run));
        if (!texture || !texture->Texture) continue;
        // The texture spans the run's width as laid out, and its own height at the run's size.
        const float height =
            static_cast<float>(texture->Height) * run.PixelSize / static_cast<float>(texture->RenderedSize);
        const SDL_Color c = engine::ToSdl(run.Tint);
        if (std::fabs(run.Right.y) < 0.01f && std::fabs(down.x) < 0.01f && run.Right.x > 0 && down.y < 0) {
            // Unturned: a copy, which the software renderer does many times quicker than triangles.
            // Sizes are rounded to steps 6 % apart (see SdlTextCache), and scaling a blended copy
            // costs as much as triangles again: a run within those 3 % of its texture's size is
            // copied pixel for pixel, around the same middle.
            SDL_SetTextureColorMod(texture->Texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture->Texture, c.a);
            const SDL_FPoint at = ToSdl(run.TopLeft);
            const float scale = width / static_cast<float>(texture->Width);
            if (std::fabs(scale - 1) <= NearEnough &&
                std::fabs(height / static_cast<float>(texture->Height) - 1) <= NearEnough) {
                const SDL_Rect to{
                    static_cast<int>(std::lround(at.x + (width - static_cast<float>(texture->Width)) * 0.5f)),
                    static_cast<int>(
                        std::lround(at.y + (height - static_cast<float>(texture->Height)) * 0.5f)),
                    texture->Width, texture->Height};
                SDL_RenderCopy(renderer, texture->Texture, nullptr, &to);
            } else {
                const SDL_FRect to{at.x, at.y, width, height};
                SDL_RenderCopyF(renderer, texture->Texture, nullptr, &to);
            }
            continue;
        }
        SDL_SetTextureColorMod(texture->Texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture->Texture, 255);
        const Vector2 tl = run.TopLeft, tr = tl + run.Right, br = tr + down * height, bl = tl + down * height;
        const SDL_Vertex v[4] = {
            {ToSdl(tl), c, {0, 0}}, {ToSdl(tr), c, {1, 0}}, {ToSdl(br), c, {1, 1}}, {ToSdl(bl), c, {0, 1}}};
        static const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture->Texture, v, 4, quadIndices, 6);
    }
}

void SdlRenderer::DrawBlit(const DrawList& pass, SDL_Texture* target) {
    SDL_Texture* source = TextureFor(pass.BlitSource);
    if (!source || source == target) return;
    if (DrawLightingBlit(pass, source, target)) return;
    SDL_Color tint{255, 255, 255, 255};
    if (pass.HasBlitMaterial && pass.BlitMaterial.HasProperty("_Color"))
        tint = engine::ToSdl(pass.BlitMaterial.GetColor("_Color"));
    // A blit replaces the target's pixels.
    SDL_Rect from{0, 0, 0, 0};
    SDL_QueryTexture(source, nullptr, nullptr, &from.w, &from.h);
    if (!pass.BlitSource->IsRenderTexture()) {
        const Uploaded& u = textures[pass.BlitSource->Id()];
        from.w = u.width * u.factor;
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, tint.a);
    SDL_RenderCopy(renderer, source, &from, nullptr);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::UseTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer, target);
    currentTarget = target;
    int w = 0, h = 0;
    if (target)
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer, &w, &h);
    targetWidth = static_cast<float>(w);
    targetHeight = static_cast<float>(h);
}

void SdlRenderer::DrawPass(const DrawList& pass, SDL_Texture* screenTarget) {
    SDL_Texture* target = pass.DrawsToScreen() ? screenTarget : TargetFor(pass.Target());
    if (!pass.DrawsToScreen() && !target) return;
    UseTarget(target);
    const int w = static_cast<int>(targetWidth), h = static_cast<int>(targetHeight);

    if (pass.Kind == PassKind::Blit) {
        DrawBlit(pass, target);
        return;
    }
    if (pass.Clear == CameraClearFlags::SolidColor) {
        SDL_Color c = engine::ToSdl(pass.ClearColor);
        // The screen has no use for transparency; render targets keep theirs.
        if (pass.DrawsToScreen()) c.a = 255;
        Clear(c, w, h);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    vertices.resize(pass.Vertices.size());
    const size_t n = pass.Commands.size();
    size_t i = 0;
    while (i < n) {
        const DrawCommand& cmd = pass.Commands[i];
        if (cmd.Kind == DrawKind::Text) {
            DrawText(pass, cmd);
            ++i;
            continue;
        }
        if (cmd.Kind != DrawKind::Triangles) {
            ++i;
            continue;
        }
        if (cmd.Blend != BlendMode::Alpha) {
            DrawBlended(pass, cmd);
            ++i;
            continue;
        }
        // Consecutive triangles with the same picture go in one call; their indices follow each other.
        SDL_Texture* texture = cmd.Picture ? TextureFor(cmd.Picture) : nullptr;
        if (cmd.Picture && !texture) {
            ++i;
            continue;
        }
        const Uploaded* uploaded = nullptr;
        if (texture && !cmd.Picture->IsRenderTexture()) uploaded = &textures[cmd.Picture->Id()];
        const float uScale = uploaded && uploaded->padded
                                 ? static_cast<float>(uploaded->width * uploaded->factor) /
                                       static_cast<float>(uploaded->width * uploaded->factor + 1)
                                 : 1.0f;
        const Look look = Inspect(pass, cmd);
        if (uploaded && CopyPicture(pass, cmd, look, texture, *uploaded)) {
            ++i;
            continue;
        }
        // A render target shown whole on an unturned quad (the ambient light filling the light map).
        if (texture && !uploaded && look.uniform && CopyScaled(pass, cmd, texture, look.color)) {
            ++i;
            continue;
        }
        // Single-colour shapes have quicker ways than triangles: unturned rectangles are filled as
        // rectangles, and on the software renderer every convex shape and every stroke as rows of
        // pixels, which it fills at memory speed and blends without a surface per triangle.
        if (!texture && DrawFast(cmd, look)) {
            ++i;
            continue;
        }
        Convert(pass, cmd, uScale);
        size_t j = i + 1;
        while (j < n) {
            const DrawCommand& next = pass.Commands[j];
            if (next.Kind != DrawKind::Triangles || next.Picture != cmd.Picture || next.Blend != cmd.Blend)
                break;
            const Look nextLook = Inspect(pass, next);
            if (!texture && (nextLook.opaque != look.opaque || CanDrawFast(next, nextLook))) break;
            SDL_Rect unused;
            if (uploaded && CopyRect(pass, next, nextLook, *uploaded, unused)) break;
            Convert(pass, next, uScale);
            ++j;
        }
        // Opaque colours need no blending, and the software renderer blends each triangle through
        // a surface of its own: blending stays off wherever it can.
        if (!texture)
            SDL_SetRenderDrawBlendMode(renderer, look.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        DrawTriangles(pass, i, j, texture);
        i = j;
    }
}

}  // namespace engine
