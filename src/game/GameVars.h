#pragma once
// Tuning constants shared by several parts of the game. All compile-time: nothing writes them. The
// tuning of one class stays with it as its named constants (the swipes': SwipeRecognizer and
// GameInput::SwipeMinimumDistanceCm).

#include <array>

#include "engine/core/DateTime.h"

namespace game {

class GameVars {
    using TimeSpan = engine::TimeSpan;

public:
    // Coin totals of the end-of-run prize jar.
    static constexpr std::array<int, 2> PrizeCoins{500000, 1000000};
    static constexpr TimeSpan SaveMeMaxDuration{6 * TimeSpan::TicksPerSecond};
    static constexpr TimeSpan MinTimeBetweenAds{90 * TimeSpan::TicksPerSecond};
    static constexpr int CoinsPerLevel = 500;
    static constexpr int MissionCount = 3;
    // Item cost factor by store level 0..10.
    static constexpr std::array<float, 11> StoreLevelMultiplier{1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f,
                                                                1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
    static constexpr int SaveMesPerFlask = 10;
    // Hours of the day between which reminders may make a sound.
    static constexpr int NotificationSoundStart = 10;
    static constexpr int NotificationSoundEnd = 22;
    // The character's protection after a revival.
    static constexpr TimeSpan SaveInvulnerabilityTime{500 * TimeSpan::TicksPerMillisecond};
    static constexpr std::array<TimeSpan, 3> Reminders{TimeSpan{1 * TimeSpan::TicksPerDay},
                                                       TimeSpan{5 * TimeSpan::TicksPerDay},
                                                       TimeSpan{14 * TimeSpan::TicksPerDay}};
    static constexpr int StartSaveMeCoins = 0;
    static constexpr int CharacterDealSaveMeCoins = 5;
    static constexpr TimeSpan FirstTimeBetweenGifts{10 * TimeSpan::TicksPerMinute};
    static constexpr TimeSpan TimeBetweenGifts{24 * TimeSpan::TicksPerHour};
    static constexpr float CharacterGiftChance = 0.15f;
    static constexpr float ChickenGiftChance = 0.15f;
    static constexpr TimeSpan LuckyTimeCooldown{3 * TimeSpan::TicksPerMinute};
    static constexpr TimeSpan FirstTimeBetweenRateUs{7 * TimeSpan::TicksPerMinute};
    static constexpr TimeSpan TimeBetweenRateUs{7 * TimeSpan::TicksPerDay};

    // Two kills within this many seconds of game time make a combo (the game object counts it, the
    // character's hits judge by it).
    static constexpr float ComboWindow = 0.8f;
    // The death routine makes a continue offer only while Game::CountDied, the offers made so far, is
    // at most this. It is 0 at launch and 1 after every restart: three offers in the first run after
    // launch, two in every later run.
    static constexpr int SaveMeOfferMaxCountDied = 2;
};

}  // namespace game
