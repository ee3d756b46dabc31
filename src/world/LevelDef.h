#pragma once
// One level of a run: the connection section that opens it, how many weighted picks follow, the section
// width it uses and how many enemy kinds it draws.

#include <string>

namespace game {

struct LevelDef {
    std::string Connection;
    int SectionCount = 0;
    int Width = 0;
    int EnemyCount = 0;

    bool operator==(const LevelDef&) const = default;
};

}  // namespace game
