/*
 * Brings the game object to life and answers small questions about its state. Creation fetches the
 * mixer and picks the light map mode; the start step then sets the frame rate, starts services,
 * begins loading and lists the full-screen views once the GUI is ready. From then on the tick
 * compares whether the world is covered with what it last saw, and fades the world's sound when
 * that changes. Coverage rests on the view list and on readiness, so it holds during loading too.
 * The remaining methods are thin fronts over the save game, the services host and the world host.
 */
#include "flow/Game.h"

#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Shader.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "game/GameCamera.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "game/Util.h"
#include "objects/Chicken.h"
#include "objects/StoreCube.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "services/ServicesHost.h"
#include "ui/CharacterGetView.h"
#include "ui/CharacterSelectView.h"
#include "ui/DailyTasksView.h"
#include "ui/Gui.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"
#include "ui/InGameStoreItemView.h"
#include "ui/LoseMissionsView.h"
#include "ui/LoseView.h"
#include "ui/PauseButtonView.h"
#include "ui/PauseView.h"
#include "ui/PromocodeView.h"
#include "ui/RateUsView.h"
#include "ui/SaveMeView.h"
#include "ui/SettingsView.h"
#include "ui/StartView.h"
#include "ui/WheelView.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

// A missing view counts as not showing, and so does one that is already hiding, so coverage ends
// when the hide begins rather than when it finishes.
bool Showing(const GuiView* view) {
    return view && view->Visible() && !view->Hiding();
}

}  // namespace

void Game::SetRunStarted(bool value) {
    runStarted = value;
}

// The player must be stored first, because HandCameraOver reads it to choose the camera's target.
void Game::BindPlayer(Digger* digger) {
    player = digger;
    HandCameraOver();
}

// Hands out a reference into whatever Host() returns, so a write lands directly on the world
// host's counter.
int& Game::EnemiesLeftAliveInLevel() {
    return Host().EnemiesLeftAliveInLevel;
}

int& Game::CoinsGrabbed() {
    return Host().CoinsGrabbed;
}

bool& Game::CanShowAdCube() {
    return Host().CanShowAdCube;
}

// Three conditions in this order: the instance test guards the call to World::Instance().
bool Game::Ready() const {
    return ready && World::HasInstance() && World::Instance().Ready;
}

bool Game::Restarting() const {
    return restartRoutine.IsRunning();
}

bool Game::NoInternetOrBanned() const {
    return ServicesHost::Instance().InternetMissing() || SaveGame::Instance().AdBlocked();
}

// Lifecycle.

void Game::OnCreated() {
    SceneSingleton<Game>::OnCreated();
    // Needed before any fade of the world's volume, since fades act on this mixer.
    AudioMixer = &engine::AudioSystem::Install(engine::Engine::Current()).Mixer();
    LowPerformance = Util::IsLowPerformanceDevice();
    // Only the keyword of the chosen mode is switched on; the other one is left as it is.
    engine::Shader::EnableKeyword(LowPerformance ? "DISABLE_LIGHTMAP" : "ENABLE_LIGHTMAP");
}

void Game::OnActivated() {
    // The listener captures this, so its id is kept for OnDeactivated to remove it.
    logListener = engine::Log::MessageLogged().Add(
        [this](const engine::LogEntry& entry) { HandleLog(entry.message, {}, entry.level); });
}

void Game::OnDeactivated() {
    engine::Log::MessageLogged().Remove(logListener);
    logListener = 0;
}

void Game::OnStarted() {
    EnableRandomEnvironment();

    // The rate is set before the fixed step because the step is computed from it: 60 frames give
    // 1/60, about 0.0167 seconds.
    engine::Engine::Current().SetTargetFrameRate(60);
    engine::Time::SetFixedDeltaTime(1.0f / static_cast<float>(engine::Engine::Current().TargetFrameRate()));

    engine::Localization& localization = engine::Localization::Instance();
    if (!localization.IsInitialized())
        engine::Log::Error("The localization service has no terms loaded", &Owner());
    localization.RemoveSceneLoadedHandler();

    const ServicesHost& services = ServicesHost::Instance();
    // Calling an empty std::function throws, so an initializer that nobody has set is skipped.
    if (services.Purchases.Initialize) services.Purchases.Initialize();
    if (services.Games.Initialize) services.Games.Initialize();

    // Its first steps run inside this call, before the views are listed below.
    loadRoutine = StartRoutine(LoadGame());

    if (Gui::HasInstance()) {
        Gui::Instance().RunOnReady([this] {
            // Clearing first keeps the list free of duplicates if it is filled again.
            FullscreenViews.clear();
            const GuiViews* views = Gui::Views.Get();
            if (!views) return;
            for (GuiView* view : std::initializer_list<GuiView*>{
                     views->CharacterSelect.Get(), views->LoseView.Get(), views->LoseMissionsView.Get(),
                     views->SettingsView.Get(), views->CharacterGet.Get(), views->WheelView.Get(),
                     views->PromocodeUI.Get(), views->DailyTasks.Get()}) {
                // A view that does not exist goes in as an empty Ref; Showing treats it as not
                // showing.
                FullscreenViews.emplace_back(view);
            }
        });
    }

    if (services.Ads.Initialize) services.Ads.Initialize();
}

// While NoInternetOrBanned holds, both the sound check and the save game's update are skipped.
void Game::OnTick() {
    if (NoInternetOrBanned()) return;
    const bool covered = WorldCovered();
    // A fade starts on a change, not on every tick. The stored value begins as false, so a first
    // tick during loading already counts as a change and fades the world out.
    if (covered != lastVisibleFullscreenView) {
        lastVisibleFullscreenView = covered;
        // With sound effects switched off, uncovering the world also fades to -80 instead of 0.
        const bool silent = covered || !SaveGame::Instance().SFX();
        StartRoutine(FadeMixer("worldVolume", silent ? -80.0f : 0.0f, 0.4f));
    }
    SaveGame::Instance().Update();
}

void Game::OnAppPaused(bool paused) {
    // Saving comes before the tests below, so progress is written both on pausing and on resuming.
    SaveGame::Instance().Save();
    if (!paused || !runStarted || GameTime::Paused() || !Gui::Views) return;
    PauseButtonView* button = Gui::Views->PauseButtonView.Get();
    // A run that is already paused, or hidden behind a full-screen view, is not paused a second
    // time.
    if (button && Showing(button) && !FullscreenViewOrTransition()) button->OnPause();
}

void Game::OnAppFocus(bool focused) {}

bool Game::FullscreenViewOrTransition() const {
    return std::any_of(FullscreenViews.begin(), FullscreenViews.end(),
                       [](const engine::Ref<GuiView>& v) { return Showing(v.Get()); });
}

bool Game::WorldCovered() const {
    return FullscreenViewOrTransition() || !Ready();
}

// Unlike FullscreenViewOrTransition, a view still playing its intro does not count, so the world
// stays drawn behind it until the intro ends.
bool Game::FullscreenView() const {
    return std::any_of(FullscreenViews.begin(), FullscreenViews.end(), [](const engine::Ref<GuiView>& v) {
        const GuiView* view = v.Get();
        return Showing(view) && !view->IsPlayingSequence(std::string(GuiView::IntroSequence));
    });
}

void Game::EnableRandomEnvironment() {
    // Nothing to pick from an empty list.
    if (Environment.empty()) return;
    engine::RandomGenerator generator = engine::RandomGenerator::FromClock();
    const int index = generator.Next(static_cast<int>(Environment.size()));
    // The chosen variant is switched on and the others are left as they are. An empty Ref at the
    // chosen index switches on nothing.
    if (engine::Object* variant = Environment[static_cast<size_t>(index)].Get()) variant->SetActive(true);
}

// Fronts.

bool Game::CanShowAd() const {
    return ServicesHost::Instance().RewardedVideoReady();
}

void Game::ShowAdRoutine(std::function<void()> onSuccess, std::function<void()> onFail) {
    ServicesHost::Instance().ShowRewardedVideo(std::move(onSuccess), std::move(onFail));
}

void Game::ShowAd(std::function<void()> onSuccess, std::function<void()> onFail) {
    // The time is stamped before the ad is requested, so an ad that fails is recorded too.
    // ShowAdRoutine by itself records no time.
    SaveGame::Instance().SetLastAdDateTime(engine::DateTime::Now());
    ShowAdRoutine(std::move(onSuccess), std::move(onFail));
}

bool Game::NeverScheduledRateUs() const {
    // The maximum date stands for never scheduled; ScheduleRateUs replaces it with a real time.
    return SaveGame::Instance().NextRateUsTime() == engine::DateTime::MaxValue();
}

void Game::ScheduleRateUs(engine::TimeSpan timeSpan) {
    SaveGame::Instance().SetNextRateUsTime(engine::DateTime::Now() + timeSpan);
}

int Game::CountWatchedAd() const {
    return SaveGame::Instance().DailyAdWatchedCount();
}
// Stores an absolute value, so a caller that wants to count one more reads the counter first and
// passes it plus one.
void Game::SetCountWatchedAd(int value) {
    SaveGame::Instance().SetDailyAdWatchedCount(value);
}
int Game::CountFireflies() const {
    return SaveGame::Instance().DailyFirefliesCount();
}
void Game::SetCountFireflies(int value) {
    SaveGame::Instance().SetDailyFirefliesCount(value);
}
int Game::CountMeters() const {
    return SaveGame::Instance().DailyMetersCount();
}
void Game::SetCountMeters(int value) {
    SaveGame::Instance().SetDailyMetersCount(value);
}

bool Game::IsPlayerCollider(const engine::Collider& other) {
    // This is static and may be asked before a game exists or a character is bound; both cases
    // answer false.
    if (!HasInstance()) return false;
    const Digger* digger = Instance().Player();
    return digger && digger->OwnsCollider(other);
}

}  // namespace game
