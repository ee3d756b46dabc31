#pragma once
// Glyph advances and line heights read from the real font files through SDL_ttf, so layouts match
// what the SDL back end draws. Measured once at a reference size and scaled; advances are kept per
// glyph. A font that cannot be read falls back to the fixed metrics.

#include <cstdint>
#include <unordered_map>

#include "engine/backend/sdl/SdlFontStore.h"
#include "engine/text/FontMetrics.h"

namespace engine {

class SdlFontMetrics : public FontMetrics {
public:
    static constexpr int ReferenceSize = 64;

    SdlFontMetrics();
    float Advance(const FontAsset& font, char32_t codepoint, float size, bool bold) const override;
    float LineHeight(const FontAsset& font, float size) const override;
    float Ascent(const FontAsset& font, float size) const override;

private:
    struct GlyphKey {
        const FontAsset* font;
        char32_t codepoint;
        bool bold;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const {
            return std::hash<const void*>()(k.font) ^ (static_cast<size_t>(k.codepoint) * 2654435761u) ^
                   (k.bold ? 0x9e3779b9u : 0u);
        }
    };
    TTF_Font* Reference(const FontAsset& font, bool bold) const;

    mutable SdlFontStore store;
    mutable std::unordered_map<GlyphKey, float, GlyphKeyHash> advances;  // at ReferenceSize
    FixedFontMetrics fallback;
};

}  // namespace engine
