// The drawing the 2D lighting and the day cycle need from SDL_Renderer: light fans added into the
// light map, the light map multiplied over the world, two pictures mixed by a factor, and the light
// map's bleed and blur passes, made of shifted copies (SDL_Renderer has no shaders).

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/BlendModes.h"

namespace engine {

namespace {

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
        if (std::fabs(area) > 1e-6f) AddSpans(corners, 3);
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

bool SdlRenderer::DrawLightingBlit(const DrawList& pass, SDL_Texture* source, SDL_Texture*) {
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
        const int step = bleed ? 2 : 1;
        const Uint8 alpha = bleed ? 110 : 80;
        Shifted(renderer, source, 0, 0, 255, SDL_BLENDMODE_NONE, flip);
        for (const SDL_Point d :
             {SDL_Point{step, 0}, SDL_Point{-step, 0}, SDL_Point{0, step}, SDL_Point{0, -step}})
            Shifted(renderer, source, d.x, d.y, alpha, SDL_BLENDMODE_BLEND, flip);
        return true;
    }
    return false;
}

}  // namespace engine
