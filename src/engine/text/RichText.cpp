/*
 * Turns a marked-up string into spans that refer back to it by byte offset, so no text is copied.
 * Parse scans for angle brackets, hands the inside of a candidate tag to ReadTag, and ends the
 * current plain run once the tag is accepted; ReadTag relies on ParseColor for colour values. Open
 * colours sit on a small stack whose top tints the spans emitted after it. A tag that does not
 * read stays in the running text.
 */
#include "engine/text/RichText.h"

#include "engine/core/Strings.h"

namespace engine {

namespace {
std::string_view Unquote(std::string_view v) {
    // The length test keeps a lone quote from pairing with itself; a mismatched pair such as "red'
    // is left as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    Color color;
};
constexpr Named NamedColors[] = {
    {"white", Color::White()},        {"black", Color::Black()},        {"red", Color::Red()},
    {"green", Color::Green()},        {"blue", Color::Blue()},          {"yellow", Color::Yellow()},
    {"orange", Color::Hex(0xFF8000)}, {"purple", Color::Hex(0xA020F0)},
};

enum class TagKind { None, Sprite, ColorOpen, ColorClose };

// Writes color or sprite only along with the matching kind. None tells Parse to leave the brackets
// visible, which is also the result for a colour that ParseColor rejects.
TagKind ReadTag(std::string_view inner, Color& color, int& sprite) {
    if (Strings::EqualsNoCase(inner, "/color")) return TagKind::ColorClose;
    size_t eq = inner.find('=');
    if (eq == std::string_view::npos) return TagKind::None;
    std::string_view name = inner.substr(0, eq), value = Unquote(inner.substr(eq + 1));
    if (Strings::EqualsNoCase(name, "color"))
        return RichText::ParseColor(value, color) ? TagKind::ColorOpen : TagKind::None;
    if (Strings::EqualsNoCase(name, "sprite") && value.size() == 1 &&
        value[0] - '0' == RichText::CoinSprite) {
        sprite = RichText::CoinSprite;
        return TagKind::Sprite;
    }
    return TagKind::None;
}
}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    if (value[0] != '#') {
        for (const auto& n : NamedColors) {
            if (Strings::EqualsNoCase(value, n.name)) {
                out = n.color;
                return true;
            }
        }
        return false;
    }
    std::string_view hex = value.substr(1);
    // Besides rejecting odd lengths, this keeps the loop below within the eight entries of digits.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
    int digits[8] = {};
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    if (hex.size() == 3) {
        // Times 17 repeats a hex digit: 8 becomes 136 (0x88) and F becomes 255.
        out = {digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1};
        return true;
    }
    // Joins two digits into one channel: "80" gives 8 * 16 + 0 = 128, about 0.5.
    auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
    out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
    return true;
}

void RichText::Parse(std::string_view text, bool markup, std::vector<TextSpan>& out) {
    out.clear();
    // Nested colours beyond this depth keep the innermost one that fitted.
    constexpr int MaxDepth = 16;
    Color stack[MaxDepth];
    int depth = 0;
    auto current = [&](TextSpan& s) {
        s.HasColor = depth > 0;
        s.Tint = depth > 0 ? stack[depth < MaxDepth ? depth - 1 : MaxDepth - 1] : Color::White();
    };
    size_t runStart = 0;
    auto flush = [&](size_t end) {
        if (end > runStart) {
            TextSpan s;
            s.Start = static_cast<uint32_t>(runStart);
            s.Length = static_cast<uint32_t>(end - runStart);
            current(s);
            out.push_back(s);
        }
    };
    if (!markup) {
        flush(text.size());
        return;
    }
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // In "a<b<color=red>" the first '<' meets another '<' before any '>', so it is text and
        // the scan goes on to the real tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // not a tag: the '<' is text
            continue;
        }
        Color color;
        int sprite = 0;
        TagKind kind = ReadTag(text.substr(i + 1, close - i - 1), color, sprite);
        if (kind == TagKind::None) {
            // runStart is not moved, so the skipped tag becomes part of the run flushed later.
            i = close + 1;  // an unknown tag stays in the text
            continue;
        }
        // Flushing before the stack changes gives the preceding text its old colour:
        // "a<color=red>b</color>c" yields spans at bytes 0, 12 and 21, with only the middle one
        // red.
        flush(i);
        runStart = close + 1;
        if (kind == TagKind::Sprite) {
            TextSpan s;
            s.Start = static_cast<uint32_t>(i);
            s.Length = 0;
            s.Sprite = true;
            s.SpriteIndex = sprite;
            current(s);
            out.push_back(s);
        } else if (kind == TagKind::ColorOpen) {
            // depth goes on counting past the full stack, so that closing tags still pair with
            // their openings; a 17th colour is dropped and the 16th stays in use.
            if (depth < MaxDepth) stack[depth] = color;
            ++depth;
        } else if (depth > 0) {
            --depth;
        }
        i = close + 1;
    }
    flush(text.size());
}

}  // namespace engine
