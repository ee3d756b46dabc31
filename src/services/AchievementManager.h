#pragma once
// Decides when an achievement is earned (best depths, mission levels and three story events), keeps
// the unlock flags in the saved game and hands each new unlock to its back end, which reports it to
// the game-services platform. Flags only go from false to true: an unlock already held writes and
// reports nothing. Besides the first use, every successful sign-in hands the held unlocks to the
// back end again, so those earned while signed out reach the platform.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/SceneSingleton.h"
#include "services/AchievementImplementation.h"
#include "services/AchievementType.h"

namespace game {

class AchievementManager : public SceneSingleton<AchievementManager> {
public:
    AchievementManager();

    void OnCreated() override;
    void OnStarted() override;

    virtual int AchievedCount();
    virtual int Total() { return AchievementCount; }

    // Loads the flags once, builds the threshold tables once.
    void Init();
    void ReportAllAchieved();
    void CheckBooleanAchievement(AchievementType type);

    // Every depth achievement whose threshold is below score.
    void NotifyScore(int score);
    // Every rank achievement whose level is at most missionLevel.
    void NotifyMissionLevel(int missionLevel);
    void NotifyEscapeRurav();
    void NotifyEscapeRuravWithChicken();

    void ReportSucceded(const std::string& id);
    void ShowAchievementUI(std::function<void()> callback);

    bool Achieved(AchievementType type) const;
    ImplementationBase& Implementation() { return *implementation; }
    // Puts another back end in place (tests).
    void SetImplementation(std::unique_ptr<ImplementationBase> backEnd) {
        implementation = std::move(backEnd);
    }

private:
    std::unique_ptr<ImplementationBase> implementation;
    std::map<AchievementType, bool> achieved;
    std::vector<std::pair<AchievementType, int>> scoreAchievemnts;
    std::vector<std::pair<AchievementType, int>> missionLevelAchievemnts;
};

}  // namespace game
