#pragma once
// The back ends that hand an unlocked achievement to whoever records it. The base does nothing;
// AndroidImplementation reports to the game-services platform (the game's back end);
// OverlayImplementation is the development back end that only names the unlock for four seconds.

#include <functional>
#include <map>
#include <string>

#include "engine/routine/Routine.h"
#include "services/AchievementType.h"

namespace game {

class ImplementationBase {
public:
    virtual ~ImplementationBase() = default;
    virtual void Init(const std::map<AchievementType, bool>& achieved) {}
    // Run as a routine on the achievement manager.
    virtual engine::Routine ShowAchievement(AchievementType type);
    virtual void DrawOverlay() {}
    virtual void ReportSucceded(const std::string& id) {}
    virtual void ShowAchievementUI(std::function<void()> callback) {
        if (callback) callback();
    }
};

class AndroidImplementation : public ImplementationBase {
public:
    // Reports every unlocked achievement while the player is signed in.
    void Init(const std::map<AchievementType, bool>& achieved) override;
    engine::Routine ShowAchievement(AchievementType type) override;
    // The platform's achievements screen; the callback is not called.
    void ShowAchievementUI(std::function<void()> callback) override;
};

class OverlayImplementation : public ImplementationBase {
public:
    static constexpr float ShowSeconds = 4;

    engine::Routine ShowAchievement(AchievementType type) override;
    // This engine has no immediate-mode overlay to draw the box on, and nothing forwards a draw
    // pass here: what would be drawn is only kept in the fields below.
    void DrawOverlay() override {}

    bool showingAchievement = false;
    std::string currentAchievement;
};

// The platform's id of each achievement, from the "Settings" data ("GameServices": "Achievements",
// each entry's "Name" and "Id").
class AndroidAchievements {
public:
    static const std::map<AchievementType, std::string>& achievementIds();
    // The game's one leaderboard ("GameServices": "LeaderboardID").
    static const std::string& LeaderboardId();
};

}  // namespace game
