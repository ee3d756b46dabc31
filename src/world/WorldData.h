#pragma once
// The world's authored settings from data/world.json: the legend every section grid shares, the
// template lists, the loading sections, the level definitions and the enemy definitions.
//
//   {
//     "Legend": {".": "", "#": "SideWall", "o": "Cube", ...},
//     "Templates": ["Cube", ...], "BorderTemplates": ["SideWall"], "FloorTemplates": ["Cube", ...],
//     "LoadingSections": ["Loading5", "Loading7", "Loading9"], "LoadingPoolSize": 1,
//     "LevelDefs": [{"Connection": "Start", "SectionCount": 12, "Width": 5, "EnemyCount": 2}, ...],
//     "EnemyDefs": [{"EnemyTag": "Crab", "MinLevelIndex": 0, "MaxLevelIndex": 10}, ...]
//   }

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/EnemyDef.h"
#include "world/LevelDef.h"
#include "world/SectionLegend.h"
#include "world/SectionProblem.h"

namespace game {

class World;

struct WorldData {
    std::string File = "world.json";
    SectionLegend Legend;
    std::vector<std::string> Templates;
    std::vector<std::string> BorderTemplates;
    std::vector<std::string> FloorTemplates;
    std::vector<std::string> LoadingSections;
    int LoadingPoolSize = 1;
    std::vector<LevelDef> LevelDefs;
    std::vector<EnemyDef> EnemyDefs;

    // Lines of the entries, for the set checks.
    std::vector<int> LevelDefLines;
    std::vector<int> LoadingSectionLines;
    int TemplatesLine = 0;
    int BorderTemplatesLine = 0;
    int LevelDefsLine = 0;

    // nullopt when the file cannot be used; each problem is appended.
    static std::optional<WorldData> Load(const std::filesystem::path& file,
                                         std::vector<SectionProblem>& problems);
    static std::optional<WorldData> Parse(std::string_view text, const std::string& fileName,
                                          std::vector<SectionProblem>& problems);

    // The world's templates by kind name, and its level and enemy definitions.
    void ApplyTo(World& world) const;
};

}  // namespace game
