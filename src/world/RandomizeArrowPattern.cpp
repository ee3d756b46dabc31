/*
 * Turns a randomly drawn pattern of shots and pauses into the shooter's first delay and its list
 * of gaps between shots, then shifts the start by a random number of beats.
 */
#include "world/RandomizeArrowPattern.h"

#include "engine/core/Log.h"
#include "world/BeatBlocks.h"
#include "world/WorldRandom.h"

namespace game {

void RandomizeArrowPattern::Randomize(TileMap* section) {
    auto* shooter = GetComponent<ShooterBlock>();
    if (!shooter) return;
    if (Patterns.empty()) {
        engine::Log::Error("RandomizeArrowPattern without patterns", &Owner());
        return;
    }
    const std::string& pattern = Patterns[WorldRandom::Range(0, static_cast<int>(Patterns.size()))];
    const bool doubleShot = pattern.rfind("101", 0) == 0;
    for (const auto& ref : DisableOnDoublePattern) {
        if (engine::Object* o = ref.Get()) o->SetActive(!doubleShot);
    }
    std::vector<float> intervals;
    float sum = 0;
    bool first = true;
    for (char c : pattern) {
        // At 0.4 seconds per beat, "0110" gives Offset 0.4 and a gap of 0.4; the closing gap is
        // 0.8 + 0.4 = 1.2, so the gaps add up to the pattern's four beats, 1.6.
        if (c == '1') {
            if (first) {
                shooter->Offset = sum;
            } else {
                intervals.push_back(sum);
            }
            first = false;
            sum = 0;
        }
        sum += SecondsPerBeat;
    }
    // The wrap-around gap back to the first shot of the next cycle.
    intervals.push_back(sum + shooter->Offset);
    // Shifted only after the closing gap was computed, since that gap needs the pattern's own
    // lead-in.
    shooter->Offset +=
        SecondsPerBeat * static_cast<float>(WorldRandom::Range(0, static_cast<int>(pattern.size())));
    shooter->Period = std::move(intervals);
}

}  // namespace game
