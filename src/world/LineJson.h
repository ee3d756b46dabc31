#pragma once
// JSON text parsed with the line of every value, so that a checker can point a designer at the line of
// a bad grid row or object. Comments (// and /* */) are allowed: section files are written by hand.
// A key given twice in one object and values nested deeper than MaxDepth are errors, with their line.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class LineJson {
public:
    // Objects and lists inside each other, the outermost one counting as 1.
    static constexpr size_t MaxDepth = 64;

    // The parsed value, or nullopt with the reason and the line of the error.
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
    // The lines as a tree shaped like the value, so that memory grows with the text, not with the
    // length of the paths in it. Children are indices into nodes.
    struct Node {
        int Line = 1;
        std::map<std::string, size_t, std::less<>> Keys;
        std::vector<size_t> Items;
    };
    nlohmann::json value;
    std::vector<Node> nodes;
};

}  // namespace game
