#pragma once
// How wide glyphs are and how tall lines are. Headless runs use fixed metrics (a glyph is 0.6 of
// the size wide, a CJK glyph 1.0, a line 1.2 of the size tall), so layouts are the same on every
// machine; the SDL back end installs metrics read from the real font files.

#include "engine/text/FontAsset.h"

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one glyph, in the units of size.
    virtual float Advance(const FontAsset& font, char32_t codepoint, float size, bool bold) const = 0;
    // Distance between the baselines of two lines without extra spacing.
    virtual float LineHeight(const FontAsset& font, float size) const = 0;
    // From the top of a line to its baseline.
    virtual float Ascent(const FontAsset& font, float size) const = 0;

    // The metrics in use; the fixed ones unless a back end installed others.
    static const FontMetrics& Current();
    // The caller keeps the metrics alive while installed; nullptr goes back to the fixed metrics.
    static void Install(const FontMetrics* metrics);
    // Changes with every Install, so texts laid out with other metrics lay out again.
    static unsigned Generation();

    // Ideographs, kana, hangul and full-width forms: the glyphs that take a full em.
    static bool IsWide(char32_t codepoint);
};

class FixedFontMetrics : public FontMetrics {
public:
    static constexpr float NarrowAdvance = 0.6f;
    static constexpr float WideAdvance = 1.0f;
    static constexpr float LineFactor = 1.2f;
    static constexpr float AscentFactor = 0.9f;

    float Advance(const FontAsset& font, char32_t codepoint, float size, bool bold) const override;
    float LineHeight(const FontAsset& font, float size) const override { return size * LineFactor; }
    float Ascent(const FontAsset& font, float size) const override { return size * AscentFactor; }
};

}  // namespace engine
