#pragma once
// The little markup texts may carry: the coin icon "<sprite=0>" and colours
// "<color=#RRGGBB>" / "<color=#RRGGBBAA>" / "<color=red>" ... "</color>". Any other tag, and any
// tag that does not read, is shown as it stands.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextSpan {
    uint32_t Start = 0;  // byte range of plain text in the source
    uint32_t Length = 0;
    bool Sprite = false;  // an inline icon instead of text
    int SpriteIndex = 0;
    bool HasColor = false;  // inside a colour tag
    Color Tint = Color::White();
};

class RichText {
public:
    static constexpr int CoinSprite = 0;

    // Splits text into spans of plain text and icons, in order. With markup off the whole text is
    // one span. out is cleared first and keeps its capacity.
    static void Parse(std::string_view text, bool markup, std::vector<TextSpan>& out);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic colour name, quotes allowed.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
