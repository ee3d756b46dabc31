#pragma once
// Text helpers. Numbers are written and read the same way whatever the process locale: a '.'
// decimal point, no grouping. Case changes are ASCII-only; other bytes pass through unchanged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Strings {

// Shortest text that reads back as the same float: 112.5 -> "112.5", 0.1f -> "0.1", 3 -> "3".
std::string FormatInvariant(float value);
// A 32-bit integer: optional sign, decimal digits, blanks around allowed; overflow is rejected.
std::optional<int> ParseIntInvariant(std::string_view text);
// Decimal or exponent form, "inf" and "nan"; blanks around allowed; out of float range is rejected.
std::optional<float> ParseFloatInvariant(std::string_view text);

std::string ToLower(std::string_view text);
// The same text but for the case of ASCII letters: EqualsNoCase("zh-tw", "zh-TW").
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// Every part, empty ones included: Split("a,,b", ',') gives "a", "", "b".
std::vector<std::string> Split(std::string_view text, char separator);
// Without leading and trailing blanks (space, tab, line breaks).
std::string Trim(std::string_view text);
// Every occurrence of from, left to right; an empty from changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// Outside text made safe to print in a message: control bytes (a NUL, an escape, a line break)
// shown as \xNN, and anything past maxBytes cut off with "...".
std::string Printable(std::string_view text, size_t maxBytes = 80);
// The same between single quotes: 'name'.
std::string Quoted(std::string_view text, size_t maxBytes = 80);

}  // namespace engine::Strings
