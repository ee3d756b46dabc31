#pragma once
// The shaders that change how a renderer blends, and the blits the back ends draw their own way: the
// day cycle's mix of two pictures and the light map's bleed and blur passes.

#include <string_view>

#include "engine/render/DrawList.h"

namespace engine::shaders {

// Adds its colour to what is below: the light fans drawn into the light map.
inline constexpr std::string_view LightsAdditive = "Lights/Additive";
// Multiplies what is below by its colour: the light map laid over the world.
inline constexpr std::string_view LightsMultiply = "Lights/Multiply";
// A blit that mixes its source with "_OtherTex" by "_Blend".
inline constexpr std::string_view WorldBlend = "Hidden/WorldBlend";
// Blits that smear and soften a light map.
inline constexpr std::string_view LightBleed = "Hidden/LightBleed";
inline constexpr std::string_view LightBlur = "Hidden/LightBlur";

inline BlendMode BlendModeOf(std::string_view shader) {
    if (shader == LightsAdditive) return BlendMode::Additive;
    if (shader == LightsMultiply) return BlendMode::Multiply;
    return BlendMode::Alpha;
}

}  // namespace engine::shaders
