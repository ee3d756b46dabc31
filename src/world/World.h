#pragma once
// The single world component: it owns the live sections and answers every question about the grid as
// a whole, keeps the matrices consistent when objects move, rolls the run of levels from the section
// catalogue and places sections. One class over several files by concern:
//   WorldGrid.cpp        grid queries and Move
//   WorldGeneration.cpp  run and level generation
//   WorldPlacement.cpp   turning a copy of a section template into a live section

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "game/SceneSingleton.h"
#include "world/Coord.h"
#include "world/EnemyDef.h"
#include "world/LevelDef.h"
#include "world/RunInfo.h"
#include "world/SectionInfo.h"

namespace game {

class TileMap;
class WorldObject;

// Tag -> how strongly it was used lately, for the weighted pick.
using TagCounts = std::map<std::string, int, std::less<>>;

class World : public SceneSingleton<World> {
public:
    // The Index of the next placed section; 0 after every restart.
    static inline int IndexSection = 0;

    // Scene data.
    std::vector<engine::PrefabRef> BorderTemplates;
    std::vector<engine::PrefabRef> FloorTemplates;
    // Templates looked up by name ("CoinCube", the blocks of the row fill).
    std::vector<engine::PrefabRef> Templates;
    int Width = 10;
    int Depth = 200;
    engine::Vector3 Separation{1.01f, 1.01f, 1.01f};
    // World y of the top edge of the next placed section.
    float FloorZero = 0;
    std::vector<EnemyDef> EnemyDefs;
    std::vector<LevelDef> LevelDefs;
    // Loading-section templates, one per level width: entry (Width - 5) / 2.
    std::vector<engine::PrefabRef> LoadingSections;
    int LoadingPoolSize = 1;
    // The live sections, top to bottom.
    std::vector<engine::Ref<TileMap>> Sections;
    bool Ready = false;
    // Whether the player has finished the tutorial; unset reads the saved game.
    std::function<bool()> TutorialCompleteSource;

    // Grid queries and moves (WorldGrid.cpp).

    // The live section with that Index; none for a negative index or a section that is gone.
    TileMap* GetSection(int index) const;
    WorldObject* GetTile(const game::Coord& c) const;
    // A live section holds the Section, the column is inside it and the row is not negative (the row may
    // lie below the section: normalize first where that matters).
    bool IsCoordValid(const game::Coord& c) const;
    game::Coord NormalizeCoord(const game::Coord& c) const;
    // World position of the cell centre; the row is not normalized.
    engine::Vector3 GetPositionFromCoord(const game::Coord& c) const;
    // The cell under a world position among the sections active in the last physics step, expressed in
    // the chosen section (the row may lie outside it).
    game::Coord GetCoordFromPosition(const engine::Vector3& p) const;
    // The matrix bookkeeping of a move; the object's Coord and parent are the caller's business.
    void Move(WorldObject* wo, const game::Coord& c);
    const std::vector<std::string>& BorderIds();
    const std::vector<std::string>& FloorIds();
    // The first entry of Templates with that name.
    engine::PrefabRef FindTemplate(std::string_view name) const;
    int MinActiveSection() const { return minActiveSection; }
    int MaxActiveSection() const { return maxActiveSection; }
    void SetActiveSectionRange(int minIndex, int maxIndex) {
        minActiveSection = minIndex;
        maxActiveSection = maxIndex;
    }

    // Run and level generation (WorldGeneration.cpp).

    void SetCatalogues(std::vector<SectionInfoRef> sections, std::vector<SectionInfoRef> connections);
    // Takes the catalogues of the scene's SectionContainer.
    void TakeCatalogues();
    const std::vector<SectionInfoRef>& SectionList() const { return sectionList; }
    const std::vector<SectionInfoRef>& ConnectionList() const { return connectionList; }
    void GenerateRun();
    LevelInfo GenerateLevel(const LevelDef& d);
    // A weighted pick in which recently used tags weigh less; none (with an error) from an empty list.
    SectionInfoRef ChooseSection(const std::vector<SectionInfoRef>& list, const TagCounts& counts);
    static void UpdateTagCount(TagCounts& counts, const std::vector<std::string>& lastSectionTags);
    const RunInfo& CurrentRun() const { return runInfo; }
    bool ShouldGenerateRun() const { return shouldGenerateRun; }
    void SetShouldGenerateRun(bool value) { shouldGenerateRun = value; }
    // Enemy kinds drawn lately; kept across levels, runs and restarts.
    std::vector<std::string>& UsedEnemyTags() { return usedEnemyTags; }
    bool TutorialComplete() const;
    // The enemy-kind shuffle draws from a clock-seeded generator per level; with a seed it draws from a
    // fixed sequence instead, so a run can be rolled again.
    void SetShuffleSeed(int seed) { shuffleSeeds.emplace(seed); }
    void UseClockForShuffle() { shuffleSeeds.reset(); }

    // Section placement (WorldPlacement.cpp).

    // Takes over a copy of a section template (or a pooled copy of the same name) and returns its TileMap.
    TileMap* GenerateSection(engine::Object* copy);
    // Numbers, links, positions and randomizes a section placed below previous.
    void InitializeSection(TileMap* tilemap, TileMap* previous, float emptyWeight);
    void FlipSection(TileMap* tilemap);
    // Runs Initialize of the section's switched-on grid objects, once.
    void InitializeTiles(TileMap* tilemap);
    void InitializeTileSides(TileMap* tilemap);
    int LevelIndex() const { return levelIndex; }
    void SetLevelIndex(int value) { levelIndex = value; }

private:
    engine::RandomGenerator NewShuffleGenerator();
    std::vector<std::string> TemplateIdsOf(const std::vector<engine::PrefabRef>& templates) const;
    int IndexOfLevel(const LevelDef& d) const;

    std::vector<SectionInfoRef> sectionList;
    std::vector<SectionInfoRef> connectionList;
    std::optional<std::vector<std::string>> borderIds;
    std::optional<std::vector<std::string>> floorIds;
    int levelIndex = -1;
    bool shouldGenerateRun = true;
    RunInfo runInfo;
    int minActiveSection = 0;
    int maxActiveSection = 0;
    std::vector<std::string> usedEnemyTags;
    std::optional<engine::RandomGenerator> shuffleSeeds;
};

}  // namespace game
