/*
 * Turns the text of the world settings into a WorldData and copies its definitions into a World.
 * Load reads the file and hands the text to Parse, which walks the JSON root through one
 * LineJsonReader while the entry readers append to the same WorldData. Most problems are noted and
 * reading goes on, so one pass can report several; Parse gives the data back only if the reader
 * has not failed by the end. ApplyTo is a separate step.
 */
#include "world/WorldData.h"

#include "world/LineJsonReader.h"
#include "world/ObjectKinds.h"
#include "world/SectionTemplateLoader.h"
#include "world/World.h"

namespace game {

namespace {

using json = nlohmann::json;

// Each entry of the list under key of the root, an object with its keys of allowed, handed to read
// with its pointer; what names an entry in the problems ("a level definition").
template <typename Read>
void ReadDefinitions(LineJsonReader& in, const char* key, const char* what,
                     std::initializer_list<std::string_view> allowed, Read read) {
    // A missing list is not a problem at this point: nothing is read and the vector stays empty.
    auto list = in.Root().find(key);
    if (list == in.Root().end()) return;
    const std::string lp = LineJson::Child("", key);
    if (!list->is_array()) {
        in.Fail(lp, std::string("'") + key + "' must be a list");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string p = LineJson::Child(lp, i);
        const json& v = (*list)[i];
        if (!v.is_object()) {
            in.Fail(p, std::string(what) + " is an object");
            continue;
        }
        in.KnownKeys(v, p, allowed);
        read(v, p);
    }
}

// The definition is appended even when a field was refused, which keeps LevelDefs and
// LevelDefLines the same length.
void ReadLevelDef(LineJsonReader& in, const json& v, const std::string& p, WorldData& data) {
    LevelDef d;
    auto connection = v.find("Connection");
    if (connection == v.end() || !connection->is_string()) {
        in.Fail(p, "a level definition needs its 'Connection' section");
    } else {
        d.Connection = connection->get<std::string>();
    }
    in.IntAt(v, p, "SectionCount", d.SectionCount, 0);
    in.IntAt(v, p, "EnemyCount", d.EnemyCount, 0);
    // Of the values IntAt lets through, 7 passes and 6 is refused. World::LoadingIndex computes
    // (Width - 5) / 2 in whole numbers, so a width of 6 would share entry 0 with width 5.
    if (in.IntAt(v, p, "Width", d.Width, 5) && (d.Width < 5 || d.Width % 2 == 0)) {
        in.Fail(LineJson::Child(p, "Width"), "a level width is an odd number of at least 5");
    }
    data.LevelDefs.push_back(d);
    data.LevelDefLines.push_back(in.Line(p));
}

void ReadEnemyDef(LineJsonReader& in, const json& v, const std::string& p, WorldData& data) {
    EnemyDef d;
    auto tag = v.find("EnemyTag");
    std::optional<EnemyTag> parsedTag;
    // A missing tag, one that is not a string and an unknown name all leave parsedTag empty and
    // give the same problem.
    if (tag != v.end() && tag->is_string()) parsedTag = ParseEnemyTag(tag->get<std::string>());
    if (!parsedTag) {
        in.Fail(p, "an enemy definition needs a known 'EnemyTag'");
    } else {
        d.EnemyTag = *parsedTag;
    }
    // World::GenerateLevel reads the range with its upper end left out: 0 and 10 admit levels 0 to
    // 9.
    in.IntAt(v, p, "MinLevelIndex", d.MinLevelIndex, 0);
    in.IntAt(v, p, "MaxLevelIndex", d.MaxLevelIndex, 0);
    data.EnemyDefs.push_back(d);
}

}  // namespace

std::optional<WorldData> WorldData::Load(const std::filesystem::path& file,
                                         std::vector<SectionProblem>& problems) {
    const std::optional<std::string> text = SectionTemplateLoader::ReadFile(file, problems);
    if (!text) return std::nullopt;
    return Parse(*text, file.filename().string(), problems);
}

std::optional<WorldData> WorldData::Parse(std::string_view text, const std::string& fileName,
                                          std::vector<SectionProblem>& problems) {
    const std::optional<LineJson> doc = LineJsonReader::Parse(text, fileName, problems);
    if (!doc) return std::nullopt;
    LineJsonReader in(*doc, fileName, problems);
    const json& root = in.Root();
    if (!root.is_object()) {
        in.Fail("", "world.json holds one object");
        return std::nullopt;
    }
    WorldData data;
    data.File = fileName;
    in.KnownKeys(root, "", {"LoadingSections", "LoadingPoolSize", "LevelDefs", "EnemyDefs", "notes"});
    in.NamesAt(root, "", "LoadingSections", data.LoadingSections);
    data.LevelDefsLine = in.Line("/LevelDefs");
    // Must follow NamesAt, whose list sets the count here; the lines match the names index for
    // index.
    for (size_t i = 0; i < data.LoadingSections.size(); ++i) {
        data.LoadingSectionLines.push_back(in.Line(LineJson::Child("/LoadingSections", i)));
    }
    in.IntAt(root, "", "LoadingPoolSize", data.LoadingPoolSize, 0);
    ReadDefinitions(in, "LevelDefs", "a level definition",
                    {"Connection", "SectionCount", "Width", "EnemyCount"},
                    [&](const json& v, const std::string& p) { ReadLevelDef(in, v, p, data); });
    ReadDefinitions(in, "EnemyDefs", "an enemy definition", {"EnemyTag", "MinLevelIndex", "MaxLevelIndex"},
                    [&](const json& v, const std::string& p) { ReadEnemyDef(in, v, p, data); });
    if (in.Failed()) return std::nullopt;
    return data;
}

// The definitions are copied, so the world does not depend on this WorldData afterwards. Assigning
// LevelDefs can move or overwrite its elements, so a reference to one taken before this call must
// not be used after it.
void WorldData::ApplyTo(World& world) const {
    world.Templates = ObjectKinds::With(&ObjectKind::Block);
    world.BorderTemplates = ObjectKinds::With(&ObjectKind::SideWall);
    world.FloorTemplates = ObjectKinds::With(&ObjectKind::Floor);
    world.LevelDefs = LevelDefs;
    world.EnemyDefs = EnemyDefs;
    world.LoadingPoolSize = LoadingPoolSize;
}

}  // namespace game
