// The drawing the 2D lighting and the day cycle need from SDL_Renderer: light fans added into the
// light map, the light map multiplied over the world, two pictures mixed by a factor, and the light
// map's bleed and blur passes, made of shifted copies (SDL_Renderer has no shaders).

#include <SDL.h>

#include <algorithm>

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
    SDL_RenderCopyEx(renderer, source, nullptr, &to, 0, nullptr, flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
}

}  // namespace

void SdlRenderer::DrawBlended(const DrawList& pass, const DrawCommand& cmd) {
    SDL_Texture* texture = cmd.Picture ? TextureFor(cmd.Picture) : nullptr;
    if (cmd.Picture && !texture) return;
    const SDL_BlendMode mode = cmd.Blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_MOD;
    Inspect(pass, cmd);
    Convert(pass, cmd, cmd.Picture && cmd.Picture->IsRenderTexture());
    const size_t index = static_cast<size_t>(&cmd - pass.Commands.data());
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
        DrawTriangles(pass, index, index + 1, texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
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
