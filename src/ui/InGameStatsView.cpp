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
#include "ui/ItemGetView.h"

namespace game {

void InGameStatsView::OnTick() {
    GuiView::OnTick();
    const Digger* player = DiggerHost::Player();
    if (!player) return;

    if (player->Coins != coins) {
        IncrementCoins(coins, player->Coins);
        coins = player->Coins;
    }
    const int m = SaveGame::Instance().ScoreMeters();
    if (m != meters) {
        IncrementMeters(meters, m);
        meters = m;
    }
    UpdatePowerUps();
}

void InGameStatsView::Pop(const char* name) {
    // Beside the current timeline, so a coin pop neither cuts the metre pop short nor the view's
    // own intro or outro.
    if (!HasSequence(name)) return;
    StopSingle(name);
    PlaySingle(name);
}

void InGameStatsView::IncrementCoins(int oldValue, int newValue) {
    if (newValue > oldValue) {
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
    const int count = std::min(static_cast<int>(items.size()), MaxPowerUps);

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
    std::vector<engine::Object*> old = strip->Children();
    for (engine::Object* child : old)
        engine::DestroyImmediate(child);
    if (!alive) return;

    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (!(mask & (std::uint64_t{1} << i))) continue;
        const ItemDef* item = items[static_cast<size_t>(i)];
        const engine::Object* source = item ? item->Icon.Get() : nullptr;
        if (!source) continue;
        engine::Object* copy = ItemGetView::CopyIcon(*source, strip);
        const int column = PowerUpCols == 0 ? k : PowerUpCols == -1 ? 0 : k % PowerUpCols;
        const int row = PowerUpCols == 0 ? 0 : PowerUpCols == -1 ? -k : k / PowerUpCols;
        copy->SetLocalScale(engine::Vector3::One() * PowerUpScale);
        copy->SetLocalPosition({PowerUpSeparation.x * static_cast<float>(column),
                                PowerUpSeparation.y * static_cast<float>(row), 0});
        ++k;
    }
    engine::Vector3 at = strip->LocalPosition();
    at.x = PowerUpSeparation.x * static_cast<float>(1 - k) * 0.5f;
    strip->SetLocalPosition(at);
}

}  // namespace game
