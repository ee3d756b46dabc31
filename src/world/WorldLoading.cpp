#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "game/GameTime.h"
#include "game/Pool.h"
#include "world/Coin.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

namespace {

// The loading view stays up at least this long, so that it is seen.
constexpr double minLoadSeconds = 0.5;
// A frame slower than this during a load counts as slow for the watchdog.
constexpr double slowFrameSeconds = 0.05;
constexpr int initialCoinPool = 20;

// What a piece of the load counts for in a run that must play the same on any machine: an estimate
// from the cells of the section it handled, in milliseconds per cell as a release build spends them on
// an ordinary machine. A fresh copy of a section template costs about ten times what a copy kept from
// an earlier run does.
namespace cellCost {
constexpr double release = 0.011;
// A section still switched on has every component to switch off.
constexpr double releaseActive = 0.025;
constexpr double freshCopy = 0.045;
constexpr double keptCopy = 0.013;
constexpr double build = 0.0003;
constexpr double holdStill = 0.0075;
constexpr double place = 0.023;
constexpr double setUp = 0.0085;
// Destroying a copy, which the engine does at the end of the frame: dearer than making one, as a copy
// that was played in holds more objects than its template made (fill, coins, effects).
constexpr double destroy = 0.1;
}  // namespace cellCost
// Drawing the run from the catalogue, whatever its size.
constexpr double drawRunMs = 0.2;

double Cells(const TileMap* section) {
    return section ? static_cast<double>(section->Rows) * section->Columns : 0;
}

double Cells(const engine::Object* section) {
    return section ? Cells(section->GetComponent<TileMap>()) : 0;
}

// The load's share of each frame: after each piece of work, whether another one of the same cost still
// fits before the share ends (otherwise the load goes on in the next frame). In a deterministic run each
// piece counts its estimate instead of the time it took, so that the load takes the same frames on any
// machine, and a frame of dear pieces ends sooner than one of cheap ones.
class FrameShare {
public:
    explicit FrameShare(double milliseconds)
        : share(milliseconds), pieceStarted(engine::Time::SteadySeconds()) {}

    // laterMs: work the piece left for the end of the frame (copies destroyed), which counts in this
    // frame whatever the mode.
    bool Spent(double estimateMs, double laterMs = 0) {
        if (engine::Time::Deterministic()) {
            const long long frame = engine::Time::FrameCount();
            if (frame != pieceFrame) {
                pieceFrame = frame;
                countedMs = 0;
            }
            countedMs += estimateMs + laterMs;
            return countedMs + estimateMs >= share;
        }
        const double now = engine::Time::SteadySeconds();
        const long long frame = engine::Time::FrameCount();
        if (frame != pieceFrame) {
            pieceFrame = frame;
            laterInFrameMs = 0;
        }
        laterInFrameMs += laterMs;
        const double intoFrame = engine::Time::FrameElapsedMilliseconds() + laterInFrameMs;
        // A piece begun in an earlier frame counts from the start of this one.
        const double piece = std::min((now - pieceStarted) * 1000.0, intoFrame);
        pieceStarted = now;
        return intoFrame + piece >= share;
    }

private:
    double share;
    double pieceStarted;
    long long pieceFrame = -1;
    double countedMs = 0;
    double laterInFrameMs = 0;
};

}  // namespace

WorldHost* World::Host() const {
    return WorldHost::Find();
}

engine::PrefabRef World::CoinTemplate() const {
    return FindTemplate(Coin::PoolKey);
}

int World::LoadingIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(LevelDefs.size())) return -1;
    return (LevelDefs[index].Width - 5) / 2;
}

void World::OnStarted() {
    TakeCatalogues();
    for (auto& entry : sectionObject)
        entry.Reset();
    if (Pool::HasInstance()) {
        Pool& pool = Pool::Instance();
        engine::PrefabRef coin = CoinTemplate();
        if (!coin) engine::Log::Error("There is no CoinCube template: sections get no coins", &Owner());
        pool.WarmUp(Coin::PoolKey, coin, initialCoinPool);
        // Blocks made in a cell during play (the row fill, repairs) come from the pool as well, so that a
        // culled section can hand its fill back instead of destroying it.
        for (const auto& prefab : Templates) {
            if (prefab && prefab->Name() != Coin::PoolKey) pool.WarmUp(prefab->Name(), prefab, 0);
        }
    } else {
        engine::Log::Error("There is no Pool: sections, blocks and coins are not reused", &Owner());
    }
    Restart();
}

void World::ResetCounters() {
    IndexSection = 0;
    initializedPlayerPosition = false;
    nextIndexSection = 0;
    meters = 0;
    Ready = false;
    useLoadingSection = false;
    shouldGenerateRun = true;
    FloorZero = 0;
    levelIndex = -1;
}

void World::Restart() {
    ResetCounters();
    ClearSectionObjects();
    // From the bottom up, so that every section still has its neighbours when it is released; the new
    // load does it, spread over its first frames.
    for (auto it = Sections.rbegin(); it != Sections.rend(); ++it)
        releasing.push_back(*it);
    Sections.clear();
    nextSections.clear();
    lastUpdatedSection.Reset();
    minActiveSection = maxActiveSection = 0;

    if (loadSectionsRoutine.IsRunning()) loadSectionsRoutine.Stop();
    if (checkLoadingRoutine.IsRunning()) checkLoadingRoutine.Stop();
    isLoading = false;
    loadSectionsRoutine = StartRoutine(LoadSections());
}

bool World::IsLiveSection(const engine::Object* o) const {
    return std::any_of(Sections.begin(), Sections.end(),
                       [o](const engine::Ref<TileMap>& s) { return s && &s->Owner() == o; });
}

void World::ClearSectionObjects() {
    for (auto& entry : sectionObject) {
        engine::Object* o = entry.Get();
        entry.Reset();
        // Live sections leave with the stack; a copy that went on to the pool or the idle store is not ours.
        if (!o || IsLiveSection(o) || o->Parent() != &Owner()) continue;
        ReleaseSection(o);
    }
}

engine::Routine World::LoadSections() {
    ClearSectionObjects();
    isLoading = true;
    if (checkLoadingRoutine.IsRunning()) checkLoadingRoutine.Stop();
    checkLoadingRoutine = StartRoutine(CheckLoadingPerformance());
    FrameShare share(LoadBudgetMs);
    // The loading view's least time counts from here.
    const double start = engine::Time::RealtimeSinceStartup();

    // The sections of the run before go first, as much of them in a frame as its share allows.
    for (size_t i = 0; i < releasing.size(); ++i) {
        if (TileMap* section = releasing[i].Get()) {
            const double cells = Cells(section);
            const double perCell =
                section->Owner().ActiveInHierarchy() ? cellCost::releaseActive : cellCost::release;
            const int idleBefore = IdleSectionCount();
            const bool pooled = Pool::HasInstance() && Pool::Instance().ContainsKey(section->Owner().Name());
            ReleaseSection(&section->Owner());
            // A copy that did not join the store was destroyed, or made room by pushing an older one out.
            const bool gone = !pooled && IdleSectionCount() <= idleBefore;
            if (share.Spent(cells * perCell, gone ? cells * cellCost::destroy : 0) &&
                i + 1 < releasing.size())
                co_await engine::NextFrame{};
        }
    }
    releasing.clear();

    const int n = levelIndex + 1;
    if (shouldGenerateRun) GenerateRun();
    if (n >= static_cast<int>(runInfo.LevelInfos.size())) {
        engine::Log::Error("Missing level index " + std::to_string(n), &Owner());
        isLoading = false;
        co_return;
    }
    const std::vector<SectionInfoRef> level = runInfo.LevelInfos[n].SectionInfos;
    const int count = std::min(maxSections, static_cast<int>(level.size()));
    if (count == 0) {
        engine::Log::Error("Level " + std::to_string(n) + " has no sections to load", &Owner());
        isLoading = false;
        co_return;
    }

    // The work goes on while the loading view is up: each step does as much as the frame's share of
    // time allows (one piece at least) and carries on in the next frame; the world is ready in the
    // frame of the last piece (or the next one when that frame's share is spent), but not before the
    // least time the loading view stays up. Drawing the run is a piece as well.
    if (share.Spent(drawRunMs)) co_await engine::NextFrame{};

    if (n < static_cast<int>(LevelDefs.size())) {
        const int entry = LoadingIndex(n);
        const bool known =
            entry >= 0 && entry < static_cast<int>(LoadingSections.size()) && LoadingSections[entry];
        if (!known) {
            engine::Log::Error("There is no loading section for level " + std::to_string(n) + " (width " +
                                   std::to_string(LevelDefs[n].Width) + ")",
                               &Owner());
        } else if (Pool::HasInstance()) {
            const engine::PrefabRef loading = LoadingSections[entry];
            co_await Pool::Instance().WarmUpRoutine(loading->Name(), loading, LoadingPoolSize);
        }
    }

    // The copies.
    ClearSectionObjects();
    for (int j = 0; j < count; ++j) {
        const SectionInfoRef& info = level[j];
        if (!info || !info->Template) {
            engine::Log::Error(
                "Level " + std::to_string(n) + " has no template at position " + std::to_string(j), &Owner());
            continue;
        }
        const int idleBefore = IdleSectionCount();
        engine::Object* copy = TakeSectionCopy(info->Template);
        sectionObject[j] = copy;
        const bool kept = IdleSectionCount() < idleBefore;
        if (share.Spent(Cells(copy) * (kept ? cellCost::keptCopy : cellCost::freshCopy)))
            co_await engine::NextFrame{};
    }

    // The sections built.
    nextSections.clear();
    for (int j = 0; j < count; ++j) {
        if (engine::Object* copy = sectionObject[j].Get()) {
            const double cells = Cells(copy);
            // The placement may trade the copy for a pooled one.
            if (TileMap* section = GenerateSection(copy)) {
                sectionObject[j] = &section->Owner();
                section->DontDestroy = false;
                nextSections.emplace_back(section);
            }
            if (share.Spent(cells * cellCost::build)) co_await engine::NextFrame{};
        }
    }

    useLoadingSection = false;
    levelIndex = n;
    // The grid objects sit still while their sections are placed around them.
    std::vector<engine::Ref<WorldObject>> heldStill;
    for (const auto& ref : nextSections) {
        TileMap* section = ref.Get();
        if (!section) continue;
        for (WorldObject* wo : section->Owner().GetComponentsInChildren<WorldObject>(true)) {
            if (wo->Enabled() && SwitchedOnWithin(wo->Owner(), section->Owner())) {
                wo->SetEnabled(false);
                heldStill.emplace_back(wo);
            }
        }
        if (share.Spent(Cells(section) * cellCost::holdStill)) co_await engine::NextFrame{};
    }

    // One share of empty cells for the whole load: between 1/3 and 3.5 against a plain block.
    const float r = WorldRandom::Range(-2.0f, 2.5f);
    const float emptyWeight = r <= 0 ? -1.0f / (r - 1.0f) : r + 1.0f;

    // The sections placed, top to bottom.
    for (const auto& ref : nextSections) {
        if (TileMap* section = ref.Get()) {
            TileMap* previous = Sections.empty() ? nullptr : Sections.back().Get();
            Sections.emplace_back(section);
            InitializeSection(section, previous, emptyWeight);
            if (share.Spent(Cells(section) * cellCost::place)) co_await engine::NextFrame{};
        }
    }

    // Their blocks set up, once the last section's bottom sides are known.
    if (!Sections.empty()) InitializeTileSides(Sections.back().Get());
    for (const auto& ref : nextSections) {
        InitializeTiles(ref.Get());
        if (share.Spent(Cells(ref.Get()) * cellCost::setUp)) co_await engine::NextFrame{};
    }

    while (engine::Time::RealtimeSinceStartup() - start < minLoadSeconds)
        co_await engine::NextFrame{};

    SpawnCoins(nullptr);
    for (const auto& ref : heldStill) {
        if (WorldObject* wo = ref.Get()) wo->SetEnabled(true);
    }
    isLoading = false;
    nextIndexSection = count;
    Ready = true;
    useLoadingSection = true;
}

engine::Routine World::CheckLoadingPerformance() {
    // Every load is watched: the game's loads all begin with no run under way (the first before any
    // run, the others from a restart, which ends the run first).
    const WorldHost* host = Host();
    if (!host || !host->GuiReady || !host->GuiReady()) co_return;
    int slowFrames = 0;
    while (isLoading) {
        const double before = engine::Time::RealtimeSinceStartup();
        co_await engine::NextFrame{};
        if (engine::Time::RealtimeSinceStartup() - before > slowFrameSeconds) ++slowFrames;
        if (slowFrames > 1 && !GameTime::Paused()) {
            GameTime::Pause();
            if (WorldHost* h = Host(); h && h->ShowLoadingView) h->ShowLoadingView();
            UpdateLoadingSections();
        }
    }
    WorldHost* h = Host();
    const bool pauseViewVisible = h && h->PauseViewVisible && h->PauseViewVisible();
    if (GameTime::Paused() && !pauseViewVisible) GameTime::Resume();
    if (h && h->LoadingViewVisible && h->LoadingViewVisible() && h->HideLoadingView) h->HideLoadingView();
}

}  // namespace game
