#pragma once
// The game's front to the game-services platform: the sign-in at the start and on demand (the GUI
// and the game's input held while it runs), the best score's report with a pending best kept when
// it does not arrive, and the leaderboard and achievements buttons, which sign in when needed and
// then open the platform's screen. It fills in the game-services part of ServicesHost.

#include <functional>

namespace game {

class GameServices {
public:
    static bool Disabled() { return disabled; }
    static void SetDisabled(bool value) { disabled = value; }

    // Fills in ServicesHost's game-services part; what a test put in place first stays.
    static void Connect();

    static void Initialize();
    // Signs in unless the player declined the last time (force: whatever the player did before);
    // afterLoad runs once the sign-in has ended, successful or not.
    static void LoadGooglePlayServices(bool force, std::function<void()> afterLoad);
    // Reports the score while signed in; one that does not arrive waits as the pending best.
    static void PostScore(int score);
    // Posts the pending best, if any (after a successful sign-in).
    static void PostPendingScore();
    static void ShowLeaderboard(std::function<void()> afterShow);
    static void ShowAchievements(std::function<void()> afterShow);

private:
    static void SetInputEnabled(bool enabled);
    // Signs in when needed, then opens the platform's screen, then afterShow.
    static void ShowAfterSignIn(void (*open)(), std::function<void()> afterShow);

    static inline bool disabled = false;
};

}  // namespace game
