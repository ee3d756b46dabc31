#include "world/WorldData.h"

#include <set>

#include "engine/core/Log.h"
#include "world/LineJson.h"
#include "world/ObjectKinds.h"
#include "world/SectionTemplateLoader.h"
#include "world/World.h"

namespace game {

namespace {

using json = nlohmann::json;

struct Reader {
    const LineJson& doc;
    const std::string& file;
    std::vector<SectionProblem>& problems;
    size_t start = problems.size();

    void Fail(const std::string& pointer, std::string reason) {
        problems.push_back({file, doc.LineOf(pointer), std::move(reason)});
    }
    bool Failed() const { return problems.size() > start; }

    void Names(const json& root, const char* key, std::vector<std::string>& out, bool kinds) {
        const std::string p = std::string("/") + key;
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_array()) {
            Fail(p, std::string("'") + key + "' must be a list of names");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            const std::string ip = LineJson::Child(p, i);
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                Fail(ip, std::string("'") + key + "' must be a list of names");
            } else if (kinds && !ObjectKinds::Contains(v.get_ref<const std::string&>())) {
                Fail(ip, "unknown kind '" + v.get<std::string>() + "'");
            } else {
                out.push_back(v.get<std::string>());
            }
        }
    }
    bool Int(const json& obj, const std::string& p, const char* key, int& out, int min) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > 1000000) {
            Fail(LineJson::Child(p, key),
                 std::string("'") + key + "' must be a whole number of at least " + std::to_string(min));
            return false;
        }
        out = it->get<int>();
        return true;
    }
    void Keys(const json& obj, const std::string& p, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : allowed)
                known |= it.key() == k;
            if (!known) Fail(LineJson::Child(p, it.key()), "unknown key '" + it.key() + "'");
        }
    }
};

}  // namespace

std::optional<WorldData> WorldData::Load(const std::filesystem::path& file,
                                         std::vector<SectionProblem>& problems) {
    const std::optional<std::string> text = SectionTemplateLoader::ReadFile(file, problems);
    if (!text) return std::nullopt;
    return Parse(*text, file.filename().string(), problems);
}

std::optional<WorldData> WorldData::Parse(std::string_view text, const std::string& fileName,
                                          std::vector<SectionProblem>& problems) {
    std::string error;
    int errorLine = 0;
    auto parsed = LineJson::Parse(text, error, errorLine);
    if (!parsed) {
        problems.push_back({fileName, errorLine, error});
        return std::nullopt;
    }
    const LineJson& doc = *parsed;
    Reader in{doc, fileName, problems};
    const json& root = doc.Value();
    if (!root.is_object()) {
        in.Fail("", "world.json holds one object");
        return std::nullopt;
    }
    WorldData data;
    data.File = fileName;
    in.Keys(root, "",
            {"Legend", "Templates", "BorderTemplates", "FloorTemplates", "LoadingSections", "LoadingPoolSize",
             "LevelDefs", "EnemyDefs", "notes"});
    if (root.contains("Legend")) {
        SectionTemplateLoader::ParseLegend(doc, "/Legend", fileName, data.Legend, problems);
    } else {
        in.Fail("", "world.json needs the shared 'Legend'");
    }
    in.Names(root, "Templates", data.Templates, true);
    in.Names(root, "BorderTemplates", data.BorderTemplates, true);
    in.Names(root, "FloorTemplates", data.FloorTemplates, true);
    in.Names(root, "LoadingSections", data.LoadingSections, false);
    data.TemplatesLine = doc.LineOf("/Templates");
    data.BorderTemplatesLine = doc.LineOf("/BorderTemplates");
    data.LevelDefsLine = doc.LineOf("/LevelDefs");
    for (size_t i = 0; i < data.LoadingSections.size(); ++i) {
        data.LoadingSectionLines.push_back(doc.LineOf(LineJson::Child("/LoadingSections", i)));
    }
    in.Int(root, "", "LoadingPoolSize", data.LoadingPoolSize, 0);

    if (auto it = root.find("LevelDefs"); it != root.end()) {
        if (!it->is_array()) {
            in.Fail("/LevelDefs", "'LevelDefs' must be a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string p = LineJson::Child("/LevelDefs", i);
                const json& v = (*it)[i];
                if (!v.is_object()) {
                    in.Fail(p, "a level definition is an object");
                    continue;
                }
                in.Keys(v, p, {"Connection", "SectionCount", "Width", "EnemyCount"});
                LevelDef d;
                auto connection = v.find("Connection");
                if (connection == v.end() || !connection->is_string()) {
                    in.Fail(p, "a level definition needs its 'Connection' section");
                } else {
                    d.Connection = connection->get<std::string>();
                }
                in.Int(v, p, "SectionCount", d.SectionCount, 0);
                in.Int(v, p, "EnemyCount", d.EnemyCount, 0);
                if (in.Int(v, p, "Width", d.Width, 5) && (d.Width < 5 || d.Width % 2 == 0)) {
                    in.Fail(LineJson::Child(p, "Width"), "a level width is an odd number of at least 5");
                }
                data.LevelDefs.push_back(d);
                data.LevelDefLines.push_back(doc.LineOf(p));
            }
        }
    }
    if (auto it = root.find("EnemyDefs"); it != root.end()) {
        if (!it->is_array()) {
            in.Fail("/EnemyDefs", "'EnemyDefs' must be a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string p = LineJson::Child("/EnemyDefs", i);
                const json& v = (*it)[i];
                if (!v.is_object()) {
                    in.Fail(p, "an enemy definition is an object");
                    continue;
                }
                in.Keys(v, p, {"EnemyTag", "MinLevelIndex", "MaxLevelIndex"});
                EnemyDef d;
                auto tag = v.find("EnemyTag");
                std::optional<EnemyTag> parsedTag;
                if (tag != v.end() && tag->is_string()) parsedTag = ParseEnemyTag(tag->get<std::string>());
                if (!parsedTag) {
                    in.Fail(p, "an enemy definition needs a known 'EnemyTag'");
                } else {
                    d.EnemyTag = *parsedTag;
                }
                in.Int(v, p, "MinLevelIndex", d.MinLevelIndex, 0);
                in.Int(v, p, "MaxLevelIndex", d.MaxLevelIndex, 0);
                data.EnemyDefs.push_back(d);
            }
        }
    }
    if (in.Failed()) return std::nullopt;
    return data;
}

void WorldData::ApplyTo(World& world) const {
    auto kinds = [](const std::vector<std::string>& names) {
        std::vector<engine::PrefabRef> out;
        for (const auto& name : names) {
            if (auto prefab = ObjectKinds::Find(name)) {
                out.push_back(prefab);
            } else {
                engine::Log::Error("world.json names the unknown kind " + name);
            }
        }
        return out;
    };
    world.Templates = kinds(Templates);
    world.BorderTemplates = kinds(BorderTemplates);
    world.FloorTemplates = kinds(FloorTemplates);
    world.LevelDefs = LevelDefs;
    world.EnemyDefs = EnemyDefs;
    world.LoadingPoolSize = LoadingPoolSize;
}

}  // namespace game
