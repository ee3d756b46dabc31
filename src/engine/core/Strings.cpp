/*
 * Number conversion that ignores the locale, plus byte-wise text helpers. Both parsers run through
 * ParseNumber, which trims, drops a plus sign and accepts a number only when it fills the rest.
 * The private helpers that return views point into the caller's text, while the public text
 * functions return strings of their own. No state is kept between calls.
 */
#include "engine/core/Strings.h"

#include <charconv>

namespace engine::Strings {

namespace {

constexpr std::string_view Blanks = " \t\r\n\v\f";

std::string_view TrimView(std::string_view text) {
    size_t first = text.find_first_not_of(Blanks);
    // With no non-blank byte at all, last would be npos too, so the empty view is returned before
    // any arithmetic on it.
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// Drops one leading '+', which from_chars does not take, unless a second sign follows it.
std::optional<std::string_view> WithoutPlus(std::string_view text) {
    if (text.empty() || text[0] != '+') return text;
    text.remove_prefix(1);
    // Without this check "+-5" would lose its plus and parse as -5.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) return std::nullopt;
    return text;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    auto body = WithoutPlus(TrimView(text));
    if (!body || body->empty()) return std::nullopt;
    T value{};
    const char* end = body->data() + body->size();
    auto [ptr, ec] = std::from_chars(body->data(), end, value);
    // Requiring ptr to reach end rejects trailing text: "12px" stops at the 'p'. A value out of
    // range for T sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatInvariant(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating NUL, so the string is built from the pointer range.
    return std::string(buf, result.ptr);
}

std::optional<int> ParseIntInvariant(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<float> ParseFloatInvariant(std::string_view text) {
    return ParseNumber<float>(text);
}

namespace {
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string ToLower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = LowerAscii(c);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is added even when empty: "a," gives "a" and "",
            // and an empty text gives one empty part.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from would match at start without ever advancing, so the loop below would not end.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    // The search resumes behind the match in the source, so inserted text is never searched again:
    // replacing "aa" with "b" in "aaa" gives "ba".
    for (size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
        out.append(text.substr(start, at - start));
        out.append(to);
    }
    out.append(text.substr(start));
    return out;
}

std::string Printable(std::string_view text, size_t maxBytes) {
    bool cut = false;
    if (text.size() > maxBytes) {
        // text[end] is the first byte dropped. While it is a continuation byte the cut would split
        // a character, so end moves back to that character's lead byte.
        size_t end = maxBytes;
        // Not inside a UTF-8 sequence.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text = text.substr(0, end);
        cut = true;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 3);
    for (char c : text) {
        // Plain char may be signed; uncast, UTF-8 bytes from 0x80 up would compare below 0x20 and
        // be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        } else {
            out += c;
        }
    }
    if (cut) out += "...";
    return out;
}

std::string Quoted(std::string_view text, size_t maxBytes) {
    return "'" + Printable(text, maxBytes) + "'";
}

}  // namespace engine::Strings
