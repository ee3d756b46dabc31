/*
 * Runs the sign-in as a small state machine that other code polls. Login sets LoggingIn and starts
 * the platform's request; OnLogin moves the state to LoggedIn or back to Activated, and
 * LoginAndLoad waits on that change frame by frame before calling back. The two preference flags
 * count by their presence, not their value, and are written in OnLogin. A separate routine adopts
 * a newer save, either in place or with a reload.
 */
#include "services/GooglePlayManager.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/SaveGame.h"
#include "platform/GamesPlatform.h"
#include "platform/MainThread.h"
#include "services/AchievementManager.h"
#include "services/GameServices.h"
#include "services/ServicesHost.h"

namespace game {

GooglePlayManager& GooglePlayManager::Create() {
    if (HasInstance()) return Instance();
    return *engine::Object::Create("GooglePlayManager")->AddComponent<GooglePlayManager>();
}

void GooglePlayManager::OnCreated() {
    SceneSingleton<GooglePlayManager>::OnCreated();
    // Ends the first wait in LoginAndLoad, which holds until the state has left Uninitialized.
    state = PlayManagerState::Activated;
}

void GooglePlayManager::OnStarted() {
    // The root object is the one kept, so the manager survives scene changes even if it sits on a
    // child.
    engine::Engine::Current().Scenes().DontDestroyOnLoad(Owner().Root());
}

void GooglePlayManager::Logout() {
    state = PlayManagerState::Activated;
}

bool GooglePlayManager::HasDeclinedLogin() {
    return engine::Preferences::Instance().HasKey(DECLINED_LOGIN_KEY);
}

bool GooglePlayManager::HasEverLoggedIn() {
    return engine::Preferences::Instance().HasKey(HAS_LOGGED_IN_KEY);
}

engine::Routine GooglePlayManager::LoginAndLoad(std::function<void()> callback) {
    while (state == PlayManagerState::Uninitialized)
        co_await engine::NextFrame{};
    Login();
    while (state == PlayManagerState::LoggingIn)
        co_await engine::NextFrame{};
    // Working also covers the states above LoggedIn, so the callback waits for those too. It runs
    // after a failed sign-in as well, which callers rely on to get input back.
    while (Working())
        co_await engine::NextFrame{};
    if (callback) callback();
}

void GooglePlayManager::Login() {
    state = PlayManagerState::LoggingIn;
    std::shared_ptr<platform::Operation<std::string>> request = platform::GamesPlatform::Authenticate();
    // An answer that has not come by then will not come: the sign-in fails, and the operation ends
    // only once, so a late answer changes nothing.
    platform::MainThread::Post(
        [request] {
            if (request->Status() != platform::OperationStatus::Running) return;
            engine::Log::Warning("The game services did not answer the sign-in in " +
                                 std::to_string(static_cast<int>(SignInTimeoutSeconds)) +
                                 " s; it is given up");
            // Failing the request brings OnLogin(false) through the callback below, and that
            // releases the routine waiting on LoggingIn.
            request->Fail("The sign-in timed out.");
        },
        SignInTimeoutSeconds);
    // A Ref, not a bare pointer: the answer can come after the manager was destroyed, and is then
    // dropped.
    engine::Ref<GooglePlayManager> self = this;
    request->Then([self](const platform::Operation<std::string>& done) {
        if (GooglePlayManager* m = self.Get()) m->OnLogin(done.Succeeded());
    });
}

engine::Routine GooglePlayManager::LoadAfterGameReady(std::string loadedData, engine::TimeSpan playTime) {
    // Cleared first, so that the test below reflects this comparison and not an earlier one.
    SaveGame::Instance().ThereIsANewerSave = false;
    SaveGame::Instance().NewerGame(loadedData, playTime);
    if (!SaveGame::Instance().ThereIsANewerSave) co_return;
    auto ready = [] {
        const auto& question = ServicesHost::Instance().Game.GameReady;
        // An unset question counts as not ready.
        return question && question();
    };
    if (ready()) {
        SaveGame& save = SaveGame::Instance();
        // Loading the newer save would replace the character and depth now in use, so both are
        // taken before it and put back after.
        const std::string character = save.CurrentCharacter();
        const int meters = save.ScoreMeters();
        save.LoadNewerSave();
        save.SetCurrentCharacter(character);
        save.SetScoreMeters(meters);
        co_return;
    }
    auto gameReady = engine::WaitUntil(ready);
    co_await gameReady;
    SaveGame::Instance().LoadNewerSave();
    if (const auto& reload = ServicesHost::Instance().Game.ReloadGame) reload();
}

void GooglePlayManager::OnLogin(bool success) {
    engine::Preferences& prefs = engine::Preferences::Instance();
    if (!success) {
        state = PlayManagerState::Activated;
        engine::Log::Info("error login in");
        // Set for a refusal, an error and a timeout alike; the next unforced load then skips the
        // sign-in.
        prefs.SetInt(DECLINED_LOGIN_KEY, 1);
        return;
    }
    state = PlayManagerState::LoggedIn;
    engine::Log::Info("logged in");
    prefs.SetInt(HAS_LOGGED_IN_KEY, 1);
    // A success withdraws the earlier refusal, so later starts sign in by themselves again.
    if (prefs.HasKey(DECLINED_LOGIN_KEY)) prefs.DeleteKey(DECLINED_LOGIN_KEY);
    prefs.Save();
    GameServices::PostPendingScore();
    if (AchievementManager::HasInstance()) AchievementManager::Instance().ReportAllAchieved();
}

}  // namespace game
