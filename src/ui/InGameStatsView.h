#pragma once
// The head-up display of a run: the run's coins and the depth in metres, each with a "+N" pop when
// it grows, the icons of the power-ups in effect and a counter for each mission of the level that is
// counted in the run. It polls its values every frame, also while hidden (a hidden view keeps
// ticking), and writes a text only when its value changes.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace game {

class MissionCounter;

class InGameStatsView : public GuiView {
public:
    static constexpr const char* IncrementCoinsSequence = "IncrementCoins";
    static constexpr const char* IncrementMeterSequence = "IncrementMeter";
    // Icons are tracked as bits of one mask; items past this many are not shown.
    static constexpr int MaxPowerUps = 64;

    engine::Ref<LocalizedText> CoinsText;
    engine::Ref<LocalizedText> IncrementCoinsText;
    engine::Ref<LocalizedText> MeterText;
    engine::Ref<LocalizedText> IncrementMeterText;
    // Parent of the power-up icons.
    engine::Ref<engine::Object> PowerUps;
    float PowerUpScale = 0.5f;
    engine::Vector2 PowerUpSeparation{0.4f, 0.4f};
    // Icons per row; 0: one row; -1: one column.
    int PowerUpCols = 4;
    engine::Ref<engine::Object> MissionCounterParent;
    // Copied per counted mission, each a separation lower than the one before; off itself.
    engine::Ref<MissionCounter> MissionCounterTemplate;
    float MissionCounterSeparation = 0.6f;

    void OnStarted() override;
    void OnTick() override;
    // The live counters, in mission order.
    const std::vector<engine::Ref<MissionCounter>>& CurrentCounters() const { return currentCounters; }

    // The values last shown (-1 before the first).
    int ShownCoins() const { return coins; }
    int ShownMeters() const { return meters; }

private:
    void IncrementCoins(int oldValue, int newValue);
    void IncrementMeters(int oldValue, int newValue);
    void UpdatePowerUps();
    void UpdateMissionCounters();
    // Restarts a pop beside whatever else the view plays.
    void Pop(const char* name);

    int coins = -1;
    int meters = -1;
    std::uint64_t powerups = 0;
    std::vector<engine::Ref<MissionCounter>> currentCounters;
};

}  // namespace game
