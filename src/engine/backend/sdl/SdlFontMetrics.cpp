/*
 * Gives text layout its numbers by asking SDL_ttf for a face at ReferenceSize and scaling the
 * answer linearly. Advance remembers glyph advances in a map, while LineHeight and Ascent ask the
 * regular face on each call. Whenever the store yields no face, the fixed metrics answer with the
 * requested size instead.
 */
#include "engine/backend/sdl/SdlFontMetrics.h"

namespace engine {

namespace {
constexpr float ReferencePixels = static_cast<float>(SdlFontMetrics::ReferenceSize);
}

SdlFontMetrics::SdlFontMetrics() : store(8) {}

TTF_Font* SdlFontMetrics::Reference(const FontAsset& font, bool bold) const {
    return store.Get(font, bold, ReferenceSize);
}

float SdlFontMetrics::Advance(const FontAsset& font, char32_t codepoint, float size, bool bold) const {
    const GlyphKey key{&font, codepoint, bold};
    auto it = advances.find(key);
    if (it == advances.end()) {
        TTF_Font* f = Reference(font, bold);
        int advance = 0;
        // This failure is not stored in advances, so the glyph takes the fallback path on each
        // call.
        if (!f || TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), nullptr, nullptr, nullptr, nullptr,
                                     &advance) != 0) {
            return fallback.Advance(font, codepoint, size, bold);
        }
        it = advances.emplace(key, static_cast<float>(advance)).first;
    }
    // An advance of 32 at size 64 becomes 32 * 16 / 64 = 8 at size 16.
    return it->second * size / ReferencePixels;
}

float SdlFontMetrics::LineHeight(const FontAsset& font, float size) const {
    TTF_Font* f = Reference(font, false);
    if (!f) return fallback.LineHeight(font, size);
    return static_cast<float>(TTF_FontLineSkip(f)) * size / ReferencePixels;
}

float SdlFontMetrics::Ascent(const FontAsset& font, float size) const {
    TTF_Font* f = Reference(font, false);
    if (!f) return fallback.Ascent(font, size);
    return static_cast<float>(TTF_FontAscent(f)) * size / ReferencePixels;
}

}  // namespace engine
