#include "engine/text/FontMetrics.h"

namespace engine {

namespace {
const FontMetrics*& Installed() {
    static const FontMetrics* installed = nullptr;
    return installed;
}
unsigned& GenerationCounter() {
    static unsigned generation = 0;
    return generation;
}
}  // namespace

const FontMetrics& FontMetrics::Current() {
    static const FixedFontMetrics fixed;
    const FontMetrics* m = Installed();
    return m ? *m : fixed;
}

void FontMetrics::Install(const FontMetrics* metrics) {
    Installed() = metrics;
    ++GenerationCounter();
}

unsigned FontMetrics::Generation() {
    return GenerationCounter();
}

bool FontMetrics::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||  // hangul jamo (leading)
           (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, symbols and punctuation
           (c >= 0x3041 && c <= 0x33FF) ||  // kana, bopomofo, hangul compatibility jamo, CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xA960 && c <= 0xA97F) ||  // hangul jamo extended A
           (c >= 0xAC00 && c <= 0xD7A3) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
           (c >= 0xFF01 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
           (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and later
}

float FixedFontMetrics::Advance(const FontAsset&, char32_t codepoint, float size, bool) const {
    return size * (IsWide(codepoint) ? WideAdvance : NarrowAdvance);
}

}  // namespace engine
