/*
 * Puts the game's sign-in, score and platform-screen calls behind the function slots of
 * ServicesHost. Sign-ins go through LoadGooglePlayServices, which holds input, runs the manager's
 * login routine and releases input before calling the caller's follow-up. The leaderboard and
 * achievements buttons share ShowAfterSignIn, which forces a sign-in when there is none. Scores
 * travel separately: a report's answer decides whether the saved pending best is raised, cleared
 * or left alone.
 */
#include "services/GameServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/SaveGame.h"
#include "platform/GamesPlatform.h"
#include "player/GameInput.h"
#include "services/AchievementImplementation.h"
#include "services/AchievementManager.h"
#include "services/GooglePlayManager.h"
#include "services/ServicesHost.h"

namespace game {

void GameServices::Connect() {
    ServicesHost::GameServices& g = ServicesHost::Instance().Games;
    if (!g.Initialize) g.Initialize = &Initialize;
    if (!g.LoggedIn)
        g.LoggedIn = [] {
            // Without a manager the answer is simply false.
            return GooglePlayManager::HasInstance() && GooglePlayManager::Instance().LoggedIn();
        };
    if (!g.Logout)
        g.Logout = [] {
            if (GooglePlayManager::HasInstance()) GooglePlayManager::Instance().Logout();
        };
    if (!g.LoadGooglePlayServices) g.LoadGooglePlayServices = &LoadGooglePlayServices;
    if (!g.PostScore) g.PostScore = &PostScore;
    if (!g.ShowLeaderboard) g.ShowLeaderboard = &ShowLeaderboard;
    if (!g.ShowAchievements) g.ShowAchievements = &ShowAchievements;
}

void GameServices::SetInputEnabled(bool enabled) {
    // Either side may be absent, for example before the GUI has filled in its slot; the other is
    // still switched.
    if (const auto& gui = ServicesHost::Instance().Game.SetGuiEnabled) gui(enabled);
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(enabled);
}

void GameServices::Initialize() {
    disabled = false;
    LoadGooglePlayServices(false, {});
}

void GameServices::LoadGooglePlayServices(bool force, std::function<void()> afterLoad) {
    SetInputEnabled(false);
    // Both ways out below end in this one completion, so input held above is released whether a
    // sign-in ran or was passed over.
    auto completion = [afterLoad = std::move(afterLoad)] {
        SetInputEnabled(true);
        if (afterLoad) afterLoad();
    };
    engine::Log::Info("GPG Loading");
    GooglePlayManager& manager = GooglePlayManager::Create();
    // A remembered refusal blocks only the unforced call; the buttons pass force and ask again.
    if (force || !GooglePlayManager::HasDeclinedLogin()) {
        engine::Log::Info("GPG LoginAndLoad");
        manager.StartRoutine(manager.LoginAndLoad(std::move(completion)));
    } else {
        engine::Log::Info("GPG HasDeclinedLogin");
        completion();
    }
}

void GameServices::PostScore(int score) {
    if (!platform::GamesPlatform::Authenticated()) return;
    // The answer may come later, so the pending best is read inside the callback, not before the
    // report. With 500 pending, a failed 700 raises it to 700 and a failed 300 leaves it; an
    // arrived 700 clears it, an arrived 300 does not.
    platform::GamesPlatform::ReportScore(score, AndroidAchievements::LeaderboardId(), [score](bool arrived) {
        SaveGame& save = SaveGame::Instance();
        if (!arrived) {
            if (save.BestPendingReportScore() < score) save.SetBestPendingReportScore(score);
            return;
        }
        // The board keeps the best: a pending score no higher than this one has nothing left to say.
        if (save.BestPendingReportScore() <= score) save.SetBestPendingReportScore(0);
    });
}

void GameServices::PostPendingScore() {
    const int pending = SaveGame::Instance().BestPendingReportScore();
    // 0 stands for nothing pending.
    if (pending > 0) PostScore(pending);
}

void GameServices::ShowAfterSignIn(void (*open)(), std::function<void()> afterShow) {
    SetInputEnabled(false);
    auto finish = [open, afterShow = std::move(afterShow)] {
        SetInputEnabled(true);
        // Tested again because this also runs after a sign-in that may have failed: the screen
        // then stays closed, but input is released and afterShow still runs.
        if (GooglePlayManager::HasInstance() && GooglePlayManager::Instance().LoggedIn()) open();
        if (afterShow) afterShow();
    };
    if (GooglePlayManager::HasInstance() && GooglePlayManager::Instance().LoggedIn()) {
        finish();
    } else {
        // Input is released by the load's own completion first, then once more by finish.
        LoadGooglePlayServices(true, std::move(finish));
    }
}

void GameServices::ShowLeaderboard(std::function<void()> afterShow) {
    ShowAfterSignIn([] { platform::GamesPlatform::ShowLeaderboardUI(AndroidAchievements::LeaderboardId()); },
                    std::move(afterShow));
}

void GameServices::ShowAchievements(std::function<void()> afterShow) {
    ShowAfterSignIn(
        [] {
            if (AchievementManager::HasInstance()) {
                AchievementManager::Instance().ShowAchievementUI({});
            } else {
                platform::GamesPlatform::ShowAchievementsUI();
            }
        },
        std::move(afterShow));
}

}  // namespace game
