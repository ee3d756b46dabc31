#pragma once
// JSON text parsed with the line of every value, so that a checker can point a designer at the line of
// a bad grid row or object. Comments (// and /* */) are allowed: section files are written by hand.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class LineJson {
public:
    // The parsed value, or nullopt with the reason and the line of a syntax error.
    static std::optional<LineJson> Parse(std::string_view text, std::string& error, int& errorLine);

    const nlohmann::json& Value() const { return value; }
    // The line of the value at a JSON pointer ("/grid/3"); the line of the nearest enclosing value
    // when the pointer names nothing (a missing key), 1 at worst.
    int LineOf(std::string_view pointer) const;

    // "/" + key, escaped as JSON pointers want it.
    static std::string Child(std::string_view pointer, std::string_view key);
    static std::string Child(std::string_view pointer, size_t index);

private:
    friend class LineJsonBuilder;
    nlohmann::json value;
    std::map<std::string, int, std::less<>> lines;
};

}  // namespace game
