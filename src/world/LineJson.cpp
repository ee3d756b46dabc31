/*
 * Parses JSON text through the event interface of nlohmann::json and builds two structures side by
 * side: the value, and a tree of nodes holding the line of each value. The iterator counts lines
 * while the parser reads, and the builder stores the current token line with each value it
 * inserts. Parse turns a refusal by the builder or an error from the parser into a reason and a
 * line. LineOf later follows a JSON pointer through the node tree.
 */
#include "world/LineJson.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/core/Strings.h"

namespace game {

namespace {

// Counts lines as the parser reads: the parser reads every character exactly once, so the line of the
// last non-blank character read is the line of the token it has just completed.
struct LineCounter {
    int line = 1;
    int tokenLine = 1;
};

// Copies share one counter through the pointer, so the count goes on whichever copy the parser
// advances.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* p, LineCounter* c) : at(p), counter(c) {}

    // Counting happens here and not in the increment, so reading a newline twice would count it
    // twice. A number is complete only once the character after it is read; if that is a newline,
    // line moves on while tokenLine keeps the number's line.
    const char& operator*() const {
        const char ch = *at;
        if (ch == '\n') {
            ++counter->line;
        } else if (ch != ' ' && ch != '\t' && ch != '\r') {
            counter->tokenLine = counter->line;
        }
        return *at;
    }
    CountingIterator& operator++() {
        ++at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++at;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return at == o.at; }

private:
    const char* at = nullptr;
    LineCounter* counter = nullptr;
};

}  // namespace

// Builds the document from the parser's events, noting the line of each value.
class LineJsonBuilder {
public:
    using json = nlohmann::json;
    LineJsonBuilder(LineJson& d, const LineCounter& c) : doc(d), counter(c) {}

    bool null() { return Put(json(nullptr)); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(json(v)); }
    bool string(json::string_t& v) { return Put(json(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(v)); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& k) {
        // A key event comes only inside an object, so open is not empty. Checking here, before the
        // value is read, keeps the first value from being overwritten and reports the line of the
        // second key.
        if (open.back().value->contains(k)) {
            return Refuse("duplicate key " + engine::Strings::Quoted(k));
        }
        pendingKey = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorPosition = position;
        errorText = ex.what();
        return false;
    }

    // Set when the builder itself stopped the parse (a duplicate key, too deep).
    std::string refusal;
    int refusalLine = 0;
    // Filled by parse_error; Parse uses them only when refusal is empty.
    size_t errorPosition = 0;
    std::string errorText;

private:
    using Node = LineJson::Node;
    struct OpenValue {
        json* value;
        size_t node;
    };

    bool Refuse(std::string why) {
        refusal = std::move(why);
        refusalLine = counter.tokenLine;
        return false;
    }
    // Adds v to the innermost open value (or makes it the document) and notes its line.
    std::pair<json*, size_t> Insert(json&& v) {
        const size_t node = doc.nodes.size();
        doc.nodes.push_back(Node{counter.tokenLine, {}, {}});
        if (open.empty()) {
            doc.value = std::move(v);
            return {&doc.value, node};
        }
        json& parent = *open.back().value;
        // Taken after the push_back above, which may move the nodes. For the same reason an open
        // value remembers its node by index, not by pointer.
        Node& parentNode = doc.nodes[open.back().node];
        if (parent.is_array()) {
            parentNode.Items.push_back(node);
            parent.push_back(std::move(v));
            return {&parent.back(), node};
        }
        parentNode.Keys.emplace(pendingKey, node);
        json& slot = parent[pendingKey];
        slot = std::move(v);
        return {&slot, node};
    }
    bool Put(json&& v) {
        Insert(std::move(v));
        return true;
    }
    bool Open(json&& v) {
        // open holds the containers around the new one: the 64th is opened with 63 in it, and the
        // 65th finds 64 and is refused.
        if (open.size() >= LineJson::MaxDepth) {
            return Refuse("nested deeper than " + std::to_string(LineJson::MaxDepth) + " levels");
        }
        // Insert must come before the push, because it attaches the value to the innermost open
        // container, which is still the parent here. It also uses pendingKey before the keys of
        // the new object replace it.
        auto [made, node] = Insert(std::move(v));
        open.push_back({made, node});
        return true;
    }
    bool Close() {
        if (!open.empty()) open.pop_back();
        return true;
    }

    LineJson& doc;
    const LineCounter& counter;
    // Pointers into the document stay valid: a container only grows while it is the innermost one.
    std::vector<OpenValue> open;
    // The key last read, held until its value arrives and Insert files it in both the object and
    // its node.
    std::string pendingKey;
};

// Writes error and errorLine only on failure.
std::optional<LineJson> LineJson::Parse(std::string_view text, std::string& error, int& errorLine) {
    LineJson doc;
    LineCounter counter;
    LineJsonBuilder builder(doc, counter);
    CountingIterator first(text.data(), &counter);
    CountingIterator last(text.data() + text.size(), &counter);
    // The last two flags refuse text after the document and skip comments.
    bool ok =
        nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, true);
    if (ok) return doc;
    // When the builder refuses, the parser stops without a parse_error event, so errorText is
    // empty and the refusal has to be handled first.
    if (!builder.refusal.empty()) {
        errorLine = builder.refusalLine;
        error = builder.refusal;
        return std::nullopt;
    }
    // The parser's message carries its own line count: "... parse error at line 3, column 5: ...".
    errorLine = 0;
    if (size_t at = builder.errorText.find("at line "); at != std::string::npos) {
        errorLine = std::atoi(builder.errorText.c_str() + at + 8);
    }
    // Some messages carry no line, such as the one for a number too large to represent. The
    // newlines before the error position are counted instead, leaving out the last character read:
    // position 5 searches the first four characters.
    if (errorLine <= 0) {
        errorLine = 1;
        size_t end = std::min(builder.errorPosition, text.size());
        for (size_t i = 0; i + 1 < end; ++i) {
            if (text[i] == '\n') ++errorLine;
        }
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> after the
    // column.
    std::string reason = builder.errorText;
    // A message without ": " is kept whole.
    if (size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    error = "JSON syntax: " + engine::Strings::Printable(reason, 300);
    return std::nullopt;
}

int LineJson::LineOf(std::string_view pointer) const {
    if (nodes.empty()) return 1;
    // Node 0 is the document itself, since a container is inserted before its children.
    size_t at = 0;
    // Each "/token" steps down while the tree has it; the last node reached is the nearest value.
    while (!pointer.empty() && pointer[0] == '/') {
        pointer.remove_prefix(1);
        const size_t slash = pointer.find('/');
        const std::string_view raw = pointer.substr(0, slash);
        pointer = slash == std::string_view::npos ? std::string_view{} : pointer.substr(slash);
        const Node& node = nodes[at];
        // Scalars and empty containers have no keys either; they take the index branch, where the
        // empty Items ends the walk at them.
        if (!node.Keys.empty()) {
            std::string token;
            // Undoes the escaping done by Child in a single pass, so that "~01" becomes "~1" and
            // is not unescaped again to "/".
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
                    token += raw[i + 1] == '0' ? '~' : '/';
                    ++i;
                } else {
                    token += raw[i];
                }
            }
            auto it = node.Keys.find(token);
            if (it == node.Keys.end()) break;
            at = it->second;
        } else {
            size_t index = 0;
            auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), index);
            // The whole token must be an index in range: "3x", "-1" or an empty token stops at the
            // list itself.
            if (ec != std::errc() || end != raw.data() + raw.size() || index >= node.Items.size()) break;
            at = node.Items[index];
        }
    }
    return nodes[at].Line;
}

std::string LineJson::Child(std::string_view pointer, std::string_view key) {
    std::string out(pointer);
    out += '/';
    // Without escaping, LineOf would take the key "a/b" for two steps; it becomes "a~1b".
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string LineJson::Child(std::string_view pointer, size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

}  // namespace game
