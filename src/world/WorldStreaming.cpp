/*
 * Keeps a vertical stack of tile sections around the camera view while the player descends. Each
 * physics tick credits finished levels, appends at most one section below, then culls from the
 * top. Sections is ordered from top to bottom, and both level crediting and culling rely on that
 * order. OnTick turns the player's depth into the score and raises needNewLevel, which the next
 * append consumes. A culled section goes to the pool, to a store of idle copies kept by name, or
 * is destroyed, and TakeSectionCopy looks in that store before instantiating.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "game/SaveGame.h"
#include "world/BuiltState.h"
#include "world/Coin.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

namespace {

constexpr int coinsKeptForStreaming = 12;
// The bottom of the view may come this close to the watched section's bottom edge before the next
// section is appended.
constexpr float streamingMargin = 2;

bool StartsWithTransition(std::string_view name) {
    return name.starts_with("Transition");
}

// The section's bottom edge lies more than its own height above the top of the view.
bool WellAbove(const TileMap& section, float viewTop) {
    // The extra 1 per row demands a gap of Rows units under the bottom edge. With TileHeight 1 and
    // 10 rows, a section at y 50 ends at y 40 and counts as well above once the view's top is
    // under 30.
    const float top = section.Owner().Position().y;
    return top - static_cast<float>((section.TileHeight + 1) * section.Rows) > viewTop;
}

// Truncated toward zero, saturating instead of overflowing.
int TruncateMeters(float v) {
    // The test is negated so that NaN, which fails both comparisons, also lands here and yields
    // INT_MIN. As a float INT_MAX rounds up to 2147483648, so the upper comparison must stay
    // strict for the cast to be defined.
    if (!(v > static_cast<float>(INT_MIN) && v < static_cast<float>(INT_MAX)))
        return v > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

// Gives the world height of a viewport row, 0 being the bottom and 1 the top, on the plane z = 0,
// which is why the camera's own |z| serves as the distance. Without a host or camera it returns
// false and leaves y untouched.
bool World::ViewY(float viewportY, float& y) const {
    const WorldHost* host = Host();
    const engine::Camera* camera = host ? host->GameCamera() : nullptr;
    if (!camera) return false;
    const float distance = std::fabs(camera->Owner().Position().z);
    y = camera->ViewportToWorldPoint({0.5f, viewportY, distance}).y;
    return true;
}

void World::OnTick() {
    if (!Ready) return;
    WorldHost* host = Host();
    if (!host || !host->RunStarted()) return;
    const WorldObject* player = host->Player();
    // A dead character's depth is the run's score: the end-of-run screen banks it and clears it, and
    // the body tumbling on must not write it back.
    if (!player || player->Broken()) return;
    const engine::Vector3 position = player->Owner().Position();
    // The first tick with a living player fixes the origin for the whole depth count, so it must
    // come before meters is computed.
    if (!initializedPlayerPosition) {
        initialPlayerPosition = position;
        initializedPlayerPosition = true;
    }
    // Depth grows as y falls: from a start at y 3 to y -9.5 gives 12.5, stored as 12. Above the
    // start the value is negative.
    meters = TruncateMeters(-(position.y - initialPlayerPosition.y));
    SaveGame& save = SaveGame::Instance();
    if (save.ScoreMeters() != meters) save.SetScoreMeters(meters);
    // Zero divides evenly too, so the flag is already raised at the start of a run. It stays up
    // until CreateNewSection takes it, however many ticks later that is. Both divisors must be
    // nonzero.
    if (meters % MetersPerLevel == 0) needNewLevel = true;
    if (meters % MetersPerAdCube == 0) host->CanShowAdCube = true;
}

void World::OnPhysicsTick() {
    if (!Ready) return;
    // Runs before culling, because a section that is culled leaves the list with its OpensLevel
    // flag and could no longer complete the level above it.
    CreditLevelEnds();
    float viewTop = 0;
    float viewBottom = 0;
    const bool haveView = ViewY(1 - topOffset, viewTop) && ViewY(0, viewBottom);
    UpdateLoadingSections();
    if (!haveView) return;

    // Culling stops above the chicken's section while it follows the character.
    int bound = INT_MAX;
    WorldHost* host = Host();
    if (const WorldObject* chicken = host ? host->Chicken() : nullptr; chicken && !chicken->Broken())
        bound = chicken->Coord.Section;

    // Only the top of the stack is culled: a short section below a tall one goes out of reach first, and
    // culling it alone would cut the stack in two.
    size_t cullable = 0;
    // Counts the run of sections at the top that may go. Emptied references are counted as well,
    // so that a dead entry does not shield the sections beneath it. The first live section that is
    // too near, at or past the chicken's, or marked DontDestroy ends the run.
    while (cullable < Sections.size()) {
        const TileMap* section = Sections[cullable].Get();
        if (section && !(WellAbove(*section, viewTop) && section->Index < bound && !section->DontDestroy))
            break;
        ++cullable;
    }

    int lowest = INT_MAX;
    int highest = INT_MIN;
    // Walks from the bottom up: erasing position p shifts just the entries already visited, so
    // both p and cullable stay valid.
    for (size_t p = Sections.size(); p-- > 0;) {
        TileMap* section = Sections[p].Get();
        if (!section) {
            RemoveSectionAt(p);
            continue;
        }
        engine::Object& root = section->Owner();
        const float top = root.Position().y;
        const bool below = top + static_cast<float>(section->TileHeight) < viewBottom;
        const bool above = WellAbove(*section, viewTop);
        if (p < cullable) {
            // Must precede the release, since the enemies are read from the section's children as
            // the run left them.
            CountEnemiesLeft(*section);
            // Released while still live, so that its background pieces find their section.
            ReleaseSection(&root);
            RemoveSectionAt(p);
            continue;
        }
        // A section that was left switched off, for instance one still too far below, is switched
        // on when it comes within reach. The active check keeps the background from being set up
        // again each tick.
        if (!below && !above && !root.ActiveSelf()) {
            root.SetActive(true);
            section->SetupBackground();
        }
        if (root.ActiveSelf()) {
            lowest = std::min(lowest, section->Index);
            highest = std::max(highest, section->Index);
        }
    }
    // No section on: no cell answers a position.
    if (lowest > highest) lowest = highest = -1;
    minActiveSection = lowest;
    maxActiveSection = highest;
}

// Looks at the switches from the object up to, but not including, root. An enemy in a section that
// is itself switched off is therefore still counted, while one under a disabled group inside the
// section is not.
bool World::SwitchedOnWithin(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p && p != &root; p = p->Parent()) {
        if (!p->ActiveSelf()) return false;
    }
    return true;
}

// Adds a section's surviving enemies to the host's tally once. Both CreditLevelEnds and culling
// call this, in either order, and the flag keeps the second call from counting the same enemies
// again.
void World::CountEnemiesLeft(TileMap& section) {
    if (section.EnemiesCounted) return;
    section.EnemiesCounted = true;
    WorldHost* host = Host();
    if (!host) return;
    const engine::Object& root = section.Owner();
    for (const WorldObject* wo : root.GetComponentsInChildren<WorldObject>(true)) {
        if (wo->IsEnemy() && SwitchedOnWithin(wo->Owner(), root) && !wo->Broken())
            host->EnemiesLeftAliveInLevel += 1;
    }
}

// Completes a level when the player reaches or passes the section that opens the next one. The
// comparison is by index, so a player who falls through that section between two ticks still
// triggers it.
void World::CreditLevelEnds() {
    WorldHost* host = Host();
    const WorldObject* player = host ? host->Player() : nullptr;
    if (!player) return;
    for (size_t p = 0; p < Sections.size(); ++p) {
        TileMap* opening = Sections[p].Get();
        if (!opening || !opening->OpensLevel || player->Coord.Section < opening->Index) continue;
        // Cleared before the callback, so each opening section completes its level once.
        opening->OpensLevel = false;
        // Everything above the opening section belongs to what the player has left, so its enemies
        // must be in the tally before LevelComplete reads it.
        for (size_t q = 0; q < p; ++q) {
            if (TileMap* above = Sections[q].Get()) CountEnemiesLeft(*above);
        }
        if (host->LevelComplete) host->LevelComplete();
    }
}

// Watches one section and appends another when the view has moved far enough past it. The watched
// section is kept between ticks until an append or its own release resets it.
void World::UpdateLoadingSections() {
    if (!useLoadingSection) return;
    float viewBottom = 0;
    if (!ViewY(0, viewBottom)) return;
    if (!lastUpdatedSection) {
        const size_t count = Sections.size();
        if (count > 3) {
            // Counted back from the end: with 5 sections and nextNewSection 2, Sections[3] is
            // watched. nextNewSection must lie between 1 and the section count.
            lastUpdatedSection = Sections[count - static_cast<size_t>(nextNewSection)];
        } else if (count > 0) {
            lastUpdatedSection = Sections.back();
        }
    }
    const TileMap* watched = lastUpdatedSection.Get();
    if (!watched) return;
    const float bottom =
        watched->Owner().Position().y - static_cast<float>(watched->TileHeight * watched->Rows);
    // A watched section at y -20 with TileHeight 1 and 10 rows ends at y -30, so the append comes
    // once the view's bottom is under -32.
    if (viewBottom < bottom - streamingMargin) {
        CreateNewSection(needNewLevel);
        // Reset even when CreateNewSection returned without adding anything, so the next tick
        // chooses again and can try the following position.
        lastUpdatedSection.Reset();
    }
}

// Picks the next entry of the current level, or draws a level first when newLevel is set, and
// builds it under the last section. The position advances before any early return, so a failed or
// skipped entry is not retried at once.
void World::CreateNewSection(bool newLevel) {
    nextIndexSection += 1;
    std::vector<SectionInfoRef> list;
    if (newLevel) {
        needNewLevel = false;
        const int levels = static_cast<int>(runInfo.LevelInfos.size());
        // The last level is never drawn.
        const int a = WorldRandom::Range(0, levels - 1);
        levelIndex = a;
        // This is a copy, so nothing GenerateRun does to runInfo can change the choice made for
        // this section.
        if (a < levels) list = runInfo.LevelInfos[a].SectionInfos;
        // Level 0 starts at position 1, where the connection list may supply the entry; other
        // levels start with their own connection at 0.
        nextIndexSection = a == 0 ? 1 : 0;
        GenerateRun();
    } else if (levelIndex >= 0 && levelIndex < static_cast<int>(runInfo.LevelInfos.size())) {
        list = runInfo.LevelInfos[levelIndex].SectionInfos;
    }
    if (list.empty()) {
        engine::Log::Error("Missing level index " + std::to_string(levelIndex), &Owner());
        return;
    }
    // Position 0, the connection, is not repeated.
    if (nextIndexSection >= static_cast<int>(list.size())) nextIndexSection = 1;
    SectionInfoRef entry =
        nextIndexSection < static_cast<int>(list.size()) ? list[nextIndexSection] : nullptr;
    if (levelIndex == 0 && nextIndexSection == 1 && !connectionList.empty()) entry = connectionList.back();
    if (!entry || !entry->Template) {
        engine::Log::Error("Level " + std::to_string(levelIndex) + " has no section at position " +
                               std::to_string(nextIndexSection),
                           &Owner());
        return;
    }

    // Read before the new section is appended, as afterwards back() would be the new section
    // itself. It is null for an empty stack or a dead last entry.
    TileMap* previous = Sections.empty() ? nullptr : Sections.back().Get();
    // Two transitions in a row: the second one's position is used up without a section.
    if (StartsWithTransition(entry->TemplateName()) && previous &&
        StartsWithTransition(previous->Owner().Name()))
        return;

    engine::Object* copy = TakeSectionCopy(entry->Template);
    TileMap* section = GenerateSection(copy);
    if (!section) {
        if (copy && !copy->IsDestroyed()) engine::Destroy(copy);
        return;
    }
    nextSections.emplace_back(section);
    Sections.emplace_back(section);
    InitializeSection(section, previous, 1);
    InitializeTiles(section);
    // A reused copy may carry these flags from its last use, so both are set here: the first lets
    // culling take it, the second marks it for CreditLevelEnds.
    section->DontDestroy = false;
    section->OpensLevel = newLevel;
    section->Owner().SetActive(true);
    InitializeTileSides(section);
    section->SetupBackground();
    if (Pool::HasInstance()) Pool::Instance().WarmUp(Coin::PoolKey, CoinTemplate(), coinsKeptForStreaming);
    SpawnCoins(section);
}

// Takes the section out of both lists without releasing its object; that is up to the caller. A
// position past the end is ignored.
void World::RemoveSectionAt(size_t position) {
    if (position >= Sections.size()) return;
    // The pointer is read before the erase, because it is the key for finding the same section in
    // nextSections.
    TileMap* section = Sections[position].Get();
    Sections.erase(Sections.begin() + static_cast<std::ptrdiff_t>(position));
    // Both lists hold the same sections in the same order; by identity, in case they ever differ.
    auto it = std::find_if(nextSections.begin(), nextSections.end(),
                           [section](const engine::Ref<TileMap>& s) { return s.Get() == section; });
    if (it != nextSections.end()) nextSections.erase(it);
}

// Returns an idle copy of this very template if there is one, otherwise a new instance. The name
// finds the candidates, but the stored template decides, since two templates can share a name.
engine::Object* World::TakeSectionCopy(const engine::PrefabRef& sectionTemplate) {
    if (!sectionTemplate) return nullptr;
    if (auto it = idleSections.find(sectionTemplate->Name()); it != idleSections.end()) {
        auto& idle = it->second;
        // Searches from the most recently released copy back, which also keeps the remaining
        // positions valid while entries are erased.
        for (size_t i = idle.size(); i-- > 0;) {
            engine::Object* copy = idle[i].Copy.Get();
            const auto* built = copy ? copy->GetComponent<BuiltState>() : nullptr;
            const engine::PrefabRef from = built ? built->Template.lock() : nullptr;
            // Another template of the same name: keep its copies while it lives.
            if (copy && from && from != sectionTemplate) continue;
            idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(i));
            if (!copy) continue;
            // The template this copy was built from no longer exists, so no later request can
            // match it.
            if (!from) {
                engine::Destroy(copy);
                continue;
            }
            copy->SetParent(&Owner(), false);
            copy->SetPosition(Owner().Position());
            copy->SetRotation(Owner().Rotation());
            return copy;
        }
    }
    engine::Object* copy =
        engine::Instantiate(*sectionTemplate, Owner().Position(), Owner().Rotation(), &Owner());
    if (!copy) return nullptr;
    // Reused and pooled by its template's name.
    copy->SetName(sectionTemplate->Name());
    if (TileMap* map = copy->GetComponent<TileMap>(); map && !map->Background && !BackgroundSets.empty()) {
        // Hashing the name gives a template the same background set for each new copy during a
        // run: a hash of 17 with 5 sets picks set 2.
        const size_t pick = std::hash<std::string>{}(sectionTemplate->Name()) % BackgroundSets.size();
        if (const engine::PrefabRef& set = BackgroundSets[pick]) map->Background = set->Build(copy);
    }
    auto* built = copy->AddComponent<BuiltState>();
    built->Template = sectionTemplate;
    // Captured last, once the name and background are in place, so that BuiltState sees the
    // finished copy. ReleaseSection later calls Restore on it.
    built->Capture();
    return copy;
}

// Detaches a section from its neighbours and switches it off, then tries three destinations in
// order: the pool if it knows the name, the idle store if the built state can be restored, and
// destruction. Releasing null, a destroyed object or an already idle copy does nothing.
void World::ReleaseSection(engine::Object* root) {
    if (!root || root->IsDestroyed()) return;
    if (idleHolder && root->Parent() == idleHolder.Get()) return;
    TileMap* section = root->GetComponent<TileMap>();
    if (section) {
        // The neighbours must not reach into a copy that will be used elsewhere.
        if (TileMap* next = section->NextMap.Get(); next && next->PreviousMap.Get() == section)
            next->PreviousMap.Reset();
        if (TileMap* previous = section->PreviousMap.Get(); previous && previous->NextMap.Get() == section)
            previous->NextMap.Reset();
        if (lastUpdatedSection.Get() == section) lastUpdatedSection.Reset();
    }
    root->SetActive(false);
    // The pooled pieces go back before the section does, so that none stays inside an idle copy.
    if (section && section->HasBackground) section->FreeBackground();

    Pool* pool = Pool::HasInstance() ? Pool::GetInstance() : nullptr;
    if (pool && pool->ContainsKey(root->Name())) {
        if (section) section->FreeCoins();
        pool->Free(root);
        return;
    }
    auto* built = root->GetComponent<BuiltState>();
    if (built && built->Restore()) {
        if (!idleHolder) {
            engine::Object* holder = engine::Object::Create("IdleSections", &Owner());
            holder->SetActive(false);
            idleHolder = holder;
        }
        root->SetParent(idleHolder.Get(), false);
        // The growing counter stamps each release, so a smaller number means a longer idle time;
        // TrimIdleSections relies on this.
        idleSections[root->Name()].push_back({root, ++idleReleases});
        TrimIdleSections();
        return;
    }
    if (section) section->FreeCoins();
    engine::Destroy(root);
}

// Drops dead references, then destroys the longest idle copies, across all names, until the limit
// holds. With a limit of 2 and stamps 4, 7 and 9, the copy stamped 4 goes.
void World::TrimIdleSections() {
    for (auto& [name, copies] : idleSections)
        std::erase_if(copies, [](const IdleSection& s) { return !s.Copy; });
    while (IdleSectionCount() > maxIdleSections) {
        std::vector<IdleSection>* oldestIn = nullptr;
        size_t oldest = 0;
        for (auto& [name, copies] : idleSections) {
            for (size_t i = 0; i < copies.size(); ++i) {
                if (!oldestIn || copies[i].Released < (*oldestIn)[oldest].Released) {
                    oldestIn = &copies;
                    oldest = i;
                }
            }
        }
        // Nothing is left to remove, which ends the loop even for a negative limit.
        if (!oldestIn) return;
        engine::Object* copy = (*oldestIn)[oldest].Copy.Get();
        oldestIn->erase(oldestIn->begin() + static_cast<std::ptrdiff_t>(oldest));
        if (copy && !copy->IsDestroyed()) engine::Destroy(copy);
    }
}

int World::IdleSectionCount() const {
    int count = 0;
    for (const auto& [name, copies] : idleSections) {
        for (const auto& idle : copies)
            count += static_cast<bool>(idle.Copy);
    }
    return count;
}

}  // namespace game
