#pragma once
// The world's authored settings from data/world.json: the loading sections, the level definitions and
// the enemy definitions. The block kinds, their legend letters and which of them are side walls and
// floors are not here: they come from the registered kinds (ObjectKinds).
//
//   {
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
#include "world/SectionProblem.h"

namespace game {

class World;

struct WorldData {
    std::string File = "world.json";
    std::vector<std::string> LoadingSections;
    int LoadingPoolSize = 1;
    std::vector<LevelDef> LevelDefs;
    std::vector<EnemyDef> EnemyDefs;

    // Lines of the entries, for the set checks.
    std::vector<int> LevelDefLines;
    std::vector<int> LoadingSectionLines;
    int LevelDefsLine = 0;

    // nullopt when the file cannot be used; each problem is appended.
    static std::optional<WorldData> Load(const std::filesystem::path& file,
                                         std::vector<SectionProblem>& problems);
    static std::optional<WorldData> Parse(std::string_view text, const std::string& fileName,
                                          std::vector<SectionProblem>& problems);

    // The world's level and enemy definitions, and its templates, side walls and floors from the
    // registered block kinds.
    void ApplyTo(World& world) const;
};

}  // namespace game
