#pragma once
// Reads the values of a hand-written JSON file (a section file, world.json) at JSON pointers, and notes
// what is wrong with each as a problem with the file's name and the value's line.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/Coord.h"
#include "world/LineJson.h"
#include "world/SectionProblem.h"

namespace game {

class LineJsonReader {
public:
    using json = nlohmann::json;

    // The document of text, or none with the syntax problem appended.
    static std::optional<LineJson> Parse(std::string_view text, const std::string& file,
                                         std::vector<SectionProblem>& problems);

    LineJsonReader(const LineJson& d, const std::string& f, std::vector<SectionProblem>& p)
        : doc(d), file(f), problems(p), start(p.size()) {}

    const LineJson& Doc() const { return doc; }
    const json& Root() const { return doc.Value(); }
    const std::string& File() const { return file; }
    int Line(const std::string& pointer) const { return doc.LineOf(pointer); }

    void Fail(const std::string& pointer, std::string reason);
    // A problem at a line of its own (one found after reading, such as a reference between values).
    void FailAtLine(int line, std::string reason);
    // Some problem was noted since the reader was made.
    bool Failed() const { return problems.size() > start; }

    // Each reads v (at pointer p; what names it in the problem), true when it is usable.
    bool Int(const json& v, const std::string& p, const char* what, int& out, int min);
    bool Number(const json& v, const std::string& p, const char* what, float& out, float min, float max);
    bool Bool(const json& v, const std::string& p, const char* what, bool& out);
    // A text that is not empty.
    bool String(const json& v, const std::string& p, const char* what, std::string& out);
    // [column, row]
    bool Cell(const json& v, const std::string& p, const char* what, Coord& out);
    bool Object(const json& v, const std::string& p, const char* what);
    bool Array(const json& v, const std::string& p, const char* what);

    // The whole number under key of the object at p, when it has one; false when it is not usable.
    bool IntAt(const json& object, const std::string& p, const char* key, int& out, int min);
    // A list of names under key of the object at p, when it has one.
    void NamesAt(const json& object, const std::string& p, const char* key, std::vector<std::string>& out);
    // Notes every key of the object at p that is not one of allowed; false when there was one.
    bool KnownKeys(const json& object, const std::string& p, std::initializer_list<std::string_view> allowed);

private:
    const LineJson& doc;
    const std::string& file;
    std::vector<SectionProblem>& problems;
    size_t start;
};

}  // namespace game
