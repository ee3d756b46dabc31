/*
 * Draws a whole run in advance: for each level, which enemies may appear and which sections follow
 * one another. GenerateRun takes the levels in the order of their definitions, which matters
 * because usedEnemyTags carries over from one level to the next. GenerateLevel narrows the
 * catalogue by width and enemy tags, then alternates ChooseSection with UpdateTagCount, so that
 * each pick changes the odds of the next. The catalogues and definitions must be in place first;
 * the result waits in runInfo for LoadSections.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "game/SaveGame.h"
#include "world/EnemyTag.h"
#include "world/SectionContainer.h"
#include "world/World.h"
#include "world/WorldRandom.h"

namespace game {

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The first section loading builds the first level's first sections in one go.
constexpr int firstLoadSections = 12;

}  // namespace

void World::SetCatalogues(std::vector<SectionInfoRef> sections, std::vector<SectionInfoRef> connections) {
    sectionList = std::move(sections);
    connectionList = std::move(connections);
}

void World::TakeCatalogues() {
    if (!SectionContainer::HasInstance()) {
        engine::Log::Error("There is no SectionContainer: the world has no sections to pick from", &Owner());
        return;
    }
    SectionContainer& container = SectionContainer::Instance();
    SetCatalogues(container.SectionList, container.ConnectionList);
}

bool World::TutorialComplete() const {
    return SaveGame::Instance().TutorialComplete();
}

// With shuffleSeeds set, each call uses up one seed, so the same seeds and the same order of
// levels repeat the same shuffles.
engine::RandomGenerator World::NewShuffleGenerator() {
    if (shuffleSeeds) return engine::RandomGenerator(shuffleSeeds->Next());
    return engine::RandomGenerator::FromClock();
}

// Identity is tried before equality: two levels may have equal definitions, and comparing values
// first would give the later one the index, and so the enemy range, of the earlier. A copy still
// finds the first equal entry; -1 means no match.
int World::IndexOfLevel(const LevelDef& d) const {
    for (size_t i = 0; i < LevelDefs.size(); ++i) {
        if (&LevelDefs[i] == &d) return static_cast<int>(i);
    }
    for (size_t i = 0; i < LevelDefs.size(); ++i) {
        if (LevelDefs[i] == d) return static_cast<int>(i);
    }
    return -1;
}

void World::GenerateRun() {
    RunInfo run;
    run.LevelInfos.reserve(LevelDefs.size());
    for (const LevelDef& d : LevelDefs)
        run.LevelInfos.push_back(GenerateLevel(d));
    if (run.LevelInfos.empty()) {
        engine::Log::Error("There are no level definitions: the run is empty", &Owner());
    } else if (static_cast<int>(run.LevelInfos.front().SectionInfos.size()) < firstLoadSections) {
        engine::Log::Error("The first level has " +
                               std::to_string(run.LevelInfos.front().SectionInfos.size()) +
                               " sections; the first load needs " + std::to_string(firstLoadSections),
                           &Owner());
    }
    // The run is stored even after an error above, and later loads draw from it until
    // ResetCounters sets the flag again.
    runInfo = std::move(run);
    shouldGenerateRun = false;
}

LevelInfo World::GenerateLevel(const LevelDef& d) {
    const int index = IndexOfLevel(d);

    std::vector<std::string> allowed;
    for (EnemyTag tag : AllEnemyTags) {
        // A tag without a definition is never excluded. Where a tag has several, every one must
        // admit the level: ranges 0 to 5 and 8 to 12 together admit none.
        bool excluded = std::any_of(EnemyDefs.begin(), EnemyDefs.end(), [&](const EnemyDef& def) {
            return def.EnemyTag == tag && (index < def.MinLevelIndex || index >= def.MaxLevelIndex);
        });
        if (!excluded) allowed.emplace_back(EnemyTagName(tag));
    }
    std::vector<std::string> candidates;
    for (const auto& name : allowed) {
        if (!Contains(usedEnemyTags, name)) candidates.push_back(name);
    }
    // With one unused name or none left, the rotation starts over from all allowed names. Two are
    // still used as they are, so an EnemyCount of 3 then draws only two.
    if (candidates.size() <= 1) {
        usedEnemyTags.clear();
        candidates = allowed;
    }

    // A key per name from this level's own generator, then a stable sort by key.
    engine::RandomGenerator shuffle = NewShuffleGenerator();
    std::vector<std::pair<int, std::string>> keyed;
    keyed.reserve(candidates.size());
    for (auto& name : candidates)
        keyed.emplace_back(shuffle.Next(), std::move(name));
    // Equal keys keep the order of AllEnemyTags, so the keys alone settle the result.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A negative EnemyCount becomes 0 before the cast; as a size_t it would be huge and select
    // every candidate.
    const size_t count = std::min(keyed.size(), static_cast<size_t>(std::max(d.EnemyCount, 0)));
    std::vector<std::string> chosen;
    for (size_t i = 0; i < count; ++i)
        chosen.push_back(keyed[i].second);
    // From index 10 on these two come on top of EnemyCount and regardless of their EnemyDefs
    // ranges.
    if (index >= 10) {
        chosen.emplace_back(EnemyTagName(EnemyTag::FireballThrower));
        chosen.emplace_back(EnemyTagName(EnemyTag::Thwomp));
    }
    usedEnemyTags.insert(usedEnemyTags.end(), chosen.begin(), chosen.end());

    std::vector<SectionInfoRef> eligible;
    for (const auto& entry : sectionList) {
        if (!entry || entry->Width != d.Width) continue;
        // Tags that are not enemy names never bar a section, but each enemy tag it carries must be
        // among the chosen.
        bool allowedTags = std::all_of(entry->Tags.begin(), entry->Tags.end(), [&](const std::string& tag) {
            return !IsEnemyTagName(tag) || Contains(chosen, tag);
        });
        if (allowedTags) eligible.push_back(entry);
    }
    if (eligible.empty()) engine::Log::Error("There are no selectable sections given the design restictions");

    TagCounts counts;
    for (const auto& entry : eligible) {
        for (const auto& tag : entry->Tags)
            counts.emplace(tag, 0);
    }

    LevelInfo level;
    level.EnemyTags = chosen;
    auto connection =
        std::find_if(connectionList.begin(), connectionList.end(),
                     [&](const SectionInfoRef& e) { return e && e->TemplateName() == d.Connection; });
    if (connection != connectionList.end()) {
        level.SectionInfos.push_back(*connection);
    } else {
        engine::Log::Error("There is no connection section named " + d.Connection);
    }
    // The tutorial is added to SectionCount, not taken from it: with a count of 12, connection and
    // tutorial make 14 sections.
    if (!TutorialComplete() && d.Width == 5) {
        auto tutorial = std::find_if(sectionList.begin(), sectionList.end(), [](const SectionInfoRef& e) {
            return e && e->TemplateName() == "Tutorial";
        });
        if (tutorial != sectionList.end()) {
            level.SectionInfos.push_back(*tutorial);
        } else {
            engine::Log::Error("There is no section named Tutorial");
        }
    }
    if (!eligible.empty()) {
        for (int i = 0; i < d.SectionCount; ++i) {
            // The pick cannot be null, as eligible is not empty and holds no null entries. Its
            // tags must be counted before it is moved away.
            SectionInfoRef pick = ChooseSection(eligible, counts);
            UpdateTagCount(counts, pick->Tags);
            level.SectionInfos.push_back(std::move(pick));
        }
    }
    return level;
}

SectionInfoRef World::ChooseSection(const std::vector<SectionInfoRef>& list, const TagCounts& counts) {
    if (list.empty()) {
        engine::Log::Error("ChooseSection called with no sections to choose from");
        return nullptr;
    }
    float total = 0;
    for (const auto& entry : list) {
        if (!entry) continue;
        float weight = entry->Weight;
        for (const auto& tag : entry->Tags) {
            // Each tag counted twice or more divides the weight by its count: weight 1 with counts
            // 3 and 2 becomes 1/6. Counts of 0 and 1 change nothing.
            auto it = counts.find(tag);
            if (it != counts.end() && it->second >= 2) weight *= 1.0f / static_cast<float>(it->second);
        }
        entry->ComputedWeight = weight;
        total += weight;
    }
    // A draw in proportion to weight: with weights 1 and 3, r = 2.5 leaves 1.5 after the first
    // entry and falls below 0 at the second, which is returned.
    float r = WorldRandom::Range(0.0f, total);
    SectionInfoRef last;
    for (const auto& entry : list) {
        if (!entry) continue;
        last = entry;
        r -= entry->ComputedWeight;
        if (r <= 0) return entry;
    }
    // Rounding can leave r just above 0 after the last entry, which is then the answer; it is null
    // if the list held only null entries.
    return last;
}

// Counts fall before the new tags rise. A tag picked once stands at 3, then 2, then 1 while other
// picks lack it, so it is held back for two draws; picked twice running, it reaches 5.
void World::UpdateTagCount(TagCounts& counts, const std::vector<std::string>& lastSectionTags) {
    for (auto& [tag, count] : counts) {
        if (count > 0) count -= 1;
    }
    for (const auto& tag : lastSectionTags)
        counts[tag] += 3;
}

}  // namespace game
