/*
 * Checks JSON values for type and range and copies them out when they fit. A value that does not
 * fit goes to Fail, which finds the line of its pointer in the document and appends a problem to
 * the caller's list. Nothing is thrown for such a value, so a caller can carry on and collect
 * several problems in one pass. The readers of single values leave their output untouched on
 * failure.
 */
#include "world/LineJsonReader.h"

#include <algorithm>
#include <sstream>

namespace game {

namespace {

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string FormatRange(float min, float max) {
    std::ostringstream s;
    s << min << " to " << max;
    return s.str();
}

std::string Quote(const char* what) {
    return std::string("'") + what + "'";
}

}  // namespace

std::optional<LineJson> LineJsonReader::Parse(std::string_view text, const std::string& file,
                                              std::vector<SectionProblem>& problems) {
    std::string error;
    int errorLine = 0;
    auto parsed = LineJson::Parse(text, error, errorLine);
    if (!parsed) problems.push_back({file, errorLine, error});
    return parsed;
}

void LineJsonReader::Fail(const std::string& pointer, std::string reason) {
    problems.push_back({file, doc.LineOf(pointer), std::move(reason)});
}

void LineJsonReader::FailAtLine(int line, std::string reason) {
    problems.push_back({file, line, std::move(reason)});
}

bool LineJsonReader::Int(const json& v, const std::string& p, const char* what, int& out, int min) {
    // The type test must come first, because get throws on a value of another type. 3.0 counts as
    // a float and is refused. Comparing as long long before narrowing, with 1000000 as the upper
    // limit, makes sure that the value fits the int below.
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > 1000000) {
        Fail(p, Quote(what) + " must be a whole number of at least " + std::to_string(min));
        return false;
    }
    out = v.get<int>();
    return true;
}

bool LineJsonReader::Number(const json& v, const std::string& p, const char* what, float& out, float min,
                            float max) {
    // Whole numbers are accepted too, and both bounds are inclusive. The comparison is made in
    // double, before the value is narrowed to float.
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
        Fail(p, Quote(what) + " must be a number from " + FormatRange(min, max));
        return false;
    }
    out = v.get<float>();
    return true;
}

bool LineJsonReader::Bool(const json& v, const std::string& p, const char* what, bool& out) {
    if (!v.is_boolean()) {
        Fail(p, Quote(what) + " must be true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool LineJsonReader::String(const json& v, const std::string& p, const char* what, std::string& out) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
        Fail(p, Quote(what) + " must be a text");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool LineJsonReader::Cell(const json& v, const std::string& p, const char* what, Coord& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) {
        Fail(p, Quote(what) + " must be a cell [column, row]");
        return false;
    }
    // The two-argument Coord sets Section to -1, so the cell belongs to no section yet.
    out = {v[0].get<int>(), v[1].get<int>()};
    return true;
}

bool LineJsonReader::Object(const json& v, const std::string& p, const char* what) {
    if (!v.is_object()) {
        Fail(p, Quote(what) + " must be an object");
        return false;
    }
    return true;
}

bool LineJsonReader::Array(const json& v, const std::string& p, const char* what) {
    if (!v.is_array()) {
        Fail(p, Quote(what) + " must be a list");
        return false;
    }
    return true;
}

bool LineJsonReader::IntAt(const json& object, const std::string& p, const char* key, int& out, int min) {
    auto it = object.find(key);
    // A missing key counts as success and leaves out alone, so a default set by the caller stands.
    if (it == object.end()) return true;
    return Int(*it, LineJson::Child(p, key), key, out, min);
}

void LineJsonReader::NamesAt(const json& object, const std::string& p, const char* key,
                             std::vector<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const std::string kp = LineJson::Child(p, key);
    const std::string reason = Quote(key) + " must be a list of names";
    if (!it->is_array()) {
        Fail(kp, reason);
        return;
    }
    // Usable names are appended even when others fail: ["a", 3, "b"] adds "a" and "b" and notes a
    // problem at index 1. As nothing is returned, only the noted problem tells the caller.
    for (size_t i = 0; i < it->size(); ++i) {
        const json& v = (*it)[i];
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            Fail(LineJson::Child(kp, i), reason);
        } else {
            out.push_back(v.get<std::string>());
        }
    }
}

bool LineJsonReader::KnownKeys(const json& object, const std::string& p,
                               std::initializer_list<std::string_view> allowed) {
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        // The pointer names an existing value, so the problem gets that value's line and not the
        // line of the object around it.
        Fail(LineJson::Child(p, it.key()), "unknown key '" + it.key() + "'");
        ok = false;
    }
    return ok;
}

}  // namespace game
