#pragma once
// Checks section files and the set of them for what generation needs: every level's connection and
// loading section, enough sections for the first load, no draw of enemy kinds that leaves a level
// nothing to pick, and a first section with its markers and a free gift cell.

#include <filesystem>
#include <vector>

#include "world/SectionProblem.h"

namespace game {

class SectionLibrary;
struct WorldData;

class SectionChecker {
public:
    // The problems of world.json, of each file of the folder and of the set; empty when all is well.
    static std::vector<SectionProblem> Check(const std::filesystem::path& sectionsDir,
                                             const std::filesystem::path& worldFile);
    // The set checks alone.
    static std::vector<SectionProblem> CheckSet(const SectionLibrary& library, const WorldData& data);

    // The cell where the daily gift is placed in the first section.
    static constexpr int GiftX = 5;
    static constexpr int GiftY = 3;
    // Sections the first load builds.
    static constexpr int FirstLoadSections = 12;
};

}  // namespace game
