#pragma once
// The single world component: it owns the live sections and answers every question about the grid as
// a whole, keeps the matrices consistent when objects move, rolls the run of levels from the section
// catalogue and places sections. One class over several files by concern:
//   WorldGrid.cpp        grid queries and Move
//   WorldGeneration.cpp  run and level generation
//   WorldPlacement.cpp   turning a copy of a section template into a live section
//   WorldLoading.cpp     start, restart and the first load over several frames
//   WorldStreaming.cpp   streaming, culling, the depth count and the reuse of section copies
//   CoinPlacement.cpp    scattering coins over the empty cells of built sections

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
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
class WorldHost;
class WorldObject;

// Tag -> how strongly it was used lately, for the weighted pick.
using TagCounts = std::map<std::string, int, std::less<>>;

class World : public SceneSingleton<World> {
public:
    // The Index of the next placed section; 0 after every restart.
    static inline int IndexSection = 0;
    // Sections built by the first load of a run.
    static constexpr int maxSections = 12;
    // Culled copies kept for reuse at most, about one stack's worth; beyond it the copy released longest
    // ago is destroyed. Without a bound the store ends up keeping every template at its busiest.
    static constexpr int maxIdleSections = maxSections;
    // Depth steps at which a new level starts and the ad block may show.
    static constexpr int MetersPerLevel = 50;
    static constexpr int MetersPerAdCube = 150;

    // Scene data.
    std::vector<engine::PrefabRef> BorderTemplates;
    // Background holders, one of which a new section copy gets when it has none (by its name).
    std::vector<engine::PrefabRef> BackgroundSets;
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
    // Milliseconds into a frame after which a load leaves the rest of its work for the next frame (it
    // does one piece of work a frame at least).
    double LoadBudgetMs = 5;
    // The live sections, top to bottom.
    std::vector<engine::Ref<TileMap>> Sections;
    bool Ready = false;

    // Lifecycle: start takes the catalogues, fills the coin pool and restarts; each frame counts the
    // depth, each physics step streams, switches sections on and culls (WorldLoading.cpp,
    // WorldStreaming.cpp).
    void OnStarted() override;
    void OnTick() override;
    void OnPhysicsTick() override;

    // Loading (WorldLoading.cpp).

    // Resets the world for a new game and starts the first load.
    void Restart();
    // The first load: the first level's first 12 sections over several frames, then Ready.
    engine::Routine LoadSections();
    // Pauses the game behind the loading view while a load is slow.
    engine::Routine CheckLoadingPerformance();
    // Releases every copy of the first load that is not a live section, and forgets them all.
    void ClearSectionObjects();
    // From the start of a load until it has finished.
    bool IsLoading() const { return isLoading; }
    // The entry of LoadingSections for a level's width; -1 for a level that does not exist.
    int LoadingIndex(int index) const;

    // Streaming and culling (WorldStreaming.cpp).

    // Appends one section below the stack; with newLevel it opens a new level and rolls a new run.
    void CreateNewSection(bool newLevel);
    // Appends a section when the bottom of the view nears the end of the stack (one at most per call).
    void UpdateLoadingSections();
    // The sections built by the current load, then every streamed section, in the order of Sections.
    const std::vector<engine::Ref<TileMap>>& NextSections() const { return nextSections; }
    // The character's depth in metres since the run's start height.
    int Meters() const { return meters; }
    bool NeedNewLevel() const { return needNewLevel; }
    int NextIndexSection() const { return nextIndexSection; }
    // A copy of a section template ready to place: a culled copy of the same template put back as it
    // was built, else a new copy named as the template.
    engine::Object* TakeSectionCopy(const engine::PrefabRef& sectionTemplate);
    // Takes a section out of play: off, coins back, and its copy kept for reuse (or handed to the
    // pool that knows its name, or destroyed when it cannot be reused or the store is full).
    void ReleaseSection(engine::Object* section);
    // Culled copies waiting to be reused, of every template.
    int IdleSectionCount() const;
    // Credits the end of every level whose opening section the character has reached, after counting
    // the enemies still alive above that section (each section is counted once, here or when culled).
    void CreditLevelEnds();

    // Coin placement (CoinPlacement.cpp).

    // Coins over the section's empty cells; with none, over the first load's sections.
    void SpawnCoins(TileMap* currentSection);
    // Appends the section's rows of candidate cells.
    void ProcessSection(TileMap* currentSection,
                        std::vector<std::vector<game::Coord>>& potentialCoinPositions);
    // The cell is empty or breakable and walled in on both sides by unbreakable blocks or coins.
    bool UnbreakableSides(game::Coord q) const;
    static bool IsUnbreakableOrCoin(const WorldObject* wo);
    // Whether o and each of its parents below root is switched on itself, whatever root's own state (a
    // section waits switched off until it comes into view).
    static bool SwitchedOnWithin(const engine::Object& o, const engine::Object& root);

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
    // Puts a run rolled elsewhere (a replay, a tool) in place of the current one.
    void SetRun(RunInfo run) {
        runInfo = std::move(run);
        shouldGenerateRun = false;
    }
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
    // Where a section sits on a narrower one, the cells of its last row that lie above no cell get the
    // side wall, as the walls step in at the entrance: nothing digs, walks or falls into them, and so
    // nothing leaves the grid there. A cell already closed by a block that neither breaks nor moves
    // keeps it.
    void CloseHangingCells(TileMap* upper);
    // Runs Initialize of the section's switched-on grid objects, once.
    void InitializeTiles(TileMap* tilemap);
    void InitializeTileSides(TileMap* tilemap);
    int LevelIndex() const { return levelIndex; }
    void SetLevelIndex(int value) { levelIndex = value; }

private:
    WorldHost* Host() const;
    // The view's world y at a viewport height, at the camera's distance from z = 0; false without a camera.
    bool ViewY(float viewportY, float& y) const;
    void ResetCounters();
    bool IsLiveSection(const engine::Object* o) const;
    void RemoveSectionAt(size_t position);
    // Adds the section's switched-on enemies that are not broken to the level's count of enemies left
    // alive, the first time only.
    void CountEnemiesLeft(TileMap& section);
    engine::PrefabRef CoinTemplate() const;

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

    // Loading and streaming state.
    bool useLoadingSection = false;
    bool isLoading = false;
    engine::RoutineHandle loadSectionsRoutine;
    engine::RoutineHandle checkLoadingRoutine;
    std::vector<engine::Ref<TileMap>> nextSections;
    // The sections of the run before a restart, bottom first, released by the new load a share of a
    // frame at a time.
    std::vector<engine::Ref<TileMap>> releasing;
    std::array<engine::Ref<engine::Object>, maxSections> sectionObject;
    int nextIndexSection = 0;
    int meters = 0;
    bool needNewLevel = false;
    bool initializedPlayerPosition = false;
    engine::Vector3 initialPlayerPosition;
    float topOffset = 0.1f;
    int nextNewSection = 3;
    engine::Ref<TileMap> lastUpdatedSection;
    // Culled section copies by template name, kept switched off under idleHolder until reused; each
    // with the number of its release, so that the oldest goes first when the store is full.
    struct IdleSection {
        engine::Ref<engine::Object> Copy;
        long long Released = 0;
    };
    void TrimIdleSections();
    std::unordered_map<std::string, std::vector<IdleSection>> idleSections;
    engine::Ref<engine::Object> idleHolder;
    long long idleReleases = 0;
};

}  // namespace game
