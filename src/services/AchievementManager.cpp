/*
 * Turns scores, mission levels and story events into one-time unlocks. The Notify methods first
 * call Init, which fills the flag map from the saved game and builds the threshold tables, then
 * pass matching types to CheckBooleanAchievement. That gate sets the flag, writes it to the saved
 * game and starts the back end's routine. Calls from outside arrive through the hooks that
 * OnCreated puts in ServicesHost.
 */
#include "services/AchievementManager.h"

#include "game/SaveGame.h"
#include "player/Characters.h"
#include "services/ServicesHost.h"

namespace game {

AchievementManager::AchievementManager() : implementation(std::make_unique<AndroidImplementation>()) {}

void AchievementManager::OnCreated() {
    SceneSingleton<AchievementManager>::OnCreated();
    // The end-of-run screen and the missions reach the unlock rules through the host; what a test
    // put in place first stays.
    ServicesHost::GameServices& g = ServicesHost::Instance().Games;
    // Looked up at call time, so the hooks hold no pointer to this object and do nothing while no
    // instance exists.
    auto manager = [] { return HasInstance() ? GetInstance() : nullptr; };
    if (!g.NotifyScore)
        g.NotifyScore = [manager](int score) {
            if (AchievementManager* m = manager()) m->NotifyScore(score);
        };
    if (!g.NotifyMissionLevel)
        g.NotifyMissionLevel = [manager](int level) {
            if (AchievementManager* m = manager()) m->NotifyMissionLevel(level);
        };
}

void AchievementManager::OnStarted() {
    Init();
}

int AchievementManager::AchievedCount() {
    int n = 0;
    for (int i = 0; i < AchievementCount; ++i)
        n += Achieved(static_cast<AchievementType>(i)) ? 1 : 0;
    return n;
}

bool AchievementManager::Achieved(AchievementType type) const {
    auto it = achieved.find(type);
    return it != achieved.end() && it->second;
}

void AchievementManager::Init() {
    // An empty map means the flags are not loaded yet. ReportAllAchieved gives every type an
    // entry, even a false one, so later calls skip this.
    if (achieved.empty()) ReportAllAchieved();
    if (scoreAchievemnts.empty()) {
        scoreAchievemnts = {
            {AchievementType::BestScore120000, 120000}, {AchievementType::BestScore90000, 90000},
            {AchievementType::BestScore60000, 60000},   {AchievementType::BestScore30000, 30000},
            {AchievementType::BestScore24000, 24000},   {AchievementType::BestScore18000, 18000},
            {AchievementType::BestScore12000, 12000},   {AchievementType::BestScore6000, 6000},
            {AchievementType::BestScore1000, 1000}};
    }
    if (missionLevelAchievemnts.empty()) {
        missionLevelAchievemnts = {{AchievementType::Queen, 20},   {AchievementType::Princess, 15},
                                   {AchievementType::Duchess, 10}, {AchievementType::Marchioness, 7},
                                   {AchievementType::Countess, 5}, {AchievementType::Viscountess, 4},
                                   {AchievementType::Baroness, 3}, {AchievementType::Dame, 2}};
    }
}

void AchievementManager::ReportAllAchieved() {
    SaveGame& save = SaveGame::Instance();
    for (int i = 0; i < AchievementCount; ++i) {
        const auto type = static_cast<AchievementType>(i);
        // The saved game overwrites the map, so an unlock has to be written to both or the next
        // call here would drop it.
        achieved[type] = save.HasAchieved(NameOf(type));
    }
    implementation->Init(achieved);
}

void AchievementManager::CheckBooleanAchievement(AchievementType type) {
    // Init must have run before: on an empty map this inserts a single entry, and Init would then
    // take the flags as loaded.
    bool& flag = achieved[type];
    if (flag) return;
    // Set before the routine starts, so a repeated notification during the showing stops at the
    // test above.
    flag = true;
    // Reaches the disk with the next save of the saved game.
    SaveGame::Instance().SetAchievement(NameOf(type));
    StartRoutine(implementation->ShowAchievement(type));
}

void AchievementManager::NotifyScore(int score) {
    Init();
    for (const auto& [type, threshold] : scoreAchievemnts) {
        // The comparison is strict: a score of 6000 unlocks only BestScore1000, while 6001 unlocks
        // BestScore6000 as well.
        if (threshold < score) CheckBooleanAchievement(type);
    }
}

void AchievementManager::NotifyMissionLevel(int missionLevel) {
    Init();
    for (const auto& [type, level] : missionLevelAchievemnts) {
        // Lower ranks come along: level 5 gives Countess, Viscountess, Baroness and Dame, less
        // those already held.
        if (level <= missionLevel) CheckBooleanAchievement(type);
    }
}

void AchievementManager::NotifyEscapeRurav() {
    Init();
    const int rescued = Characters::RescuedCount();
    if (rescued == 1) {
        CheckBooleanAchievement(AchievementType::HappilyEverAfter);
    } else if (rescued == Characters::Total()) {
        CheckBooleanAchievement(AchievementType::NoOneLeftBehind);
    }
}

void AchievementManager::NotifyEscapeRuravWithChicken() {
    Init();
    CheckBooleanAchievement(AchievementType::ChickenRun);
}

void AchievementManager::ReportSucceded(const std::string& id) {
    implementation->ReportSucceded(id);
}

void AchievementManager::ShowAchievementUI(std::function<void()> callback) {
    implementation->ShowAchievementUI(std::move(callback));
}

}  // namespace game
