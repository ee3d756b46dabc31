/*
 * Turns the JSON text of a section file into a SectionTemplate, and a template into a prefab that
 * builds its object tree. Load passes the text to Parse, which runs the steps of SectionFileReader
 * in a fixed order; they collect problems instead of stopping at the first, and a failed read
 * yields no template. References between objects start as names, become indices into Objects, and
 * turn into pointers in BuildSection, whose vector of built objects has the same positions.
 * Trigger setups are looked up while a section is built, so they must be registered before that.
 */
#include "world/SectionTemplateLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Strings.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "world/ActiveOnlyOnUnbreakable.h"
#include "world/CubeRandomizeActive.h"
#include "world/CubeRandomizeAlt.h"
#include "world/LineJsonReader.h"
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

// A new randomizer type needs an entry here, its fields in FieldsOf and a case in AddRandomizer.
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
    // at() throws for a kind without an entry, so a type that takes no fields still needs its
    // empty set.
    return fields.at(kind);
}

// Accepts 1 to 64 ASCII letters, digits, '_' and '-'. The ranges are compared directly, so the
// locale has no say and bytes of multi-byte characters are refused.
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

using Reader = LineJsonReader;

// Reads the type first, because it decides which other fields are allowed, then goes through the
// remaining keys and reports what is wrong with them in one run. On false, out may be half filled;
// ReadRandomizers drops it then.
bool ReadRandomizer(Reader& in, const json& v, const std::string& p, RandomizerSettings& out) {
    if (!in.Object(v, p, "randomize entry")) return false;
    // References needs this line later: by then the JSON path is gone and problems are reported by
    // line.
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
    // The allowed fields are tested ahead of the branches that read them, so those need not ask
    // whether the field suits the type: a "Beats" on a CubeRandomizeActive ends as an unknown
    // field.
    const auto& allowed = FieldsOf(out.Type);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const std::string kp = LineJson::Child(p, key);
        const json& value = it.value();
        // FieldsOf leaves "type" out, so without this skip it would be reported as unknown.
        if (key == "type") continue;
        if (!allowed.count(key)) {
            in.Fail(kp, "unknown field '" + key + "' of " + type);
            ok = false;
        } else if (key == "Likelihood") {
            // &= evaluates its right side even when ok is already false, so one bad field does not
            // keep the next from being checked.
            ok &= in.Number(value, kp, "Likelihood", out.Likelihood, 0, 1);
        } else if (key == "Alternative") {
            // Only the name is kept here. The index is found in References, once the list of
            // objects is complete.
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
                    // "1001" is a shot, two pauses and a shot; "1021" is refused for its '2'.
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
            // Both fields hold a list of cells and share the reading. Whether the cells lie inside
            // the grid is checked in References.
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
    // The test for the key avoids a second message: an 'Alternative' that is there but could not
    // be read leaves the name empty too, and has failed already.
    if (out.Type == Kind::CubeRandomizeAlt && out.AlternativeName.empty() && !v.contains("Alternative")) {
        in.Fail(p, "CubeRandomizeAlt needs an 'Alternative'");
        ok = false;
    }
    if (out.Type == Kind::RandomizeArrowPattern && out.Patterns.empty() && !v.contains("Patterns")) {
        in.Fail(p, "RandomizeArrowPattern needs 'Patterns'");
        ok = false;
    }
    // A Count of 0, which is also the default, needs neither list. With a Count of 2 both must
    // have at least one entry.
    if (out.Type == Kind::RandomizeEnemies && out.Count > 0 &&
        (out.Enemies.empty() || out.Positions.empty())) {
        in.Fail(p, "RandomizeEnemies needs 'Enemies' and 'Positions'");
        ok = false;
    }
    return ok;
}

// Appends to out instead of replacing it. The good entries are kept even when another one fails,
// and the result is false if at least one did.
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

// The context decides which keys are refused: Legend takes no name, 'cell' or 'at', and At takes
// no kind, because the grid's object already has one.
enum class SettingsContext { Legend, Add, At };

// Kind and settings of an object (a legend entry, an added object or the settings of a grid object).
bool ReadObjectSettings(Reader& in, const json& v, const std::string& p, SettingsContext context,
                        SectionObjectEntry& item) {
    // item may come in already filled: with At it is the grid's object as its legend character
    // made it. Keys given here change it and keys left out leave it as it is.
    bool ok = true;
    std::vector<std::pair<std::string, std::string>> settings;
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
            // The callers read the cell themselves. The keys are only let through here, so that
            // they do not count as unknown.
            if (context == SettingsContext::Legend) {
                in.Fail(kp, "a legend entry has no cell of its own");
                ok = false;
            }
        } else if (key == "active") {
            ok &= in.Bool(value, kp, "active", item.Active);
        } else if (key == "Coins") {
            // Read into a local first, so that Coins stays unset unless a number was really given.
            // BuildSection tells "not given" from 0 by that.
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
            // This adds to the list, so randomizers given with 'at' join those of the legend
            // character and do not replace them.
            ok &= ReadRandomizers(in, value, kp, item.Randomizers);
        } else if (!key.empty() && key[0] >= 'A' && key[0] <= 'Z') {
            // A setting of the kind, checked once the kind is known (keys come in no fixed order).
            settings.emplace_back(key, kp);
        } else {
            in.Fail(kp, "unknown key '" + key + "'");
            ok = false;
        }
    }
    // By now item.Kind is final: from this object's own "kind", or with At from the legend
    // character. The setting's name is looked up for that kind, and its value must pass the
    // general range and then the kind's own check.
    for (const auto& [key, kp] : settings) {
        const KindSetting* setting = ObjectKinds::FindSetting(item.Kind, key);
        if (!setting) {
            in.Fail(kp, "unknown key '" + key + "'" + (item.Kind.empty() ? "" : " for a " + item.Kind));
            ok = false;
            continue;
        }
        float number = 0;
        if (!in.Number(v[key], kp, key.c_str(), number, -1000, 1000)) {
            ok = false;
            continue;
        }
        // A setting may come without a Check, and an empty text means that the number is accepted.
        if (std::string problem = setting->Check ? setting->Check(number) : std::string(); !problem.empty()) {
            in.Fail(kp, item.Kind + " " + key + ": " + problem);
            ok = false;
            continue;
        }
        const std::string& name = key;
        // Removing the old value first keeps one entry per name. If the legend set a value to 2
        // and an 'at' entry gives 5, only the 5 remains, now at the end of the list, and
        // BuildSection applies the list in order.
        std::erase_if(item.Settings, [&name](const auto& s) { return s.first == name; });
        item.Settings.emplace_back(key, number);
    }
    return ok;
}

// The far edges are excluded: in a grid of 10 columns x runs from 0 to 9.
bool Inside(const SectionTemplate& t, int x, int y) {
    return x >= 0 && y >= 0 && x < t.Columns && y < t.Rows;
}

std::string GridSize(const SectionTemplate& t) {
    return std::to_string(t.Columns) + " x " + std::to_string(t.Rows) + " grid";
}

// A legend object at pointer: each character stands for nothing ("") or for a kind, by its name or
// with settings.
void ReadLegend(Reader& in, const std::string& pointer, SectionLegend& legend) {
    // at() throws if the pointer leads nowhere, so the caller must make sure first that the legend
    // exists.
    const json& v = in.Root().at(json::json_pointer(pointer));
    if (!in.Object(v, pointer, "legend")) return;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string kp = LineJson::Child(pointer, it.key());
        // size() counts bytes, and GridObjects reads the rows byte by byte as well. A character
        // that takes more than one byte in UTF-8 can therefore not be a key.
        if (it.key().size() != 1) {
            in.Fail(kp, "a legend key is one character, not '" + it.key() + "'");
            continue;
        }
        SectionLegendEntry entry;
        const json& value = it.value();
        if (value.is_string()) {
            const std::string& kind = value.get_ref<const std::string&>();
            if (kind.empty()) {
                // Empty has to be said outright, because a character without an entry is an error
                // in GridObjects. It also lets a file blank out a character of the shared legend.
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
            // The object form may lack a 'kind' without ReadObjectSettings failing, and such an
            // entry would have nothing to build.
            if (!entry.Prototype.Prefab) {
                in.Fail(kp, "legend entry '" + it.key() + "' needs a 'kind'");
                continue;
            }
        } else {
            in.Fail(kp, "legend entry '" + it.key() + "' must be a kind name (\"\" for empty) or an object");
            continue;
        }
        entry.Prototype.Line = in.Line(kp);
        legend[it.key()[0]] = std::move(entry);
    }
}

// Reads a section file one top-level key at a time. The grid comes first of what is checked against
// its size: the objects of its characters, the added objects, the markers, the triggers and the cells
// that randomizers name.
class SectionFileReader {
public:
    // Reader, root and shared legend are held by reference, so they must outlive this object.
    // Parse creates it for a single Read.
    SectionFileReader(Reader& r, const SectionLegend& s) : in(r), root(r.Root()), shared(s) {}

    // The order of the steps matters. Width comes before Grid, which compares the two; GridObjects
    // needs the rows and the merged legend; Objects needs the count that GridObjects leaves;
    // References comes last, when no more objects are added. The template is moved out at the end,
    // so Read works once, and it is returned even after problems: Parse decides whether it counts.
    SectionTemplate Read() {
        t.File = in.File();
        // 'notes' is known here but read by none of the steps, so a file can hold remarks under
        // it.
        in.KnownKeys(root, "",
                     {"name", "list", "width", "weight", "tags", "flags", "fill", "legend", "grid", "objects",
                      "markers", "triggers", "randomize", "notes"});
        Name();
        List();
        Width();
        Weight();
        Tags();
        Flags();
        Fill();
        Grid();
        Legend();
        GridObjects();
        Objects();
        Markers();
        Triggers();
        Randomize();
        References();
        return std::move(t);
    }

private:
    // The value of a top-level key; none when the file does not give it.
    const json* Get(const char* key) const {
        // The [] operator of a const json must not be used with a key that is missing, so the
        // lookup goes through find. The pointer leads into the document and lasts as long as that
        // does.
        auto it = root.find(key);
        return it == root.end() ? nullptr : &*it;
    }

    // The catalogue entry: the name, the list, the width, the weight and the tags.
    void Name() {
        // The lines are kept with the template for problems that show only after the read, such as
        // a name that another file has taken, which SectionLibrary reports at NameLine.
        t.NameLine = in.Line("/name");
        t.ListLine = in.Line("/list");
        t.WidthLine = in.Line("/width");
        if (const json* v = Get("name"); !v) {
            in.Fail("", "the section needs a 'name'");
        } else if (in.String(*v, "/name", "name", t.Name) && !IsSafeSectionName(t.Name)) {
            in.Fail("/name", "a section name is letters, digits, '_' and '-', not '" + t.Name + "'");
        }
    }

    // The list has to be named even though the template's field starts as Sections. Loading puts a
    // section in neither catalogue; it is then found by its name in Install.
    void List() {
        const json* v = Get("list");
        if (!v) {
            in.Fail("", "the section needs a 'list' (Sections, Connections or Loading)");
            return;
        }
        std::string list;
        if (!in.String(*v, "/list", "list", list)) return;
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

    void Width() {
        if (const json* v = Get("width")) {
            // widthOk tells Grid that there is a number to compare, so a missing or unreadable
            // width does not bring a mismatch as a second problem.
            widthOk = in.Int(*v, "/width", "width", t.Width, 1);
        } else {
            in.Fail("", "the section needs a 'width'");
        }
    }

    void Weight() {
        // Optional: without it the template's default of 1 stays. The result can be ignored,
        // because Parse asks the reader itself whether something failed.
        if (const json* v = Get("weight")) in.Number(*v, "/weight", "weight", t.Weight, 0, 1000);
    }

    void Tags() {
        const json* v = Get("tags");
        if (!v || !in.Array(*v, "/tags", "tags")) return;
        for (size_t i = 0; i < v->size(); ++i) {
            std::string tag;
            if (in.String((*v)[i], LineJson::Child("/tags", i), "tags", tag)) t.Tags.push_back(tag);
        }
    }

    // Switches in an object under key, each of them one of switches. False when the file has no such
    // object.
    bool Switches(const char* key, const char* what,
                  const std::map<std::string, bool*, std::less<>>& switches) {
        const json* v = Get(key);
        const std::string p = LineJson::Child("", key);
        if (!v || !in.Object(*v, p, key)) return false;
        for (auto f = v->begin(); f != v->end(); ++f) {
            const std::string fp = LineJson::Child(p, f.key());
            // The map holds pointers to the bools, so a value goes straight into the caller's
            // variable. A switch that the file leaves out keeps its default.
            auto known = switches.find(f.key());
            if (known == switches.end()) {
                in.Fail(fp, std::string("unknown ") + what + " '" + f.key() + "'");
            } else {
                in.Bool(f.value(), fp, f.key().c_str(), *known->second);
            }
        }
        // True means that the object is there, even if one of its switches was bad. Fill relies on
        // this to tell whether the section has a fill.
        return true;
    }

    // The TileMap flags.
    void Flags() {
        Switches("flags", "flag",
                 {{"Flippable", &t.Flippable},
                  {"IsTutorial", &t.IsTutorial},
                  {"IsLoadingSection", &t.IsLoadingSection},
                  {"IsTransition", &t.IsTransition},
                  {"DisableCoins", &t.DisableCoins},
                  {"IsEnd", &t.IsEnd}});
    }

    // The row fill.
    void Fill() {
        bool fillLast = false;
        // An empty object is enough to turn the fill on: then RandomizeLast, true by default,
        // makes it cover the last row alone.
        t.HasFill = Switches("fill", "fill setting",
                             {{"RandomizeFirst", &t.RandomizeFirst},
                              {"RandomizeMid", &t.RandomizeMid},
                              {"RandomizeLast", &t.RandomizeLast},
                              {"FillLast", &fillLast}});
    }

    // The rows of legend characters, top row first: they give the section its size.
    void Grid() {
        const json* v = Get("grid");
        if (!v) {
            in.Fail("", "the section needs a 'grid'");
        } else if (in.Array(*v, "/grid", "grid")) {
            if (v->empty()) in.Fail("/grid", "the grid has no rows");
            gridOk = !v->empty();
            for (size_t y = 0; y < v->size(); ++y) {
                const std::string rp = LineJson::Child("/grid", y);
                const json& row = (*v)[y];
                if (!row.is_string() || row.get_ref<const std::string&>().empty()) {
                    in.Fail(rp, "a grid row is a text of legend characters");
                    gridOk = false;
                    rows.emplace_back();
                    continue;
                }
                rows.push_back(row.get<std::string>());
                // The first row sets the width for the others and is compared with itself. After
                // two rows of 4 characters, a row of 3 at index 2 is reported as "row 2 has 3
                // columns, the first row 4".
                if (rows.front().size() != rows.back().size()) {
                    in.Fail(rp, "ragged grid: row " + std::to_string(y) + " has " +
                                    std::to_string(rows.back().size()) + " columns, the first row " +
                                    std::to_string(rows.front().size()));
                    gridOk = false;
                }
            }
            // The size is set only when the rows all passed. Otherwise it stays 0 x 0 and gridOk
            // stays false, and the later steps ask for gridOk before they rely on the size.
            if (gridOk) {
                t.Rows = static_cast<int>(rows.size());
                t.Columns = static_cast<int>(rows.front().size());
            }
        }
        // The catalogue's width is given by hand and must match the grid: a width of 12 over rows
        // of 10 characters is a problem. The comparison needs both sides to have been read.
        if (gridOk && widthOk && t.Width != t.Columns) {
            in.Fail("/width", "width " + std::to_string(t.Width) + " does not equal the grid's " +
                                  std::to_string(t.Columns) + " columns");
        }
    }

    // The shared legend with the file's own characters added or put in their place.
    void Legend() {
        // Works on a copy, because the shared legend serves the next files too and must not take
        // over this file's characters.
        legend = shared;
        if (!Get("legend")) return;
        SectionLegend own;
        ReadLegend(in, "/legend", own);
        for (auto& [c, entry] : own)
            legend[c] = std::move(entry);
    }

    // An object for every character of the grid that stands for one.
    void GridObjects() {
        // Without a good grid the rows may differ in length, and rows[y][x] could reach past the
        // end of one.
        if (!gridOk) return;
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
                // A copy for each cell: the settings and randomizers of one object can then be
                // changed through 'at' without touching other cells with the same character.
                SectionObjectEntry item = entry->second.Prototype;
                item.X = x;
                item.Y = y;
                // The object gets the line of its grid row in place of the legend entry's line, so
                // a later problem points at the place where it stands.
                item.Line = in.Line(rp);
                t.Objects.push_back(std::move(item));
            }
        }
        // Marks the border in Objects: entries below this index come from the grid, those from it
        // on are added ones. SetUpGridObject searches only below it.
        gridObjects = t.Objects.size();
    }

    // Objects added in a cell, and settings for the grid's objects ("at").
    void Objects() {
        const json* list = Get("objects");
        if (!list || !in.Array(*list, "/objects", "objects")) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string op = LineJson::Child("/objects", i);
            const json& v = (*list)[i];
            if (!in.Object(v, op, "object")) continue;
            // The presence of 'at' alone decides between the two forms. Entries are handled in
            // file order, and a bad one does not stop those after it.
            if (v.contains("at")) {
                SetUpGridObject(v, op);
            } else {
                AddObject(v, op);
            }
        }
    }

    void SetUpGridObject(const json& v, const std::string& op) {
        if (v.contains("cell")) {
            in.Fail(op, "an object has either 'at' (the grid's object) or 'cell' (a new one)");
            return;
        }
        const std::string ap = LineJson::Child(op, "at");
        Coord cell;
        if (!in.Cell(v["at"], ap, "at", cell)) return;
        SectionObjectEntry* target = nullptr;
        // The test happens before the decrement, so the unsigned index ends at 0 without wrapping
        // round: a count of 3 visits 2, 1 and 0, and a count of 0 visits nothing. An added object
        // in the same cell is not found this way.
        for (size_t k = gridObjects; k-- > 0;) {
            if (t.Objects[k].X == cell.x && t.Objects[k].Y == cell.y) {
                target = &t.Objects[k];
                break;
            }
        }
        if (!target) {
            in.Fail(ap, "the grid has no object at " + CellText(cell.x, cell.y));
            return;
        }
        // From here on, problems with the object's name or references point at this entry and no
        // longer at the grid row.
        target->Line = in.Line(op);
        ReadObjectSettings(in, v, op, SettingsContext::At, *target);
    }

    // The object is put together in a local and appended only when all of it was read, so a bad
    // entry leaves the list alone. Appending also keeps the indices of earlier objects as they
    // are.
    void AddObject(const json& v, const std::string& op) {
        SectionObjectEntry item;
        item.Line = in.Line(op);
        // Both keys are tested before v["cell"] is read below, which needs the key to be there.
        if (!v.contains("kind") || !v.contains("cell")) {
            in.Fail(op, "an added object needs a 'kind' and a 'cell' (or 'at' to set up the grid's object)");
            return;
        }
        if (!ReadObjectSettings(in, v, op, SettingsContext::Add, item)) return;
        const std::string cp = LineJson::Child(op, "cell");
        Coord cell;
        // The cell is tested against the grid only if it could be read.
        if (!in.Cell(v["cell"], cp, "cell", cell) || !InGrid(cell, cp)) return;
        item.X = cell.x;
        item.Y = cell.y;
        t.Objects.push_back(std::move(item));
    }

    // Where the character starts and the dragon waits (it may wait beside the grid).
    void Markers() {
        const json* v = Get("markers");
        if (!v || !in.Object(*v, "/markers", "markers")) return;
        for (auto m = v->begin(); m != v->end(); ++m) {
            const std::string mp = LineJson::Child("/markers", m.key());
            Coord cell;
            if (m.key() != "start" && m.key() != "dragon") {
                in.Fail(mp, "unknown marker '" + m.key() + "' (start or dragon)");
            } else if (in.Cell(m.value(), mp, m.key().c_str(), cell)) {
                if (m.key() == "start") {
                    // The result is not needed: InGrid records the problem itself, and that is
                    // enough for Parse to reject the file.
                    InGrid(cell, mp);
                    t.Start = cell;
                } else {
                    t.Dragon = cell;
                }
            }
        }
    }

    // Named areas of cells that later systems give a behaviour.
    void Triggers() {
        const json* list = Get("triggers");
        if (!list || !in.Array(*list, "/triggers", "triggers")) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string tp = LineJson::Child("/triggers", i);
            const json& v = (*list)[i];
            if (!in.Object(v, tp, "trigger")) continue;
            SectionTriggerArea trigger;
            trigger.Line = in.Line(tp);
            bool ok = in.KnownKeys(v, tp, {"name", "from", "to"});
            // This stops before the reads below, since [] on a const json needs the key to be
            // there.
            if (!v.contains("name") || !v.contains("from") || !v.contains("to")) {
                in.Fail(tp, "a trigger needs a 'name', 'from' and 'to'");
                continue;
            }
            Coord from, to;
            ok &= in.String(v["name"], LineJson::Child(tp, "name"), "name", trigger.Name);
            ok &= in.Cell(v["from"], LineJson::Child(tp, "from"), "from", from);
            ok &= in.Cell(v["to"], LineJson::Child(tp, "to"), "to", to);
            // The grid test would judge cells that were never read, so it waits until all three
            // values are good.
            if (!ok) continue;
            ok &= InGrid(from, LineJson::Child(tp, "from"));
            ok &= InGrid(to, LineJson::Child(tp, "to"));
            if (!ok) continue;
            // The two corners may be given in either order: from (5, 2) to (3, 4) becomes X 3 to 5
            // and Y 2 to 4. BuildSection relies on X0 <= X1 and Y0 <= Y1 for a positive size.
            trigger.X0 = std::min(from.x, to.x);
            trigger.X1 = std::max(from.x, to.x);
            trigger.Y0 = std::min(from.y, to.y);
            trigger.Y1 = std::max(from.y, to.y);
            t.Triggers.push_back(std::move(trigger));
        }
    }

    // Randomizers on the section itself.
    void Randomize() {
        if (const json* v = Get("randomize")) ReadRandomizers(in, *v, "/randomize", t.Randomizers);
    }

    // The names of objects and triggers, and the references of randomizers to objects and cells.
    void References() {
        // Maps names to positions in t.Objects. Those are what the randomizers store, so the list
        // must not be reordered or shortened afterwards.
        std::map<std::string, int, std::less<>> names;
        for (size_t i = 0; i < t.Objects.size(); ++i) {
            const auto& o = t.Objects[i];
            if (o.Id.empty()) continue;
            // With a duplicate the first object keeps the name, and references lead to it while
            // the rest is checked.
            if (!names.emplace(o.Id, static_cast<int>(i)).second)
                in.FailAtLine(o.Line, "duplicate name '" + o.Id + "'");
        }
        std::set<std::string, std::less<>> triggerNames;
        for (const auto& trigger : t.Triggers) {
            // Objects and triggers share one set of names: a trigger may be called neither like an
            // object nor like an earlier trigger.
            if (names.count(trigger.Name) || !triggerNames.insert(trigger.Name).second) {
                in.FailAtLine(trigger.Line, "duplicate name '" + trigger.Name + "'");
            }
        }
        auto resolve = [&](RandomizerSettings& r) {
            auto find = [&](const std::string& name) {
                auto it = names.find(name);
                if (it == names.end()) {
                    in.FailAtLine(r.Line, "unknown reference '" + name + "'");
                    // -1 stands for no object. The problem just recorded rejects the file, so this
                    // value only lets the check go on to the next reference.
                    return -1;
                }
                return it->second;
            };
            if (!r.AlternativeName.empty()) r.Alternative = find(r.AlternativeName);
            r.DisableOnDoublePattern.clear();
            for (const auto& name : r.DisableNames)
                r.DisableOnDoublePattern.push_back(find(name));
            // Names can be resolved without a grid, but cells cannot be judged without its size.
            if (!gridOk) return;
            for (const auto* cells : {&r.Positions, &r.PossibleCoords}) {
                for (const Coord& c : *cells) {
                    if (!Inside(t, c.x, c.y)) in.FailAtLine(r.Line, OutsideText(c));
                }
            }
        };
        // The randomizers of a legend character are resolved in the copies that its cells
        // received, each copy for itself.
        for (auto& o : t.Objects) {
            for (auto& r : o.Randomizers)
                resolve(r);
        }
        for (auto& r : t.Randomizers)
            resolve(r);
    }

    std::string OutsideText(const Coord& c) const {
        return "cell " + CellText(c.x, c.y) + " is outside the " + GridSize(t);
    }
    // False, with the problem at p, when the grid is known and the cell lies outside it.
    bool InGrid(const Coord& c, const std::string& p) {
        // Lets every cell pass while the grid's size is unknown, so that one broken grid does not
        // bring a problem for each cell named in the file.
        if (!gridOk || Inside(t, c.x, c.y)) return true;
        in.Fail(p, OutsideText(c));
        return false;
    }

    Reader& in;
    const json& root;
    const SectionLegend& shared;
    SectionTemplate t;
    bool widthOk = false;
    // Set by Grid once there are rows, all of them readable and of equal length.
    bool gridOk = false;
    // The rows as text, indexed [y][x] with the top row first.
    std::vector<std::string> rows;
    SectionLegend legend;
    // How many entries at the front of t.Objects came from the grid; stays 0 when the grid is bad.
    size_t gridObjects = 0;
};

}  // namespace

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

// Works on text alone, with the file name used just for messages, so a section can be parsed
// without a file on disk. New problems are added to those the caller already has.
std::optional<SectionTemplate> SectionTemplateLoader::Parse(std::string_view text,
                                                            const std::string& fileName,
                                                            const SectionLegend& shared,
                                                            std::vector<SectionProblem>& problems) {
    const std::optional<LineJson> doc = LineJsonReader::Parse(text, fileName, problems);
    if (!doc) return std::nullopt;
    Reader in(*doc, fileName, problems);
    if (!in.Root().is_object()) {
        in.Fail("", "a section file holds one object");
        return std::nullopt;
    }
    SectionTemplate t = SectionFileReader(in, shared).Read();
    // Here the collected problems take effect: the steps of the reader carry on with defaults or
    // half-read values after a failure, and this test keeps such a template from getting out.
    if (in.Failed()) return std::nullopt;
    return t;
}

namespace {

// The map is created on first use, so registering works even during the start-up of static objects
// in other source files.
std::map<std::string, SectionTemplateLoader::TriggerSetup>& TriggerSetups() {
    static std::map<std::string, SectionTemplateLoader::TriggerSetup> setups;
    return setups;
}

// Grid rows count downward while y points up, hence the minus sign: cell (2, 3) has its centre at
// (2.5, -3.5).
engine::Vector3 CellCentre(int x, int y) {
    return {static_cast<float>(x) + 0.5f, -(static_cast<float>(y) + 0.5f), 0};
}

// Adds the component for the settings' type and copies over the fields that belong to it. built
// must have the same positions as the template's Objects, because the indices in r refer to those.
void AddRandomizer(engine::Object& target, const RandomizerSettings& r,
                   const std::vector<engine::Object*>& built) {
    auto objectAt = [&](int index) -> engine::Object* {
        // Gives null for -1 and for an object that was not built, since its slot in built is null.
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
            // A null is added for an object that was not built, so the component's list keeps the
            // length of the template's.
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

// Builds in passes: the root with its TileMap, the objects with their settings, the randomizers,
// the switching off, and then markers, trigger areas and the fill. The template is only read, so
// it can be built from again and again.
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
    // The section's objects go under this child, while markers and trigger areas hang directly on
    // the root.
    engine::Object* tiles = engine::Object::Create("Tiles", root);
    map->TilesParent = tiles;

    // Slots stay null for objects without a prefab and for those whose Build gives nothing. They
    // are not left out, because that would shift the indices the randomizers hold.
    std::vector<engine::Object*> built(t.Objects.size(), nullptr);
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        const SectionObjectEntry& item = t.Objects[i];
        if (!item.Prefab) continue;
        engine::Object* o = item.Prefab->Build(tiles);
        if (!o) continue;
        o->SetLocalPosition(CellCentre(item.X, item.Y));
        // The numbers were checked when the file was read. Here the setting is looked up again by
        // kind and name, for the function that puts the value on the object.
        for (const auto& [name, value] : item.Settings) {
            if (const KindSetting* setting = ObjectKinds::FindSetting(item.Kind, name);
                setting && setting->Apply)
                setting->Apply(*o, value);
        }
        // An object without a WorldObject simply has no use for these three values.
        if (auto* wo = o->GetComponent<WorldObject>()) {
            // The optional is tested, not its number: a given 0 overwrites the prefab's coins,
            // while a missing value leaves them.
            if (item.Coins) wo->Coins = *item.Coins;
            // These two can only switch on. A false in the file does not clear what the prefab has
            // set.
            if (item.Outleft) wo->Outleft = true;
            if (item.Outright) wo->Outright = true;
        }
        built[i] = o;
    }
    // A pass of its own, since a randomizer may name an object further down the list: object 0 can
    // have object 7 as its Alternative, and that must exist before the pointer is taken.
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        if (!built[i]) continue;
        for (const auto& r : t.Objects[i].Randomizers)
            AddRandomizer(*built[i], r, built);
    }
    // An object that starts inactive has received its settings and randomizers like the others; it
    // is only switched off at the end.
    for (size_t i = 0; i < t.Objects.size(); ++i) {
        if (built[i] && !t.Objects[i].Active) built[i]->SetActive(false);
    }
    // These sit on the root, but their references lead to objects through the same vector.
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
        // Both corner cells belong to the area, hence the + 1: X 3 to 5 is 3 wide with its centre
        // at 4.5, and Y 2 to 4 is 3 high with its centre at -3.5.
        const float width = static_cast<float>(trigger.X1 - trigger.X0 + 1);
        const float height = static_cast<float>(trigger.Y1 - trigger.Y0 + 1);
        area->SetLocalPosition({static_cast<float>(trigger.X0) + width * 0.5f,
                                -(static_cast<float>(trigger.Y0) + height * 0.5f), 0});
        auto* box = area->AddComponent<engine::BoxCollider2D>();
        box->IsTrigger = true;
        box->Size = {width, height};
        // The setup runs after the collider has its size and place, so it can rely on both or
        // change them. An area whose name has no setup stays a plain trigger.
        auto setup = TriggerSetups().find(trigger.Name);
        if (setup != TriggerSetups().end() && setup->second) setup->second(*area);
    }
    // The component is added only for a section with a fill; the empty cells of the others get
    // nothing from this code.
    if (t.HasFill) {
        auto* fill = root->AddComponent<SectionRandomize>();
        fill->RandomizeFirst = t.RandomizeFirst;
        fill->RandomizeMid = t.RandomizeMid;
        fill->RandomizeLast = t.RandomizeLast;
    }
    return root;
}

}  // namespace

// The recipe holds its own share of the template, so the template lives as long as the prefab can
// build. A null section gives a null prefab.
engine::PrefabRef SectionTemplateLoader::MakePrefab(std::shared_ptr<const SectionTemplate> section) {
    if (!section) return nullptr;
    std::string name = section->Name;
    return engine::MakePrefab(std::move(name),
                              [section](engine::Object* parent) { return BuildSection(*section, parent); });
}

// A second setup under the same name replaces the first. As the lookup happens during the build,
// it also applies to prefabs made earlier, but not to sections that are already built.
void SectionTemplateLoader::RegisterTrigger(const std::string& name, TriggerSetup setup) {
    TriggerSetups()[name] = std::move(setup);
}

}  // namespace game
