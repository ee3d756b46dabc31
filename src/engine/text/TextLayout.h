#pragma once
// Lays a text out in lines: glyph advances from the installed FontMetrics, word wrap at a width,
// line alignment, and the largest size that fits a box (shrink-to-fit). Positions are in the units
// of the font size, with the origin at the top-left corner of the text block and y up, so lines go
// downward into negative y. A layout keeps its buffers between builds.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/FontAsset.h"
#include "engine/text/RichText.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextLayoutSettings {
    const FontAsset* Font = nullptr;  // nullptr: the default font
    float Size = 10;
    bool Bold = false;
    float LineSpacing = 0;       // extra space between lines, in hundredths of the size
    float CharacterSpacing = 0;  // extra space after each glyph, in hundredths of the size
    TextAlignment Alignment = TextAlignment::Left;
    float WrapWidth = 0;  // 0: lines break only at line feeds
};

// A piece of one line drawn in one go: text of one colour, or one icon.
struct LayoutRun {
    uint32_t Start = 0;  // byte range in the source text
    uint32_t Length = 0;
    float X = 0;    // left edge, from the block's left edge
    float Top = 0;  // top of its line (0 for the first line, negative below)
    float Width = 0;
    int Line = 0;
    bool Sprite = false;
    int SpriteIndex = 0;
    bool HasColor = false;
    Color Tint = Color::White();
};

struct LayoutLine {
    float Top = 0;
    float Width = 0;  // without trailing blanks
    float X = 0;      // left edge after alignment
    uint32_t FirstRun = 0;
    uint32_t RunCount = 0;
};

class TextLayout {
public:
    // An icon is as wide as this share of the size.
    static constexpr float SpriteAdvance = 1.0f;

    void Build(std::string_view text, const std::vector<TextSpan>& spans, const TextLayoutSettings& settings);
    // The largest size in [minSize, maxSize] at which the text fits boxWidth x boxHeight (a box side
    // of 0 does not limit), or minSize when nothing fits; leaves the layout built at that size.
    float BuildToFit(std::string_view text, const std::vector<TextSpan>& spans, TextLayoutSettings settings,
                     float boxWidth, float boxHeight, float minSize, float maxSize);

    float Width() const { return width; }
    float Height() const { return height; }
    float Size() const { return size; }
    float LineHeight() const { return lineHeight; }
    const std::vector<LayoutRun>& Runs() const { return runs; }
    const std::vector<LayoutLine>& Lines() const { return lines; }

private:
    struct Glyph {
        uint32_t start = 0;
        uint32_t length = 0;
        float advance = 0;
        bool space = false;
        bool wide = false;
        bool newline = false;
        bool sprite = false;
        int spriteIndex = 0;
        bool hasColor = false;
        Color tint;
    };
    void MeasureGlyphs(std::string_view text, const std::vector<TextSpan>& spans,
                       const TextLayoutSettings& s);
    void BreakLines(float wrapWidth);
    void PushLine(size_t begin, size_t end);
    void PlaceRuns(TextAlignment alignment);

    std::vector<Glyph> glyphs;
    std::vector<std::pair<uint32_t, uint32_t>> lineRanges;  // glyph index ranges
    std::vector<LayoutRun> runs;
    std::vector<LayoutLine> lines;
    float width = 0;
    float height = 0;
    float size = 0;
    float lineHeight = 0;
    float lineAdvance = 0;
};

// Decodes the code point at i and moves i past it; a bad byte reads as U+FFFD and moves one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace engine
