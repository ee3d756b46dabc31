// The drawing the 2D lighting and the day cycle need from SDL_Renderer: light fans added into the
// light map, the light map multiplied over the world, two pictures mixed by a factor, and the light
// map's bleed and blur passes, made of shifted copies (SDL_Renderer has no shaders). The software
// renderer multiplies and smears on the pixels themselves, read back and written again: SDL's generic
// blitters took five of the six milliseconds a night frame's lighting cost, for the same result.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/BlendModes.h"

namespace engine {

namespace {

// How far a bleed reaches and how strongly each of its shifted copies counts; the same for a blur.
constexpr int BleedStep = 2;
constexpr Uint8 BleedAlpha = 110;
constexpr int BlurStep = 1;
constexpr Uint8 BlurAlpha = 80;

// The arithmetic of SDL's own blitters, whose results these ways give: products of two channels
// divided by 255 with the remainder dropped.

// v / 255 for v from 0 to 255 * 255.
inline uint32_t Div255(uint32_t v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// Two channels at once: the 0x00ff00ff lanes of a packed pixel, 16 bits each.
constexpr uint32_t Lanes = 0x00ff00ffu;

// Div255 of each lane.
inline uint32_t Div255Lanes(uint32_t v) {
    return ((v + 0x00010001u + ((v >> 8) & Lanes)) >> 8) & Lanes;
}

// s over d at opacity a (0 to 255), every channel alpha included.
inline uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t keep = 255 - a;
    const uint32_t rb = Div255Lanes((s & Lanes) * a) + Div255Lanes((d & Lanes) * keep);
    const uint32_t ag = Div255Lanes(((s >> 8) & Lanes) * a) + Div255Lanes(((d >> 8) & Lanes) * keep);
    return rb | ag << 8;
}

// Where linear filtering samples a picture `count` pixels across, stretched over [from, from +
// length), for the pixel whose centre is at `centre`: the picture's pixel before it and how far
// (0 to 256) towards the next.
void Sample(float centre, float from, float length, int count, int& at, int& weight) {
    const float u = (centre - from) / length * static_cast<float>(count) - 0.5f;
    if (!(u > 0)) {
        at = 0;
        weight = 0;
        return;
    }
    if (u >= static_cast<float>(count - 1)) {
        at = count - 1;
        weight = 0;
        return;
    }
    at = static_cast<int>(u);
    weight = static_cast<int>((u - static_cast<float>(at)) * 256.0f + 0.5f);
}

// Copies source over the target at an offset in pixels, at an opacity, blending as asked.
void Shifted(SDL_Renderer* renderer, SDL_Texture* source, int dx, int dy, Uint8 alpha, SDL_BlendMode mode,
             bool flip) {
    int w = 0, h = 0;
    SDL_QueryTexture(source, nullptr, nullptr, &w, &h);
    int tw = 0, th = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target) {
        SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
    } else {
        SDL_GetRendererOutputSize(renderer, &tw, &th);
    }
    const SDL_Rect to{dx, dy, tw, th};
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureAlphaMod(source, alpha);
    // The software renderer turns every SDL_RenderCopyEx through a surface of its own: only a flip
    // pays for that.
    if (flip) {
        SDL_RenderCopyEx(renderer, source, nullptr, &to, 0, nullptr, SDL_FLIP_VERTICAL);
    } else {
        SDL_RenderCopy(renderer, source, nullptr, &to);
    }
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
}

}  // namespace

bool SdlRenderer::CopyScaled(const DrawList& pass, const DrawCommand& cmd, SDL_Texture* texture,
                             SDL_Color c) {
    SDL_FRect to;
    bool upright = false;
    if (!UnturnedQuad(pass, cmd, to, upright)) return false;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (upright) {
        SDL_RenderCopyF(renderer, texture, nullptr, &to);
    } else {
        SDL_RenderCopyExF(renderer, texture, nullptr, &to, 0, nullptr, SDL_FLIP_VERTICAL);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

bool SdlRenderer::FillMesh(const DrawList& pass, const DrawCommand& cmd, SDL_Color color,
                           SDL_BlendMode mode) {
    if (!software) return false;
    const size_t end =
        std::min<size_t>(pass.Indices.size(), static_cast<size_t>(cmd.FirstIndex) + cmd.IndexCount);
    spans.clear();
    for (size_t i = cmd.FirstIndex; i + 3 <= end; i += 3) {
        SDL_FPoint corners[3];
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = pass.Indices[i + k];
            if (index >= vertices.size()) {
                spans.clear();
                return false;
            }
            corners[k] = vertices[index].position;
        }
        // The unused tail of a light's indices is all zeros: triangles without area add nothing.
        const float area = (corners[1].x - corners[0].x) * (corners[2].y - corners[0].y) -
                           (corners[1].y - corners[0].y) * (corners[2].x - corners[0].x);
        if (std::fabs(area) > 1e-6f) AddSpans(corners, 3, true);
    }
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    if (!spans.empty()) SDL_RenderFillRects(renderer, spans.data(), static_cast<int>(spans.size()));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    spans.clear();
    return true;
}

void SdlRenderer::DrawBlended(const DrawList& pass, const DrawCommand& cmd) {
    SDL_Texture* texture = cmd.Picture ? TextureFor(cmd.Picture) : nullptr;
    if (cmd.Picture && !texture) return;
    const SDL_BlendMode mode = cmd.Blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_MOD;
    const Look look = Inspect(pass, cmd);
    Convert(pass, cmd, 1.0f);
    const size_t index = static_cast<size_t>(&cmd - pass.Commands.data());
    if (texture) {
        if (cmd.Blend == BlendMode::Multiply && look.uniform && MultiplyOnCpu(pass, cmd, texture, look.color))
            return;
        SDL_SetTextureBlendMode(texture, mode);
        // A whole-screen triangle pair is slow on the software renderer; a scaled copy is not.
        if (!look.uniform || !CopyScaled(pass, cmd, texture, look.color))
            DrawTriangles(pass, index, index + 1, texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else if (!look.uniform || !FillMesh(pass, cmd, look.color, mode)) {
        SDL_SetRenderDrawBlendMode(renderer, mode);
        DrawTriangles(pass, index, index + 1, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
}

bool SdlRenderer::DrawLightingBlit(const DrawList& pass, SDL_Texture* source, SDL_Texture* target) {
    if (!pass.HasBlitMaterial) return false;
    const std::string& shader = pass.BlitMaterial.Shader();
    const bool flip = !pass.BlitSource->IsRenderTexture();
    if (shader == shaders::WorldBlend) {
        Shifted(renderer, source, 0, 0, 255, SDL_BLENDMODE_NONE, flip);
        const std::shared_ptr<Texture> other = pass.BlitMaterial.GetTexture("_OtherTex");
        SDL_Texture* second = other ? TextureFor(other) : nullptr;
        const float t = std::clamp(pass.BlitMaterial.GetFloat("_Blend"), 0.0f, 1.0f);
        if (second && t > 0)
            Shifted(renderer, second, 0, 0, static_cast<Uint8>(t * 255 + 0.5f), SDL_BLENDMODE_BLEND,
                    !other->IsRenderTexture());
        return true;
    }
    if (shader == shaders::LightBleed || shader == shaders::LightBlur) {
        // A bleed spreads light a little further out; a blur evens it over the neighbours.
        const bool bleed = shader == shaders::LightBleed;
        if (SmearOnCpu(source, target, bleed)) return true;
        const int step = bleed ? BleedStep : BlurStep;
        const Uint8 alpha = bleed ? BleedAlpha : BlurAlpha;
        Shifted(renderer, source, 0, 0, 255, SDL_BLENDMODE_NONE, flip);
        for (const SDL_Point d :
             {SDL_Point{step, 0}, SDL_Point{-step, 0}, SDL_Point{0, step}, SDL_Point{0, -step}})
            Shifted(renderer, source, d.x, d.y, alpha, SDL_BLENDMODE_BLEND, flip);
        return true;
    }
    return false;
}

bool SdlRenderer::ReadTarget(SDL_Texture* texture, std::vector<uint32_t>& out, int& width, int& height) {
    int access = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, &access, &width, &height) != 0 ||
        access != SDL_TEXTUREACCESS_TARGET || width <= 0 || height <= 0)
        return false;
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    SDL_SetRenderTarget(renderer, texture);
    const bool read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) == 0;
    SDL_SetRenderTarget(renderer, currentTarget);
    return read;
}

bool SdlRenderer::MultiplyOnCpu(const DrawList& pass, const DrawCommand& cmd, SDL_Texture* lightMap,
                                SDL_Color tint) {
    if (!software || !cpuLighting) return false;
    SDL_FRect box;
    bool upright = false;
    if (!UnturnedQuad(pass, cmd, box, upright) || !(box.w > 0) || !(box.h > 0)) return false;
    int lw = 0, lh = 0;
    if (!ReadTarget(lightMap, lightPixels, lw, lh)) return false;
    // The target's pixels whose centres the light map covers.
    const int x0 = std::max(0, static_cast<int>(std::ceil(box.x - 0.5f)));
    const int x1 = std::min(static_cast<int>(targetWidth), static_cast<int>(std::ceil(box.x + box.w - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(box.y - 0.5f)));
    const int y1 =
        std::min(static_cast<int>(targetHeight), static_cast<int>(std::ceil(box.y + box.h - 0.5f)));
    if (x1 <= x0 || y1 <= y0) return true;
    const size_t w = static_cast<size_t>(x1 - x0);
    SDL_Texture* out = currentTarget;
    if (!out && !(out = WindowCopy())) return false;

    // The light map's rows stretched across, tinted by the command's colour, alpha full so that
    // multiplying keeps the target's own.
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
    for (uint32_t& p : lightPixels)
        p = 0xff000000u | Div255(((p >> 16) & 255) * tr) << 16 | Div255(((p >> 8) & 255) * tg) << 8 |
            Div255((p & 255) * tb);
    // Each target column's two neighbours in the light map, and per byte how much of each it takes.
    columnAt.resize(w);
    columnNext.resize(w);
    byteWeights.resize(w * 8);
    uint16_t* ownWeight = byteWeights.data();
    uint16_t* nextWeight = ownWeight + w * 4;
    for (size_t k = 0; k < w; ++k) {
        int weight = 0;
        Sample(static_cast<float>(x0 + static_cast<int>(k)) + 0.5f, box.x, box.w, lw, columnAt[k], weight);
        columnNext[k] = std::min(columnAt[k] + 1, lw - 1);
        for (size_t c = 0; c < 4; ++c) {
            ownWeight[k * 4 + c] = static_cast<uint16_t>(256 - weight);
            nextWeight[k * 4 + c] = static_cast<uint16_t>(weight);
        }
    }
    lightRows.resize(static_cast<size_t>(lh) * w);
    ownPixels.resize(w);
    nextPixels.resize(w);
    for (int j = 0; j < lh; ++j) {
        const uint32_t* from = lightPixels.data() + static_cast<size_t>(j) * static_cast<size_t>(lw);
        for (size_t k = 0; k < w; ++k) {
            ownPixels[k] = from[columnAt[k]];
            nextPixels[k] = from[columnNext[k]];
        }
        const auto* a = reinterpret_cast<const uint8_t*>(ownPixels.data());
        const auto* b = reinterpret_cast<const uint8_t*>(nextPixels.data());
        auto* to = reinterpret_cast<uint8_t*>(lightRows.data() + static_cast<size_t>(j) * w);
        for (size_t i = 0; i < w * 4; ++i)
            to[i] = static_cast<uint8_t>(static_cast<uint16_t>(static_cast<uint16_t>(a[i] * ownWeight[i]) +
                                                               static_cast<uint16_t>(b[i] * nextWeight[i]) +
                                                               128) >>
                                         8);
    }

    // A few rows at a time, so that they stay in the cache between reading, lighting and writing.
    // Should SDL fail part of the way, the rows lit so far stay lit and the others unlit: drawing
    // the usual way then would light the first ones twice.
    constexpr int StripRows = 16;
    const size_t rowBytes = w * 4;
    targetPixels.resize(w * StripRows);
    for (int top = y0; top < y1; top += StripRows) {
        const SDL_Rect strip{x0, top, static_cast<int>(w), std::min(StripRows, y1 - top)};
        if (SDL_RenderReadPixels(renderer, &strip, SDL_PIXELFORMAT_ARGB8888, targetPixels.data(),
                                 static_cast<int>(rowBytes)) != 0)
            return top != y0;
        auto* bytes = reinterpret_cast<uint8_t*>(targetPixels.data());
        for (int y = top; y < top + strip.h; ++y) {
            int at = 0, weight = 0;
            Sample(static_cast<float>(y) + 0.5f, box.y, box.h, lh, at, weight);
            int next = std::min(at + 1, lh - 1);
            if (!upright) {
                at = lh - 1 - at;
                next = std::max(at - 1, 0);
            }
            const auto* a = reinterpret_cast<const uint8_t*>(lightRows.data() + static_cast<size_t>(at) * w);
            const auto* b =
                reinterpret_cast<const uint8_t*>(lightRows.data() + static_cast<size_t>(next) * w);
            uint8_t* d = bytes + static_cast<size_t>(y - top) * rowBytes;
            // Sixteen bits hold every step, so that the loop runs on wide registers.
            const auto f = static_cast<uint16_t>(weight), g = static_cast<uint16_t>(256 - weight);
            for (size_t i = 0; i < rowBytes; ++i) {
                const auto light =
                    static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a[i] * g) +
                                                                static_cast<uint16_t>(b[i] * f) + 128) >>
                                          8);
                const auto t = static_cast<uint16_t>(d[i] * light);
                d[i] = static_cast<uint8_t>(static_cast<uint16_t>(t + 1 + (t >> 8)) >> 8);
            }
        }
        if (SDL_UpdateTexture(out, &strip, targetPixels.data(), static_cast<int>(rowBytes)) != 0)
            return top != y0;
    }
    // The window's own pixels cannot be written: they go back as a copy.
    if (!currentTarget) {
        const SDL_Rect all{x0, y0, static_cast<int>(w), y1 - y0};
        SDL_RenderCopy(renderer, out, &all, &all);
    }
    return true;
}

SDL_Texture* SdlRenderer::WindowCopy() {
    int w = 0, h = 0;
    if (windowCopy) SDL_QueryTexture(windowCopy, nullptr, nullptr, &w, &h);
    if (windowCopy && w == static_cast<int>(targetWidth) && h == static_cast<int>(targetHeight))
        return windowCopy;
    if (windowCopy) SDL_DestroyTexture(windowCopy);
    windowCopy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   static_cast<int>(targetWidth), static_cast<int>(targetHeight));
    if (windowCopy) SDL_SetTextureBlendMode(windowCopy, SDL_BLENDMODE_NONE);
    return windowCopy;
}

bool SdlRenderer::SmearOnCpu(SDL_Texture* source, SDL_Texture* target, bool bleed) {
    if (!software || !cpuLighting || !target) return false;
    int w = 0, h = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) != 0) return false;
    if (!ReadTarget(source, lightPixels, w, h) || w != tw || h != th) return false;
    // The source as it is, then four copies shifted by a step each way blended over it in turn, each
    // by its opacity times its alpha, as SDL blends. A light map is opaque throughout: then every
    // copy has one opacity, and the rows are mixed byte by byte on wide registers.
    targetPixels = lightPixels;
    const int step = bleed ? BleedStep : BlurStep;
    const uint32_t alpha = bleed ? BleedAlpha : BlurAlpha;
    const bool opaque =
        std::all_of(lightPixels.begin(), lightPixels.end(), [](uint32_t p) { return p >= 0xff000000u; });
    const auto a = static_cast<uint16_t>(alpha), keep = static_cast<uint16_t>(255 - alpha);
    for (const SDL_Point d :
         {SDL_Point{step, 0}, SDL_Point{-step, 0}, SDL_Point{0, step}, SDL_Point{0, -step}}) {
        const int left = std::max(0, d.x), right = std::min(w, w + d.x);
        for (int y = std::max(0, d.y); y < std::min(h, h + d.y); ++y) {
            const uint32_t* from =
                lightPixels.data() + static_cast<size_t>(y - d.y) * static_cast<size_t>(w) + (left - d.x);
            uint32_t* to = targetPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) + left;
            if (!opaque) {
                for (int x = 0; x < right - left; ++x)
                    to[x] = Blend(from[x] | 0xff000000u, to[x], Div255((from[x] >> 24) * alpha));
                continue;
            }
            const auto* sb = reinterpret_cast<const uint8_t*>(from);
            auto* db = reinterpret_cast<uint8_t*>(to);
            for (size_t i = 0; i < static_cast<size_t>(right - left) * 4; ++i) {
                const auto t = static_cast<uint16_t>(sb[i] * a), u = static_cast<uint16_t>(db[i] * keep);
                db[i] = static_cast<uint8_t>((static_cast<uint16_t>(t + 1 + (t >> 8)) >> 8) +
                                             (static_cast<uint16_t>(u + 1 + (u >> 8)) >> 8));
            }
        }
    }
    return SDL_UpdateTexture(target, nullptr, targetPixels.data(), w * 4) == 0;
}

}  // namespace engine
