#pragma once
// The game-services sign-in: its state and the two preference flags beside the saved game (ever
// signed in; declined or failed the last time). A sign-in that the platform does not answer within
// SignInTimeoutSeconds of real time ends as a failure, so the game never waits on it for good; a
// late answer is then ignored. A successful sign-in posts the best score that could not be posted
// before and hands the held achievements to the platform again.

#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"
#include "game/SceneSingleton.h"

namespace game {

class GooglePlayManager : public SceneSingleton<GooglePlayManager> {
public:
    enum class PlayManagerState {
        Uninitialized = 0,
        Activated = 1,
        LoggingIn = 2,
        LoggedIn = 3,
        Saving = 4,
        Loading = 5,
        Opening = 6,
        Size = 7,
    };

    static constexpr const char* HAS_LOGGED_IN_KEY = "GooglePlayHasEverLoggedIn";
    static constexpr const char* DECLINED_LOGIN_KEY = "GooglePlayHasDeclinedLogIn";
    static constexpr double SignInTimeoutSeconds = 30;

    // The manager, made on its own object when there is none.
    static GooglePlayManager& Create();

    void OnCreated() override;
    void OnStarted() override;

    PlayManagerState State() const { return state; }
    bool LoggedIn() const { return state > PlayManagerState::LoggingIn; }
    // Back to not signed in; the platform is not told.
    void Logout();
    bool Working() const {
        return state == PlayManagerState::LoggingIn || state > PlayManagerState::LoggedIn;
    }
    static bool HasDeclinedLogin();
    static bool HasEverLoggedIn();
    bool canDoSomething() const { return state == PlayManagerState::LoggedIn; }
    void Load() {}

    // Signs in, waits for the answer, then calls callback.
    engine::Routine LoginAndLoad(std::function<void()> callback);
    void Login();
    // Adopts a cloud save that is newer than the one on this device: at once, keeping the character
    // and the run's depth, while the game is ready; else once it is, then the game starts again.
    // Nothing calls it while cloud saves are not connected.
    engine::Routine LoadAfterGameReady(std::string loadedData, engine::TimeSpan playTime);

    bool saveEnabled = true;
    engine::TimeSpan LoadedDataPlayTime;

private:
    void OnLogin(bool success);

    PlayManagerState state = PlayManagerState::Uninitialized;
};

}  // namespace game
