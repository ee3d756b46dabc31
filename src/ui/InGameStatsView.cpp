/*
 * Keeps the run's display in step with the game by polling. Each tick with a player present
 * compares coins and metres with the values last shown, then brings the mission counters and the
 * power-up icons up to date. Counters are reused by position and trimmed from the end, while the
 * icon strip is rebuilt whole, but only when the set of active items differs from the last one.
 */
#include "ui/InGameStatsView.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "progression/MissionManager.h"
#include "ui/ItemGetView.h"
#include "ui/MissionCounter.h"

namespace game {

void InGameStatsView::OnStarted() {
    GuiView::OnStarted();
    if (MissionCounter* counter = MissionCounterTemplate.Get()) counter->Owner().SetActive(false);
}

void InGameStatsView::OnTick() {
    GuiView::OnTick();
    const Digger* player = DiggerHost::Player();
    if (!player) return;

    // The remembered value starts at -1, so a count of zero is still written on the first tick.
    if (player->Coins != coins) {
        IncrementCoins(coins, player->Coins);
        coins = player->Coins;
    }
    const int m = SaveGame::Instance().ScoreMeters();
    if (m != meters) {
        IncrementMeters(meters, m);
        meters = m;
    }
    UpdateMissionCounters();
    UpdatePowerUps();
}

void InGameStatsView::UpdateMissionCounters() {
    const Digger* player = DiggerHost::Player();
    // A counter belongs to a position, not to a mission. When the first of three counted missions
    // drops out, the other two are set up on counters 0 and 1 and the third counter is removed.
    MissionSet* set =
        MissionManager::HasInstance() ? MissionManager::Instance().CurrentMissionSet() : nullptr;
    MissionCounter* source = MissionCounterTemplate.Get();
    size_t i = 0;
    // A dead player who is not waiting to be saved skips the loop, so i stays 0 and the trimming
    // below removes all counters.
    if (set && source && player && (!player->IsDead || player->WaitingSave)) {
        for (const MissionStatus& mission : set->Missions) {
            if (!source->ShouldCount(mission)) continue;
            if (i >= currentCounters.size()) {
                if (!source->Recipe) break;
                engine::Object* copy = engine::Instantiate(source->Recipe, source->Owner().Parent());
                MissionCounter* counter = copy ? copy->GetComponent<MissionCounter>() : nullptr;
                if (!counter) break;
                engine::Vector3 at = source->Owner().LocalPosition();
                // With a separation of 0.6 the third counter, i = 2, sits 1.2 below the template.
                at.y -= MissionCounterSeparation * static_cast<float>(i);
                copy->SetLocalPosition(at);
                copy->SetActive(true);
                currentCounters.emplace_back(counter);
            }
            if (MissionCounter* counter = currentCounters[i].Get()) counter->Setup(mission);
            ++i;
        }
    }
    while (currentCounters.size() > i) {
        if (MissionCounter* counter = currentCounters.back().Get()) engine::Destroy(&counter->Owner());
        currentCounters.pop_back();
    }
}

void InGameStatsView::Pop(const char* name) {
    // Beside the current timeline, so a coin pop neither cuts the metre pop short nor the view's
    // own intro or outro.
    if (!HasSequence(name)) return;
    // Stopped first so that a pop still running starts over for the new amount.
    StopSingle(name);
    PlaySingle(name);
}

void InGameStatsView::IncrementCoins(int oldValue, int newValue) {
    if (newValue > oldValue) {
        // The difference is taken in 64 bits because subtracting two ints could overflow.
        if (LocalizedText* pop = IncrementCoinsText.Get())
            pop->SetText("+" + std::to_string(std::int64_t{newValue} - oldValue));
        Pop(IncrementCoinsSequence);
    }
    if (LocalizedText* text = CoinsText.Get()) text->SetText(std::to_string(newValue));
}

void InGameStatsView::IncrementMeters(int oldValue, int newValue) {
    if (newValue > oldValue) {
        if (LocalizedText* pop = IncrementMeterText.Get())
            pop->SetText("+" + std::to_string(std::int64_t{newValue} - oldValue));
        Pop(IncrementMeterSequence);
    }
    if (LocalizedText* text = MeterText.Get()) text->SetText(std::to_string(newValue) + " m");
}

void InGameStatsView::UpdatePowerUps() {
    const Digger* player = DiggerHost::Player();
    const DiggerHost* host = DiggerHost::Find();
    const std::vector<ItemDef*> items = host && host->Items ? host->Items() : std::vector<ItemDef*>{};
    const bool alive = player && (!player->IsDead || player->WaitingSave);
    // The cap keeps each shift below within the 64 bits of the mask.
    const int count = std::min(static_cast<int>(items.size()), MaxPowerUps);

    // Bit i stands for the item at index i, so items 0 and 2 in effect give a mask of 5. For a
    // dead player not waiting to be saved it stays 0, which empties the strip.
    std::uint64_t mask = 0;
    if (alive) {
        for (int i = 0; i < count; ++i) {
            const ItemDef* item = items[static_cast<size_t>(i)];
            if (item && item->IsActive(player)) mask |= std::uint64_t{1} << i;
        }
    }
    if (mask == powerups) return;
    powerups = mask;

    engine::Object* strip = PowerUps.Get();
    if (!strip) return;
    // Copied before the loop, because destroying a child changes the strip's own list.
    std::vector<engine::Object*> old = strip->Children();
    for (engine::Object* child : old)
        engine::DestroyImmediate(child);
    if (!alive) return;

    // Counts the icons made rather than the items, so an active item without an icon leaves no
    // gap.
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (!(mask & (std::uint64_t{1} << i))) continue;
        const ItemDef* item = items[static_cast<size_t>(i)];
        const engine::Object* source = item ? item->Icon.Get() : nullptr;
        if (!source) continue;
        engine::Object* copy = ItemGetView::CopyIcon(*source, strip);
        // With 4 columns the sixth icon, k = 5, lands in column 1, row 1. In the single column
        // mode k = 2 gives row -2, so that column grows downwards for a positive separation.
        const int column = PowerUpCols == 0 ? k : PowerUpCols == -1 ? 0 : k % PowerUpCols;
        const int row = PowerUpCols == 0 ? 0 : PowerUpCols == -1 ? -k : k / PowerUpCols;
        copy->SetLocalScale(engine::Vector3::One() * PowerUpScale);
        copy->SetLocalPosition({PowerUpSeparation.x * static_cast<float>(column),
                                PowerUpSeparation.y * static_cast<float>(row), 0});
        ++k;
    }
    engine::Vector3 at = strip->LocalPosition();
    // Shifts the strip to centre a single row: three icons 0.4 apart sit at 0, 0.4 and 0.8, and
    // the strip moves to -0.4.
    at.x = PowerUpSeparation.x * static_cast<float>(1 - k) * 0.5f;
    strip->SetLocalPosition(at);
}

}  // namespace game
