#include <algorithm>
#include <climits>
#include <typeinfo>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/BuiltState.h"
#include "world/TileMap.h"
#include "world/World.h"

namespace game {

namespace {

// The budget of a release that is to be over within the call.
constexpr int allAtOnce = INT_MAX;
// Turning an object on again below a root that is off changes nothing else: four count as one.
constexpr int switchBacksPerObject = 4;
// Destroying an object costs about twice what switching it off does.
constexpr int destroyCost = 2;

// A component that acts while it is on even far out of view: a per-frame hook (walking, falling,
// shooting, glowing) or a sound that plays.
bool Acts(const engine::Component& c) {
    if (c.TickHooks() != 0) return true;
    return typeid(c) == typeid(engine::AudioSource) && static_cast<const engine::AudioSource&>(c).IsPlaying();
}

// Turns off every component below o (o included) that acts, where the tree is on.
void DisableActing(engine::Object& o, std::vector<engine::Ref<engine::Component>>& disabled) {
    for (const auto& c : o.Components()) {
        if (c->IsAlive() && c->Enabled() && Acts(*c)) {
            c->SetEnabled(false);
            disabled.emplace_back(c.get());
        }
    }
    for (engine::Object* child : o.Children()) {
        if (!child->IsDestroyed() && child->ActiveInHierarchy()) DisableActing(*child, disabled);
    }
}

}  // namespace

void World::ReleaseSection(engine::Object* root) {
    if (!root || root->IsDestroyed() || IsIdleOrReleasing(*root)) return;
    SectionRelease release = BeginRelease(*root, false);
    int all = allAtOnce;
    Continue(release, all);
}

void World::ReleaseSectionOverFrames(engine::Object* root, bool countEnemies) {
    if (!root || root->IsDestroyed() || IsIdleOrReleasing(*root)) return;
    releases.push_back(BeginRelease(*root, countEnemies));
    SectionRelease& release = releases.back();
    // Out of the grid from now on: nothing in it may act until it is off. What does not act waits.
    if (root->ActiveInHierarchy()) {
        DisableActing(*root, release.Disabled);
        release.Walk.Start(*root);
    }
}

World::SectionRelease World::BeginRelease(engine::Object& root, bool countEnemies) {
    SectionRelease release;
    release.Root = &root;
    release.Released = ++idleReleases;
    TileMap* section = root.GetComponent<TileMap>();
    release.Section = section;
    if (section) {
        // The neighbours must not reach into a copy that will be used elsewhere.
        if (TileMap* next = section->NextMap.Get(); next && next->PreviousMap.Get() == section)
            next->PreviousMap.Reset();
        if (TileMap* previous = section->PreviousMap.Get(); previous && previous->NextMap.Get() == section)
            previous->NextMap.Reset();
        if (lastUpdatedSection.Get() == section) lastUpdatedSection.Reset();
        // Counted here or on the way out, once.
        release.CountEnemies = countEnemies && !section->EnemiesCounted;
        if (countEnemies) section->EnemiesCounted = true;
    }
    return release;
}

void World::SwitchOffNext(SectionRelease& release, engine::Object& root) {
    // Each object goes off by itself after everything below it, the root last; the enemies are
    // counted on the way, as they are before anything above them goes off.
    engine::Object* o = release.Walk.Started() ? release.Walk.Next(true) : nullptr;
    if (!o || o == &root) {
        if (release.CountEnemies && release.Walk.Started()) {
            CountEnemiesOn(root, root);
        } else if (release.CountEnemies) {
            CountEnemiesBelow(root, root);
        }
        release.CountEnemies = false;
        root.SetActive(false);
        release.Walk = {};
        release.Next = SectionRelease::Step::SwitchBack;
        return;
    }
    if (release.CountEnemies) CountEnemiesOn(*o, root);
    if (o->ActiveSelf()) {
        o->SetActive(false);
        release.SwitchedOff.emplace_back(o);
    }
}

void World::FinishSwitchingOff() {
    for (SectionRelease& release : releases) {
        engine::Object* root = release.Root.Get();
        while (root && !root->IsDestroyed() && release.Next == SectionRelease::Step::SwitchOff)
            SwitchOffNext(release, *root);
    }
}

void World::ContinueReleases(int budget) {
    while (budget > 0 && !releases.empty()) {
        if (Continue(releases.front(), budget)) releases.pop_front();
    }
}

void World::FinishReleases() {
    while (!releases.empty()) {
        int all = allAtOnce;
        if (Continue(releases.front(), all)) releases.pop_front();
    }
}

bool World::Continue(SectionRelease& release, int& budget) {
    using Step = SectionRelease::Step;
    engine::Object* root = release.Root.Get();
    if (!root || root->IsDestroyed()) return true;
    TileMap* section = release.Section.Get();
    const bool all = budget == allAtOnce;
    while (budget > 0) {
        switch (release.Next) {
            case Step::SwitchOff:
                SwitchOffNext(release, *root);
                --budget;
                break;
            case Step::SwitchBack:
                // The copy keeps the on/off state of its parts as they were in play, as if only its
                // root had been switched off.
                for (int i = 0; i < switchBacksPerObject; ++i) {
                    if (!release.SwitchedOff.empty()) {
                        if (engine::Object* o = release.SwitchedOff.back().Get()) o->SetActive(true);
                        release.SwitchedOff.pop_back();
                    } else if (!release.Disabled.empty()) {
                        if (engine::Component* c = release.Disabled.back().Get()) c->SetEnabled(true);
                        release.Disabled.pop_back();
                    }
                }
                if (release.SwitchedOff.empty() && release.Disabled.empty()) release.Next = Step::Background;
                --budget;
                break;
            case Step::Background:
                // The pooled pieces go back before the section does, so that none stays inside an
                // idle copy.
                if (section && section->HasBackground && !all && release.Row < section->Rows) {
                    section->FreeBackgroundRow(release.Row++);
                    budget -= std::max(1, section->Columns);
                    break;
                }
                if (section && section->HasBackground) section->FreeBackground();
                if (Pool* pool = Pool::HasInstance() ? Pool::GetInstance() : nullptr;
                    pool && pool->ContainsKey(root->Name())) {
                    if (section) section->FreeCoins();
                    pool->Free(root);
                    return true;
                }
                if (auto* built = root->GetComponent<BuiltState>()) {
                    built->BeginRestore();
                    release.Next = Step::Restore;
                } else {
                    if (section) section->FreeCoins();
                    release.Next = Step::Destroy;
                }
                --budget;
                break;
            case Step::Restore: {
                auto* built = root->GetComponent<BuiltState>();
                const auto progress = built ? built->ContinueRestore(budget) : BuiltState::Progress::Failed;
                if (progress == BuiltState::Progress::Pending) break;
                if (progress == BuiltState::Progress::Done) {
                    KeepIdle(*root, release.Released);
                    return true;
                }
                if (section) section->FreeCoins();
                release.Next = Step::Destroy;
                break;
            }
            case Step::Destroy:
                if (all) {
                    engine::Destroy(root);
                    return true;
                }
                // Children first, so that each goes by itself.
                if (!release.Walk.Started()) release.Walk.Start(*root);
                if (engine::Object* o = release.Walk.Next(false)) {
                    engine::Destroy(o);
                    budget -= destroyCost;
                    if (o == root) return true;
                } else {
                    engine::Destroy(root);
                    return true;
                }
                break;
        }
    }
    return false;
}

void World::KeepIdle(engine::Object& root, long long released) {
    auto& copies = idleSections[root.Name()];
    const auto at = std::upper_bound(copies.begin(), copies.end(), released,
                                     [](long long r, const IdleSection& s) { return r < s.Released; });
    copies.insert(at, {&root, released});
    TrimIdleSections();
}

bool World::IsIdleOrReleasing(const engine::Object& o) const {
    for (const SectionRelease& release : releases) {
        if (release.Root.Get() == &o) return true;
    }
    if (auto it = idleSections.find(o.Name()); it != idleSections.end()) {
        for (const IdleSection& idle : it->second) {
            if (idle.Copy.Get() == &o) return true;
        }
    }
    return false;
}

void World::TrimIdleSections() {
    for (auto& [name, copies] : idleSections)
        std::erase_if(copies, [](const IdleSection& s) { return !s.Copy; });
    while (IdleSectionCount() > maxIdleSections) {
        std::vector<IdleSection>* oldestIn = nullptr;
        for (auto& [name, copies] : idleSections) {
            if (!copies.empty() && (!oldestIn || copies.front().Released < oldestIn->front().Released))
                oldestIn = &copies;
        }
        if (!oldestIn) return;
        engine::Object* copy = oldestIn->front().Copy.Get();
        const long long released = oldestIn->front().Released;
        oldestIn->erase(oldestIn->begin());
        if (!copy || copy->IsDestroyed()) continue;
        // Out of the store at once, destroyed a piece at a time.
        SectionRelease doomed;
        doomed.Root = copy;
        doomed.Released = released;
        doomed.Next = SectionRelease::Step::Destroy;
        releases.push_back(std::move(doomed));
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
