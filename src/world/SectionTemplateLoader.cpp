#include "world/SectionTemplateLoader.h"
#include "engine/core/Files.h"

#include <map>
#include <set>
#include <sstream>

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "world/ActiveOnlyOnUnbreakable.h"
#include "world/CubeRandomizeActive.h"
#include "world/CubeRandomizeAlt.h"
#include "world/ObjectKinds.h"
#include "world/RandomizeArrowPattern.h"
#include "world/RandomizeArrowStart.h"
#include "world/RandomizeEnemies.h"
#include "world/RandomizeStartPosition.h"
#include "world/SectionRandomize.h"
#include "world/ThwompRandomizer.h"
#include "world/TileMap.h"
#include "world/WorldObject.h"

namespace game {

namespace {

using json = nlohmann::json;
using Kind = RandomizerSettings::Kind;

const std::map<std::string, Kind, std::less<>>& RandomizerTypes() {
    static const std::map<std::string, Kind, std::less<>> types{
        {"CubeRandomizeActive", Kind::CubeRandomizeActive},
        {"CubeRandomizeAlt", Kind::CubeRandomizeAlt},
        {"ActiveOnlyOnUnbreakable", Kind::ActiveOnlyOnUnbreakable},
        {"RandomizeArrowPattern", Kind::RandomizeArrowPattern},
        {"RandomizeArrowStart", Kind::RandomizeArrowStart},
        {"RandomizeEnemies", Kind::RandomizeEnemies},
        {"RandomizeStartPosition", Kind::RandomizeStartPosition},
        {"ThwompRandomizer", Kind::ThwompRandomizer},
    };
    return types;
}

// The fields each randomizer type takes, besides "type".
const std::set<std::string, std::less<>>& FieldsOf(Kind kind) {
    static const std::map<Kind, std::set<std::string, std::less<>>> fields{
        {Kind::CubeRandomizeActive, {"Likelihood"}},
        {Kind::CubeRandomizeAlt, {"Alternative", "InactiveAlternative"}},
        {Kind::ActiveOnlyOnUnbreakable, {}},
        {Kind::RandomizeArrowPattern, {"SecondsPerBeat", "Patterns", "DisableOnDoublePattern"}},
        {Kind::RandomizeArrowStart, {}},
        {Kind::RandomizeEnemies, {"Enemies", "Positions", "Count"}},
        {Kind::RandomizeStartPosition, {"PossibleCoords"}},
        {Kind::ThwompRandomizer, {"Beats"}},
    };
    return fields.at(kind);
}

bool IsSafeSectionName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string CellText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Reads values at JSON pointers and notes what is wrong with them.
class Reader {
public:
    Reader(const LineJson& d, const std::string& f, std::vector<SectionProblem>& p)
        : doc(d), file(f), problems(p), start(p.size()) {}

    void Fail(const std::string& pointer, std::string reason) {
        problems.push_back({file, doc.LineOf(pointer), std::move(reason)});
    }
    bool Failed() const { return problems.size() > start; }
    int Line(const std::string& pointer) const { return doc.LineOf(pointer); }

    bool Int(const json& v, const std::string& p, const char* what, int& out, int min) {
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > 1000000) {
            Fail(p, std::string("'") + what + "' must be a whole number of at least " + std::to_string(min));
            return false;
        }
        out = v.get<int>();
        return true;
    }
    bool Number(const json& v, const std::string& p, const char* what, float& out, float min, float max) {
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
            Fail(p, std::string("'") + what + "' must be a number from " + FormatRange(min, max));
            return false;
        }
        out = v.get<float>();
        return true;
    }
    bool Bool(const json& v, const std::string& p, const char* what, bool& out) {
        if (!v.is_boolean()) {
            Fail(p, std::string("'") + what + "' must be true or false");
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    bool String(const json& v, const std::string& p, const char* what, std::string& out) {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            Fail(p, std::string("'") + what + "' must be a text");
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    // [x, y]
    bool Cell(const json& v, const std::string& p, const char* what, Coord& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) {
            Fail(p, std::string("'") + what + "' must be a cell [column, row]");
            return false;
        }
        out = {v[0].get<int>(), v[1].get<int>()};
        return true;
    }
    bool Object(const json& v, const std::string& p, const char* what) {
        if (!v.is_object()) {
            Fail(p, std::string("'") + what + "' must be an object");
            return false;
        }
        return true;
    }
    bool Array(const json& v, const std::string& p, const char* what) {
        if (!v.is_array()) {
            Fail(p, std::string("'") + what + "' must be a list");
            return false;
        }
        return true;
    }

    const LineJson& doc;
    const std::string& file;

private:
    static std::string FormatRange(float min, float max) {
        std::ostringstream s;
        s << min << " to " << max;
        return s.str();
    }
    std::vector<SectionProblem>& problems;
    size_t start;
};

bool ReadRandomizer(Reader& in, const json& v, const std::string& p, RandomizerSettings& out) {
    if (!in.Object(v, p, "randomize entry")) return false;
    out.Line = in.Line(p);
    auto typeIt = v.find("type");
    std::string type;
    if (typeIt == v.end()) {
        in.Fail(p, "a randomizer needs a 'type'");
        return false;
    }
    if (!in.String(*typeIt, LineJson::Child(p, "type"), "type", type)) return false;
    auto known = RandomizerTypes().find(type);
    if (known == RandomizerTypes().end()) {
        in.Fail(LineJson::Child(p, "type"), "unknown randomizer '" + type + "'");
        return false;
    }
    out.Type = known->second;
    bool ok = true;
    const auto& allowed = FieldsOf(out.Type);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const std::string kp = LineJson::Child(p, key);
        const json& value = it.value();
        if (key == "type") continue;
        if (!allowed.count(key)) {
            in.Fail(kp, "unknown field '" + key + "' of " + type);
            ok = false;
        } else if (key == "Likelihood") {
            ok &= in.Number(value, kp, "Likelihood", out.Likelihood, 0, 1);
        } else if (key == "Alternative") {
            ok &= in.String(value, kp, "Alternative", out.AlternativeName);
        } else if (key == "InactiveAlternative") {
            ok &= in.Bool(value, kp, "InactiveAlternative", out.InactiveAlternative);
        } else if (key == "SecondsPerBeat") {
            ok &= in.Number(value, kp, "SecondsPerBeat", out.SecondsPerBeat, 0.01f, 60);
        } else if (key == "Patterns") {
            if (!in.Array(value, kp, "Patterns")) {
                ok = false;
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                std::string pattern;
                const std::string ip = LineJson::Child(kp, i);
                if (!in.String(value[i], ip, "Patterns", pattern)) {
                    ok = false;
                } else if (pattern.find_first_not_of("01") != std::string::npos) {
                    in.Fail(ip, "a pattern is made of '1' (shot) and '0' (pause)");
                    ok = false;
                } else {
                    out.Patterns.push_back(pattern);
                }
            }
        } else if (key == "DisableOnDoublePattern") {
            if (!in.Array(value, kp, key.c_str())) {
                ok = false;
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                std::string name;
                if (in.String(value[i], LineJson::Child(kp, i), "DisableOnDoublePattern", name)) {
                    out.DisableNames.push_back(name);
                } else {
                    ok = false;
                }
            }
        } else if (key == "Enemies") {
            if (!in.Array(value, kp, "Enemies")) {
                ok = false;
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                std::string kind;
                const std::string ip = LineJson::Child(kp, i);
                if (!in.String(value[i], ip, "Enemies", kind)) {
                    ok = false;
                } else if (auto prefab = ObjectKinds::Find(kind)) {
                    out.Enemies.push_back(prefab);
                } else {
                    in.Fail(ip, "unknown kind '" + kind + "'");
                    ok = false;
                }
            }
        } else if (key == "Positions" || key == "PossibleCoords") {
            auto& cells = key == "Positions" ? out.Positions : out.PossibleCoords;
            if (!in.Array(value, kp, key.c_str())) {
                ok = false;
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                Coord c;
                if (in.Cell(value[i], LineJson::Child(kp, i), key.c_str(), c)) {
                    cells.push_back(c);
                } else {
                    ok = false;
                }
            }
        } else if (key == "Count") {
            ok &= in.Int(value, kp, "Count", out.Count, 0);
        } else if (key == "Beats") {
            ok &= in.Int(value, kp, "Beats", out.Beats, 1);
        }
    }
    if (out.Type == Kind::CubeRandomizeAlt && out.AlternativeName.empty() && !v.contains("Alternative")) {
        in.Fail(p, "CubeRandomizeAlt needs an 'Alternative'");
        ok = false;
    }
    if (out.Type == Kind::RandomizeArrowPattern && out.Patterns.empty() && !v.contains("Patterns")) {
        in.Fail(p, "RandomizeArrowPattern needs 'Patterns'");
        ok = false;
    }
    if (out.Type == Kind::RandomizeEnemies && out.Count > 0 &&
        (out.Enemies.empty() || out.Positions.empty())) {
        in.Fail(p, "RandomizeEnemies needs 'Enemies' and 'Positions'");
        ok = false;
    }
    return ok;
}

bool ReadRandomizers(Reader& in, const json& v, const std::string& p, std::vector<RandomizerSettings>& out) {
    if (!in.Array(v, p, "randomize")) return false;
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        RandomizerSettings r;
        if (ReadRandomizer(in, v[i], LineJson::Child(p, i), r)) {
            out.push_back(std::move(r));
        } else {
            ok = false;
        }
    }
    return ok;
}

enum class SettingsContext { Legend, Add, At };

// Kind and settings of an object (a legend entry, an added object or the settings of a grid object).
bool ReadObjectSettings(Reader& in, const json& v, const std::string& p, SettingsContext context,
                        SectionObjectEntry& item) {
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const std::string kp = LineJson::Child(p, key);
        const json& value = it.value();
        if (key == "kind") {
            if (context == SettingsContext::At) {
                in.Fail(kp, "'at' sets up the object the grid put there; use 'cell' to add another one");
                ok = false;
            } else if (in.String(value, kp, "kind", item.Kind)) {
                item.Prefab = ObjectKinds::Find(item.Kind);
                if (!item.Prefab) {
                    in.Fail(kp, "unknown kind '" + item.Kind + "'");
                    ok = false;
                }
            } else {
                ok = false;
            }
        } else if (key == "name") {
            if (context == SettingsContext::Legend) {
                in.Fail(kp, "a legend character can stand for many objects, so it cannot give them a name");
                ok = false;
            } else {
                ok &= in.String(value, kp, "name", item.Id);
            }
        } else if (key == "cell" || key == "at") {
            if (context == SettingsContext::Legend) {
                in.Fail(kp, "a legend entry has no cell of its own");
                ok = false;
            }
        } else if (key == "active") {
            ok &= in.Bool(value, kp, "active", item.Active);
        } else if (key == "Coins") {
            int coins = 0;
            if (in.Int(value, kp, "Coins", coins, 0)) {
                item.Coins = coins;
            } else {
                ok = false;
            }
        } else if (key == "Outleft") {
            ok &= in.Bool(value, kp, "Outleft", item.Outleft);
        } else if (key == "Outright") {
            ok &= in.Bool(value, kp, "Outright", item.Outright);
        } else if (key == "randomize") {
            ok &= ReadRandomizers(in, value, kp, item.Randomizers);
        } else {
            in.Fail(kp, "unknown key '" + key + "'");
            ok = false;
        }
    }
    return ok;
}

bool Inside(const SectionTemplate& t, int x, int y) {
    return x >= 0 && y >= 0 && x < t.Columns && y < t.Rows;
}

std::string GridSize(const SectionTemplate& t) {
    return std::to_string(t.Columns) + " x " + std::to_string(t.Rows) + " grid";
}

const std::set<std::string, std::less<>> topKeys{"name",    "list",     "width",     "weight", "tags",
                                                 "flags",   "fill",     "legend",    "grid",   "objects",
                                                 "markers", "triggers", "randomize", "notes"};

}  // namespace

bool SectionTemplateLoader::ParseLegend(const LineJson& doc, const std::string& pointer,
                                        const std::string& fileName, SectionLegend& legend,
                                        std::vector<SectionProblem>& problems) {
    Reader in(doc, fileName, problems);
    const json& v = doc.Value().at(json::json_pointer(pointer));
    if (!in.Object(v, pointer, "legend")) return false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string kp = LineJson::Child(pointer, it.key());
        if (it.key().size() != 1) {
            in.Fail(kp, "a legend key is one character, not '" + it.key() + "'");
            continue;
        }
        SectionLegendEntry entry;
        const json& value = it.value();
        if (value.is_string()) {
            const std::string& kind = value.get_ref<const std::string&>();
            if (kind.empty()) {
                entry.Empty = true;
            } else {
                entry.Prototype.Kind = kind;
                entry.Prototype.Prefab = ObjectKinds::Find(kind);
                if (!entry.Prototype.Prefab) {
                    in.Fail(kp, "unknown kind '" + kind + "'");
                    continue;
                }
            }
        } else if (value.is_object()) {
            if (!ReadObjectSettings(in, value, kp, SettingsContext::Legend, entry.Prototype)) continue;
            if (!entry.Prototype.Prefab) {
                in.Fail(kp, "legend entry '" + it.key() + "' needs a 'kind'");
                continue;
            }
        } else {
            in.Fail(kp, "legend entry '" + it.key() + "' must be a kind name (\"\" for empty) or an object");
            continue;
        }
        entry.Prototype.Line = doc.LineOf(kp);
        legend[it.key()[0]] = std::move(entry);
    }
    return !in.Failed();
}

std::optional<std::string> SectionTemplateLoader::ReadFile(const std::filesystem::path& file,
                                                           std::vector<SectionProblem>& problems) {
    engine::FileRead read = engine::ReadRegularFile(file, MaxFileBytes);
    if (!read) {
        problems.push_back({file.filename().string(), 0, read.Error});
        return std::nullopt;
    }
    return std::move(read.Text);
}

std::optional<SectionTemplate> SectionTemplateLoader::Load(const std::filesystem::path& file,
                                                           const SectionLegend& shared,
                                                           std::vector<SectionProblem>& problems) {
    const std::optional<std::string> text = ReadFile(file, problems);
    if (!text) return std::nullopt;
    return Parse(*text, file.filename().string(), shared, problems);
}

std::optional<SectionTemplate> SectionTemplateLoader::Parse(std::string_view text,
                                                            const std::string& fileName,
                                                            const SectionLegend& shared,
                                                            std::vector<SectionProblem>& problems) {
    std::string error;
    int errorLine = 0;
    auto parsed = LineJson::Parse(text, error, errorLine);
    if (!parsed) {
        problems.push_back({fileName, errorLine, error});
        return std::nullopt;
    }
    const LineJson& doc = *parsed;
    Reader in(doc, fileName, problems);
    const json& root = doc.Value();
    if (!root.is_object()) {
        in.Fail("", "a section file holds one object");
        return std::nullopt;
    }
    SectionTemplate t;
    t.File = fileName;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!topKeys.count(it.key())) in.Fail("/" + it.key(), "unknown key '" + it.key() + "'");
    }

    // Catalogue entry.
    if (auto it = root.find("name"); it == root.end()) {
        in.Fail("", "the section needs a 'name'");
    } else if (in.String(*it, "/name", "name", t.Name) && !IsSafeSectionName(t.Name)) {
        in.Fail("/name", "a section name is letters, digits, '_' and '-', not '" + t.Name + "'");
    }
    t.NameLine = in.Line("/name");
    t.ListLine = in.Line("/list");
    t.WidthLine = in.Line("/width");
    if (auto it = root.find("list"); it == root.end()) {
        in.Fail("", "the section needs a 'list' (Sections, Connections or Loading)");
    } else {
        std::string list;
        if (in.String(*it, "/list", "list", list)) {
            if (list == "Sections") {
                t.List = SectionListKind::Sections;
            } else if (list == "Connections") {
                t.List = SectionListKind::Connections;
            } else if (list == "Loading") {
                t.List = SectionListKind::Loading;
            } else {
                in.Fail("/list", "unknown list '" + list + "' (Sections, Connections or Loading)");
            }
        }
    }
    bool widthOk = false;
    if (auto it = root.find("width"); it == root.end()) {
        in.Fail("", "the section needs a 'width'");
    } else {
        widthOk = in.Int(*it, "/width", "width", t.Width, 1);
    }
    if (auto it = root.find("weight"); it != root.end())
        in.Number(*it, "/weight", "weight", t.Weight, 0, 1000);
    if (auto it = root.find("tags"); it != root.end() && in.Array(*it, "/tags", "tags")) {
        for (size_t i = 0; i < it->size(); ++i) {
            std::string tag;
            if (in.String((*it)[i], LineJson::Child("/tags", i), "tags", tag)) t.Tags.push_back(tag);
        }
    }

    // Flags and the row fill.
    if (auto it = root.find("flags"); it != root.end() && in.Object(*it, "/flags", "flags")) {
        const std::map<std::string, bool*, std::less<>> flags{{"Flippable", &t.Flippable},
                                                              {"IsTutorial", &t.IsTutorial},
                                                              {"IsLoadingSection", &t.IsLoadingSection},
                                                              {"IsTransition", &t.IsTransition},
                                                              {"DisableCoins", &t.DisableCoins},
                                                              {"IsEnd", &t.IsEnd}};
        for (auto f = it->begin(); f != it->end(); ++f) {
            const std::string fp = LineJson::Child("/flags", f.key());
            auto known = flags.find(f.key());
            if (known == flags.end()) {
                in.Fail(fp, "unknown flag '" + f.key() + "'");
            } else {
                in.Bool(f.value(), fp, f.key().c_str(), *known->second);
            }
        }
    }
    if (auto it = root.find("fill"); it != root.end() && in.Object(*it, "/fill", "fill")) {
        t.HasFill = true;
        bool fillLast = false;
        const std::map<std::string, bool*, std::less<>> rows{{"RandomizeFirst", &t.RandomizeFirst},
                                                             {"RandomizeMid", &t.RandomizeMid},
                                                             {"RandomizeLast", &t.RandomizeLast},
                                                             {"FillLast", &fillLast}};
        for (auto f = it->begin(); f != it->end(); ++f) {
            const std::string fp = LineJson::Child("/fill", f.key());
            auto known = rows.find(f.key());
            if (known == rows.end()) {
                in.Fail(fp, "unknown fill setting '" + f.key() + "'");
            } else {
                in.Bool(f.value(), fp, f.key().c_str(), *known->second);
            }
        }
    }

    // The grid's size first: the legend's and the objects' cells are checked against it.
    std::vector<std::string> rows;
    bool gridOk = false;
    if (auto it = root.find("grid"); it == root.end()) {
        in.Fail("", "the section needs a 'grid'");
    } else if (in.Array(*it, "/grid", "grid")) {
        if (it->empty()) in.Fail("/grid", "the grid has no rows");
        gridOk = !it->empty();
        for (size_t y = 0; y < it->size(); ++y) {
            const std::string rp = LineJson::Child("/grid", y);
            const json& row = (*it)[y];
            if (!row.is_string() || row.get_ref<const std::string&>().empty()) {
                in.Fail(rp, "a grid row is a text of legend characters");
                gridOk = false;
                rows.emplace_back();
                continue;
            }
            rows.push_back(row.get<std::string>());
            if (rows.front().size() != rows.back().size()) {
                in.Fail(rp, "ragged grid: row " + std::to_string(y) + " has " +
                                std::to_string(rows.back().size()) + " columns, the first row " +
                                std::to_string(rows.front().size()));
                gridOk = false;
            }
        }
        if (gridOk) {
            t.Rows = static_cast<int>(rows.size());
            t.Columns = static_cast<int>(rows.front().size());
        }
    }
    if (gridOk && widthOk && t.Width != t.Columns) {
        in.Fail("/width", "width " + std::to_string(t.Width) + " does not equal the grid's " +
                              std::to_string(t.Columns) + " columns");
    }

    SectionLegend legend = shared;
    if (root.contains("legend")) {
        SectionLegend own;
        ParseLegend(doc, "/legend", fileName, own, problems);
        for (auto& [c, entry] : own)
            legend[c] = std::move(entry);
    }

    if (gridOk) {
        for (int y = 0; y < t.Rows; ++y) {
            const std::string rp = LineJson::Child("/grid", static_cast<size_t>(y));
            for (int x = 0; x < t.Columns; ++x) {
                const char c = rows[y][x];
                auto entry = legend.find(c);
                if (entry == legend.end()) {
                    in.Fail(rp, std::string("unknown legend character '") + c + "' in row " +
                                    std::to_string(y) + ", column " + std::to_string(x));
                    continue;
                }
                if (entry->second.Empty) continue;
                SectionObjectEntry item = entry->second.Prototype;
                item.X = x;
                item.Y = y;
                item.Line = in.Line(rp);
                t.Objects.push_back(std::move(item));
            }
        }
    }
    const size_t gridObjects = t.Objects.size();

    if (auto it = root.find("objects"); it != root.end() && in.Array(*it, "/objects", "objects")) {
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string op = LineJson::Child("/objects", i);
            const json& v = (*it)[i];
            if (!in.Object(v, op, "object")) continue;
            Coord cell;
            if (auto at = v.find("at"); at != v.end()) {
                if (v.contains("cell")) {
                    in.Fail(op, "an object has either 'at' (the grid's object) or 'cell' (a new one)");
                    continue;
                }
                const std::string ap = LineJson::Child(op, "at");
                if (!in.Cell(*at, ap, "at", cell)) continue;
                SectionObjectEntry* target = nullptr;
                for (size_t k = gridObjects; k-- > 0;) {
                    if (t.Objects[k].X == cell.x && t.Objects[k].Y == cell.y) {
                        target = &t.Objects[k];
                        break;
                    }
                }
                if (!target) {
                    in.Fail(ap, "the grid has no object at " + CellText(cell.x, cell.y));
                    continue;
                }
                target->Line = in.Line(op);
                ReadObjectSettings(in, v, op, SettingsContext::At, *target);
                continue;
            }
            SectionObjectEntry item;
            item.Line = in.Line(op);
            if (!v.contains("kind") || !v.contains("cell")) {
                in.Fail(op,
                        "an added object needs a 'kind' and a 'cell' (or 'at' to set up the grid's object)");
                continue;
            }
            if (!ReadObjectSettings(in, v, op, SettingsContext::Add, item)) continue;
            const std::string cp = LineJson::Child(op, "cell");
            if (!in.Cell(v["cell"], cp, "cell", cell)) continue;
            if (gridOk && !Inside(t, cell.x, cell.y)) {
                in.Fail(cp, "cell " + CellText(cell.x, cell.y) + " is outside the " + GridSize(t));
                continue;
            }
            item.X = cell.x;
            item.Y = cell.y;
            t.Objects.push_back(std::move(item));
        }
    }

    if (auto it = root.find("markers"); it != root.end() && in.Object(*it, "/markers", "markers")) {
        for (auto m = it->begin(); m != it->end(); ++m) {
            const std::string mp = LineJson::Child("/markers", m.key());
            Coord cell;
            if (m.key() != "start" && m.key() != "dragon") {
                in.Fail(mp, "unknown marker '" + m.key() + "' (start or dragon)");
            } else if (in.Cell(m.value(), mp, m.key().c_str(), cell)) {
                if (m.key() == "start") {
                    if (gridOk && !Inside(t, cell.x, cell.y)) {
                        in.Fail(mp, "cell " + CellText(cell.x, cell.y) + " is outside the " + GridSize(t));
                    }
                    t.Start = cell;
                } else {
                    t.Dragon = cell;  // the dragon may wait beside the grid
                }
            }
        }
    }

    if (auto it = root.find("triggers"); it != root.end() && in.Array(*it, "/triggers", "triggers")) {
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string tp = LineJson::Child("/triggers", i);
            const json& v = (*it)[i];
            if (!in.Object(v, tp, "trigger")) continue;
            SectionTriggerArea trigger;
            trigger.Line = in.Line(tp);
            bool ok = true;
            for (auto k = v.begin(); k != v.end(); ++k) {
                if (k.key() != "name" && k.key() != "from" && k.key() != "to") {
                    in.Fail(LineJson::Child(tp, k.key()), "unknown key '" + k.key() + "'");
                    ok = false;
                }
            }
            Coord from, to;
            if (!v.contains("name") || !v.contains("from") || !v.contains("to")) {
                in.Fail(tp, "a trigger needs a 'name', 'from' and 'to'");
                continue;
            }
            ok &= in.String(v["name"], LineJson::Child(tp, "name"), "name", trigger.Name);
            ok &= in.Cell(v["from"], LineJson::Child(tp, "from"), "from", from);
            ok &= in.Cell(v["to"], LineJson::Child(tp, "to"), "to", to);
            if (!ok) continue;
            for (const auto& [c, key] : {std::pair{from, "from"}, std::pair{to, "to"}}) {
                if (gridOk && !Inside(t, c.x, c.y)) {
                    in.Fail(LineJson::Child(tp, key),
                            "cell " + CellText(c.x, c.y) + " is outside the " + GridSize(t));
                    ok = false;
                }
            }
            if (!ok) continue;
            trigger.X0 = std::min(from.x, to.x);
            trigger.X1 = std::max(from.x, to.x);
            trigger.Y0 = std::min(from.y, to.y);
            trigger.Y1 = std::max(from.y, to.y);
            t.Triggers.push_back(std::move(trigger));
        }
    }

    if (auto it = root.find("randomize"); it != root.end())
        ReadRandomizers(in, *it, "/randomize", t.Randomizers);

    // Names and the references between objects.
    std::map<std::string, int, std::less<>> names;
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        const auto& o = t.Objects[i];
        if (o.Id.empty()) continue;
        if (!names.emplace(o.Id, static_cast<int>(i)).second) {
            problems.push_back({fileName, o.Line, "duplicate name '" + o.Id + "'"});
        }
    }
    std::set<std::string, std::less<>> triggerNames;
    for (const auto& trigger : t.Triggers) {
        if (names.count(trigger.Name) || !triggerNames.insert(trigger.Name).second) {
            problems.push_back({fileName, trigger.Line, "duplicate name '" + trigger.Name + "'"});
        }
    }
    auto resolve = [&](RandomizerSettings& r) {
        auto find = [&](const std::string& name) {
            auto it = names.find(name);
            if (it == names.end()) {
                problems.push_back({fileName, r.Line, "unknown reference '" + name + "'"});
                return -1;
            }
            return it->second;
        };
        if (!r.AlternativeName.empty()) r.Alternative = find(r.AlternativeName);
        r.DisableOnDoublePattern.clear();
        for (const auto& name : r.DisableNames)
            r.DisableOnDoublePattern.push_back(find(name));
        if (!gridOk) return;
        for (const auto* cells : {&r.Positions, &r.PossibleCoords}) {
            for (const Coord& c : *cells) {
                if (!Inside(t, c.x, c.y)) {
                    problems.push_back(
                        {fileName, r.Line, "cell " + CellText(c.x, c.y) + " is outside the " + GridSize(t)});
                }
            }
        }
    };
    for (auto& o : t.Objects) {
        for (auto& r : o.Randomizers)
            resolve(r);
    }
    for (auto& r : t.Randomizers)
        resolve(r);

    if (in.Failed()) return std::nullopt;
    return t;
}

namespace {

std::map<std::string, SectionTemplateLoader::TriggerSetup>& TriggerSetups() {
    static std::map<std::string, SectionTemplateLoader::TriggerSetup> setups;
    return setups;
}

engine::Vector3 CellCentre(int x, int y) {
    return {static_cast<float>(x) + 0.5f, -(static_cast<float>(y) + 0.5f), 0};
}

void AddRandomizer(engine::Object& target, const RandomizerSettings& r,
                   const std::vector<engine::Object*>& built) {
    auto objectAt = [&](int index) -> engine::Object* {
        return index >= 0 && index < static_cast<int>(built.size()) ? built[index] : nullptr;
    };
    switch (r.Type) {
        case Kind::CubeRandomizeActive:
            target.AddComponent<CubeRandomizeActive>()->Likelihood = r.Likelihood;
            break;
        case Kind::CubeRandomizeAlt: {
            auto* c = target.AddComponent<CubeRandomizeAlt>();
            c->Alternative = objectAt(r.Alternative);
            c->InactiveAlternative = r.InactiveAlternative;
            break;
        }
        case Kind::ActiveOnlyOnUnbreakable:
            target.AddComponent<ActiveOnlyOnUnbreakable>();
            break;
        case Kind::RandomizeArrowPattern: {
            auto* c = target.AddComponent<RandomizeArrowPattern>();
            c->SecondsPerBeat = r.SecondsPerBeat;
            c->Patterns = r.Patterns;
            for (int index : r.DisableOnDoublePattern)
                c->DisableOnDoublePattern.emplace_back(objectAt(index));
            break;
        }
        case Kind::RandomizeArrowStart:
            target.AddComponent<RandomizeArrowStart>();
            break;
        case Kind::RandomizeEnemies: {
            auto* c = target.AddComponent<RandomizeEnemies>();
            c->Enemies = r.Enemies;
            c->Positions = r.Positions;
            c->Count = r.Count;
            break;
        }
        case Kind::RandomizeStartPosition:
            target.AddComponent<RandomizeStartPosition>()->PossibleCoords = r.PossibleCoords;
            break;
        case Kind::ThwompRandomizer:
            target.AddComponent<ThwompRandomizer>()->Beats = r.Beats;
            break;
    }
}

engine::Object* BuildSection(const SectionTemplate& t, engine::Object* parent) {
    engine::Object* root = engine::Object::Create(t.Name, parent);
    auto* map = root->AddComponent<TileMap>();
    map->Rows = t.Rows;
    map->Columns = t.Columns;
    map->Flippable = t.Flippable;
    map->IsTutorial = t.IsTutorial;
    map->IsLoadingSection = t.IsLoadingSection;
    map->IsTransition = t.IsTransition;
    map->DisableCoins = t.DisableCoins;
    map->IsEnd = t.IsEnd;
    engine::Object* tiles = engine::Object::Create("Tiles", root);
    map->TilesParent = tiles;

    std::vector<engine::Object*> built(t.Objects.size(), nullptr);
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        const SectionObjectEntry& item = t.Objects[i];
        if (!item.Prefab) continue;
        engine::Object* o = item.Prefab->Build(tiles);
        if (!o) continue;
        o->SetLocalPosition(CellCentre(item.X, item.Y));
        if (auto* wo = o->GetComponent<WorldObject>()) {
            if (item.Coins) wo->Coins = *item.Coins;
            if (item.Outleft) wo->Outleft = true;
            if (item.Outright) wo->Outright = true;
        }
        built[i] = o;
    }
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        if (!built[i]) continue;
        for (const auto& r : t.Objects[i].Randomizers)
            AddRandomizer(*built[i], r, built);
    }
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        if (built[i] && !t.Objects[i].Active) built[i]->SetActive(false);
    }
    for (const auto& r : t.Randomizers)
        AddRandomizer(*root, r, built);

    if (t.Start) {
        engine::Object* marker = engine::Object::Create("StartPosition", root);
        marker->SetLocalPosition(CellCentre(t.Start->x, t.Start->y));
        map->StartPosition = marker;
    }
    if (t.Dragon) {
        engine::Object* marker = engine::Object::Create("DragonSpawn", root);
        marker->SetLocalPosition(CellCentre(t.Dragon->x, t.Dragon->y));
        map->DragonTransformSpawn = marker;
    }
    for (const auto& trigger : t.Triggers) {
        engine::Object* area = engine::Object::Create(trigger.Name, root);
        const float width = static_cast<float>(trigger.X1 - trigger.X0 + 1);
        const float height = static_cast<float>(trigger.Y1 - trigger.Y0 + 1);
        area->SetLocalPosition({static_cast<float>(trigger.X0) + width * 0.5f,
                                -(static_cast<float>(trigger.Y0) + height * 0.5f), 0});
        auto* box = area->AddComponent<engine::BoxCollider2D>();
        box->IsTrigger = true;
        box->Size = {width, height};
        auto setup = TriggerSetups().find(trigger.Name);
        if (setup != TriggerSetups().end() && setup->second) setup->second(*area);
    }
    if (t.HasFill) {
        auto* fill = root->AddComponent<SectionRandomize>();
        fill->RandomizeFirst = t.RandomizeFirst;
        fill->RandomizeMid = t.RandomizeMid;
        fill->RandomizeLast = t.RandomizeLast;
    }
    return root;
}

}  // namespace

engine::PrefabRef SectionTemplateLoader::MakePrefab(std::shared_ptr<const SectionTemplate> section) {
    if (!section) return nullptr;
    std::string name = section->Name;
    return engine::MakePrefab(std::move(name),
                              [section](engine::Object* parent) { return BuildSection(*section, parent); });
}

void SectionTemplateLoader::RegisterTrigger(const std::string& name, TriggerSetup setup) {
    TriggerSetups()[name] = std::move(setup);
}

}  // namespace game
