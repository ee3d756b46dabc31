/*
 * Turns text and its spans into positioned runs in three passes over shared buffers. MeasureGlyphs
 * decodes the spans into glyphs with advances, BreakLines groups glyph indices into line ranges,
 * and PlaceRuns merges neighbouring glyphs into runs and aligns the lines. Build sets the line
 * metrics and then runs the passes in that order, since each reads what the one before it left.
 * BuildToFit repeats Build at different sizes and ends with the buffers holding the size it
 * returns.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/FontMetrics.h"

namespace engine {

char32_t DecodeUtf8(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The leading bits tell how many continuation bytes follow: 110 one, 1110 two, 11110 three. A
    // stray continuation byte gets 0 and is treated as bad, as is a sequence cut off by the end of
    // the text.
    size_t extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them. For E2 82 AC that is 0x2, then
    // 0x82, then 0x20AC.
    char32_t cp = b0 & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Moves past the lead byte alone, so the byte that broke the sequence is decoded
            // afresh.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

void TextLayout::MeasureGlyphs(std::string_view text, const std::vector<TextSpan>& spans,
                               const TextLayoutSettings& s) {
    glyphs.clear();
    const FontAsset& font = s.Font ? *s.Font : *FontLibrary::Default();
    const FontMetrics& metrics = FontMetrics::Current();
    // The setting is in hundredths of the size: 5 at size 20 adds 1 unit after a glyph, icons
    // included.
    float spacing = s.CharacterSpacing * s.Size / 100.0f;
    for (const TextSpan& span : spans) {
        if (span.Sprite) {
            Glyph g;
            g.start = span.Start;
            g.sprite = true;
            g.spriteIndex = span.SpriteIndex;
            g.advance = SpriteAdvance * s.Size + spacing;
            g.hasColor = span.HasColor;
            g.tint = span.Tint;
            glyphs.push_back(g);
            continue;
        }
        size_t end = std::min<size_t>(text.size(), static_cast<size_t>(span.Start) + span.Length);
        size_t i = span.Start;
        while (i < end) {
            size_t at = i;
            // Cutting the text at the span's end keeps a broken sequence from swallowing bytes of
            // the tag that follows; i remains an offset into the whole source.
            char32_t cp = DecodeUtf8(text.substr(0, end), i);
            Glyph g;
            g.start = static_cast<uint32_t>(at);
            g.length = static_cast<uint32_t>(i - at);
            g.hasColor = span.HasColor;
            g.tint = span.Tint;
            if (cp == '\n') {
                g.newline = true;
            } else if (cp == '\r') {
                // A carriage return leaves no glyph, so "\r\n" counts as one line break.
                continue;
            } else {
                g.space = cp == ' ' || cp == '\t' || cp == 0x3000;
                g.wide = FontMetrics::IsWide(cp);
                g.advance = metrics.Advance(font, cp == '\t' ? U' ' : cp, s.Size, s.Bold) + spacing;
            }
            glyphs.push_back(g);
        }
    }
}

void TextLayout::PushLine(size_t begin, size_t end) {
    lineRanges.emplace_back(static_cast<uint32_t>(begin), static_cast<uint32_t>(end));
}

// Greedy wrapping: glyphs are added until one overflows, then the line ends at the latest allowed
// break, or right before the overflowing glyph if there is none. Line feeds belong to no range.
void TextLayout::BreakLines(float wrapWidth) {
    lineRanges.clear();
    size_t lineStart = 0;
    size_t breakAt = 0;  // a glyph before which the line may break; 0 or lineStart: none
    bool breakSkipsBlank = false;
    float lineWidth = 0;
    const size_t n = glyphs.size();
    for (size_t i = 0; i < n; ++i) {
        const Glyph& g = glyphs[i];
        if (g.newline) {
            PushLine(lineStart, i);
            lineStart = i + 1;
            lineWidth = 0;
            breakAt = 0;
            continue;
        }
        // A line may break on either side of a wide glyph, without a blank.
        const bool breaksBefore = i > lineStart && (g.wide || glyphs[i - 1].wide);
        // The i > lineStart test leaves at least one glyph on a line, so a glyph wider than the
        // wrap width cannot produce endless empty lines. The small tolerance absorbs rounding when
        // the text fits exactly.
        if (wrapWidth > 0 && i > lineStart && lineWidth + g.advance > wrapWidth + 1e-4f) {
            if (g.space) {
                // The overflowing blank itself becomes the break.
                PushLine(lineStart, i);
                lineStart = i + 1;
                lineWidth = 0;
                breakAt = 0;
                continue;
            }
            if (breaksBefore) {
                PushLine(lineStart, i);
                lineStart = i;
            } else if (breakAt > lineStart) {
                // Goes back to the last break. With unit advances and width 5, "ab cdef" overflows
                // at 'e': the line takes glyphs 0 and 1, the blank is dropped and the next line
                // starts at 'c'.
                PushLine(lineStart, breakAt);
                lineStart = breakSkipsBlank ? breakAt + 1 : breakAt;
            } else {
                PushLine(lineStart, i);
                lineStart = i;
            }
            breakAt = 0;
            lineWidth = 0;
            // Glyphs between the new start and i were already counted on the old line, so their
            // widths are summed again; in the example 'c' and 'd' give 2 before 'e' is added.
            for (size_t k = lineStart; k < i; ++k)
                lineWidth += glyphs[k].advance;
        }
        if (g.space) {
            breakAt = i;
            breakSkipsBlank = true;
        } else if (breaksBefore) {
            breakAt = i;
            breakSkipsBlank = false;
        }
        lineWidth += g.advance;
    }
    // Closes the last line, which is empty when the text ends in a line feed. Without glyphs there
    // are no lines at all.
    if (n > 0) PushLine(lineStart, n);
}

// Needs two passes, because centring and right alignment depend on the widest line. With a block
// width of 10, a line of width 6 starts at 2 when centred and at 4 when aligned right.
void TextLayout::PlaceRuns(TextAlignment alignment) {
    runs.clear();
    lines.clear();
    width = 0;
    for (size_t li = 0; li < lineRanges.size(); ++li) {
        auto [begin, end] = lineRanges[li];
        LayoutLine line;
        line.Top = -static_cast<float>(li) * lineAdvance;
        size_t visibleEnd = end;
        // Trailing blanks do not count towards the width or the alignment, yet they still go into
        // the runs below.
        while (visibleEnd > begin && glyphs[visibleEnd - 1].space)
            --visibleEnd;
        for (size_t k = begin; k < visibleEnd; ++k)
            line.Width += glyphs[k].advance;
        width = std::max(width, line.Width);
        lines.push_back(line);
    }
    // The last line adds its height without the extra spacing: three lines of height 12 and
    // advance 14 make 12 + 2 * 14 = 40.
    height = lines.empty() ? 0 : lineHeight + static_cast<float>(lines.size() - 1) * lineAdvance;
    for (size_t li = 0; li < lines.size(); ++li) {
        LayoutLine& line = lines[li];
        line.X = alignment == TextAlignment::Left     ? 0
                 : alignment == TextAlignment::Center ? (width - line.Width) * 0.5f
                                                      : width - line.Width;
        line.FirstRun = static_cast<uint32_t>(runs.size());
        auto [begin, end] = lineRanges[li];
        float x = line.X;
        for (size_t k = begin; k < end; ++k) {
            const Glyph& g = glyphs[k];
            // A glyph extends the previous run only on the same line, with the same colour and
            // with adjoining bytes. A tag or a dropped carriage return leaves a gap and starts a
            // new run, as Start and Length must describe one unbroken piece of the source.
            bool joins = !runs.empty() && runs.size() > line.FirstRun && !g.sprite && !runs.back().Sprite &&
                         runs.back().HasColor == g.hasColor && runs.back().Tint == g.tint &&
                         runs.back().Start + runs.back().Length == g.start;
            if (joins) {
                runs.back().Length += g.length;
                runs.back().Width += g.advance;
            } else {
                LayoutRun r;
                r.Start = g.start;
                r.Length = g.length;
                r.X = x;
                r.Top = line.Top;
                r.Width = g.advance;
                r.Line = static_cast<int>(li);
                r.Sprite = g.sprite;
                r.SpriteIndex = g.spriteIndex;
                r.HasColor = g.hasColor;
                r.Tint = g.tint;
                runs.push_back(r);
            }
            x += g.advance;
        }
        line.RunCount = static_cast<uint32_t>(runs.size()) - line.FirstRun;
    }
}

void TextLayout::Build(std::string_view text, const std::vector<TextSpan>& spans,
                       const TextLayoutSettings& s) {
    const FontAsset& font = s.Font ? *s.Font : *FontLibrary::Default();
    size = s.Size;
    lineHeight = FontMetrics::Current().LineHeight(font, s.Size);
    lineAdvance = lineHeight + s.LineSpacing * s.Size / 100.0f;
    MeasureGlyphs(text, spans, s);
    BreakLines(s.WrapWidth);
    PlaceRuns(s.Alignment);
}

float TextLayout::BuildToFit(std::string_view text, const std::vector<TextSpan>& spans, TextLayoutSettings s,
                             float boxWidth, float boxHeight, float minSize, float maxSize) {
    if (maxSize < minSize) maxSize = minSize;
    // Each trial rebuilds the whole layout, so width, height and runs belong to the last candidate
    // tried.
    auto fits = [&](float candidate) {
        s.Size = candidate;
        Build(text, spans, s);
        const float slack = 1e-4f * std::max(1.0f, candidate);
        return (boxWidth <= 0 || width <= boxWidth + slack) &&
               (boxHeight <= 0 || height <= boxHeight + slack);
    };
    if (fits(maxSize)) return maxSize;
    // Without wrapping the layout grows in proportion to the size, so the fitting size is one step
    // away; wrapping (or metrics that are not proportional) falls back to a search.
    if (s.WrapWidth <= 0 && width > 0) {
        // Takes the tighter side: at size 40 and width 200, a box 100 wide gives 0.5 and a guess
        // of 20. The guess is still tested, and a failure goes on to the search.
        float scale = 1.0f;
        if (boxWidth > 0 && width > boxWidth) scale = std::min(scale, boxWidth / width);
        if (boxHeight > 0 && height > boxHeight) scale = std::min(scale, boxHeight / height);
        float guess = std::max(minSize, maxSize * scale);
        if (fits(guess)) return guess;
    }
    float lo = minSize, hi = maxSize;
    if (!fits(lo)) return lo;
    // Halving keeps lo at a size that fits and hi at one that does not. Fourteen steps narrow a
    // range of 32 to about 0.002.
    for (int step = 0; step < 14; ++step) {
        float mid = (lo + hi) * 0.5f;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    // The last trial may have been a size that failed, so the layout is built once more at the
    // size returned.
    fits(lo);
    return lo;
}

}  // namespace engine
