#pragma once
// The game-services platform: the local player's sign-in, one or more leaderboards that keep each
// player's best score, and achievements that unlock once. Every answer comes later, on the main
// thread: the sign-in as an operation that ends with the player's name or fails, the reports through
// their callback with a success flag.
//
// The stand-in keeps its own records of this player on this computer (the signed-in account, the
// best score of each leaderboard and the unlocked achievements) in the preferences, as the platform
// keeps them on its servers. The achievements it knows are those of the game's "Settings" data
// ("GameServices": "Achievements"). It answers by its settings ("sign-in", "games-reports",
// "games-latency", "offline"); on the desktop it shows its sign-in sheet, its toast for an unlocked
// achievement and its leaderboard and achievement lists (StandInScreens).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Operation.h"

namespace platform {

struct AchievementRecord {
    std::string Id;
    std::string Title;
    std::string Description;
    bool Unlocked = false;
};

struct LeaderboardRow {
    int Rank = 0;
    std::string Player;
    long long Score = 0;
    // This player's own row.
    bool Self = false;
};

class GamesPlatform {
public:
    // The preference key of the stand-in's records.
    static constexpr const char* PreferenceKey = "StandIn.GameServices";
    // The name the stand-in gives the local player.
    static constexpr const char* PlayerName = "You";

    // Signs the local player in: the operation ends with the player's name, or fails with the
    // platform's message. A sign-in while one is under way waits for that one.
    static std::shared_ptr<Operation<std::string>> Authenticate();
    static bool Authenticated();
    // The platform forgets the signed-in account (not used by the game; tests).
    static void SignOut();

    // Reports a score to a leaderboard; the board keeps the best. done gets whether it arrived.
    static void ReportScore(long long score, const std::string& leaderboardId,
                            std::function<void(bool)> done);
    // Reports an achievement's progress in percent; 100 unlocks it. done gets whether it arrived.
    static void ReportProgress(const std::string& achievementId, double progress,
                               std::function<void(bool)> done);
    // The platform's own screens; closed runs when the player closes them (at once without screens).
    static void ShowAchievementsUI(std::function<void()> closed = {});
    static void ShowLeaderboardUI(const std::string& leaderboardId, std::function<void()> closed = {});

    // What the platform holds for this player: every known achievement in the settings' order, and
    // the best of a board (none before a score arrived).
    static std::vector<AchievementRecord> Achievements();
    static std::optional<long long> Best(const std::string& leaderboardId);
    // The board around this player: the stand-in's fixed rivals and this player's best, ranked.
    static std::vector<LeaderboardRow> Leaderboard(const std::string& leaderboardId);
    static bool Unlocked(const std::string& achievementId);

    // What the stand-in has seen (tests): sign-ins asked for, reports that arrived.
    static int SignInCount();
    static int ScoreReportCount();
    static int ProgressReportCount();
    // Signed out and every count back to zero; the records in the preferences stay (tests).
    static void Reset();
};

}  // namespace platform
