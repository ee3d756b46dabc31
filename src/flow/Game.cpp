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

bool Showing(const GuiView* view) {
    return view && view->Visible() && !view->Hiding();
}

}  // namespace

// Hosts.

WorldHost& Game::Host() {
    if (WorldHost* h = host.Get()) return *h;
    if (WorldHost* found = WorldHost::Find()) return *found;
    // Nobody put a host in the scene: the counters go on one of the game's own.
    WorldHost* own = Owner().AddComponent<WorldHost>();
    ConnectHosts(own, diggerHost.Get());
    return *own;
}

void Game::ConnectHosts(WorldHost* world, DiggerHost* digger) {
    host = world;
    diggerHost = digger;
    const engine::Ref<Game> self = this;
    if (world) {
        world->GameCamera = [self]() -> engine::Camera* {
            const game::GameCamera* rig = self ? self->GameCamera.Get() : nullptr;
            return rig ? rig->Camera.Get() : nullptr;
        };
        world->Player = [self]() -> WorldObject* { return self ? self->Player() : nullptr; };
        world->Chicken = [self]() -> WorldObject* { return self ? self->Chicken.Get() : nullptr; };
        world->RunStarted = [self] { return self && self->RunStarted(); };
        world->IsPlayerCharacterTest = [](const WorldObject* wo) {
            return dynamic_cast<const Digger*>(wo) != nullptr;
        };
        world->LevelComplete = [this] { OnLevelComplete(); };
        world->SectionPlaced = [](engine::Object& section) { StoreCube::ChooseItemsIn(section); };
        world->NotifyBreak = [this](WorldObject& broken, const engine::Vector3& direction) {
            if (Hooks.NotifyBreak) Hooks.NotifyBreak(broken, direction);
        };
        world->GuiReady = [] { return Gui::HasInstance() && Gui::Instance().Ready() && Gui::Views; };
        world->LoadingViewVisible = [] {
            const GuiView* v = Gui::Views ? Gui::Views->LoadingView.Get() : nullptr;
            return v && v->Visible();
        };
        world->ShowLoadingView = [] {
            if (GuiView* v = Gui::Views ? Gui::Views->LoadingView.Get() : nullptr) v->ShowAnimated();
        };
        world->HideLoadingView = [] {
            if (GuiView* v = Gui::Views ? Gui::Views->LoadingView.Get() : nullptr) v->HideAnimated();
        };
        world->PauseViewVisible = [] {
            const GuiView* v = Gui::Views ? Gui::Views->PauseView.Get() : nullptr;
            return v && v->Visible();
        };
    }
    if (digger) {
        digger->MakeNoise = [this](const engine::Vector3& position) { MakeNoise(Noise(position)); };
        digger->Combo = [this] { return Combo; };
        digger->LastKilledTime = [this] { return lastKilledTime; };
        digger->UpdateProgress = [this](MissionType type) { ReportProgress(type); };
        digger->MissionProgress = [this](int mission) -> std::optional<int> {
            if (!Hooks.MissionProgress) return std::nullopt;
            return Hooks.MissionProgress(mission);
        };
        digger->Items = [this] {
            std::vector<ItemDef*> items;
            for (const auto& item : Items) {
                if (ItemDef* def = item.Get()) items.push_back(def);
            }
            return items;
        };
        digger->ActivateItem = [this](Digger& d, const std::string& name) {
            if (ItemDef* item = GetItem(name)) item->Activate(&d);
        };
        digger->CharacterDown = [this] {
            StartRoutine(FadeTime(0.1f, 0.8f, 0.01f));
            if (const game::GameCamera* rig = GameCamera.Get()) {
                if (engine::ParticleSystem* flash = rig->ScreenFlash.Get()) flash->Play();
            }
            HideInGameButtons();
        };
        digger->OfferContinue = [this](std::function<void()> onSaved,
                                       std::function<void()> onNotSaved) -> engine::RoutineHandle {
            SaveMeView* offer = Gui::Views ? Gui::Views->SaveMeView.Get() : nullptr;
            if (!offer || CountDied > GameVars::SaveMeOfferMaxCountDied) {
                if (onNotSaved) onNotSaved();
                return {};
            }
            CountDied += 1;
            // The offer runs on its own view, so it finishes its screen even if the character goes.
            return offer->StartRoutine(offer->ShowRoutine(std::move(onSaved), std::move(onNotSaved)));
        };
        digger->CharacterRevived = [this] {
            // On the game object: the fade outlives the character should it be replaced meanwhile.
            StartRoutine(FadeTime(1, 1, 0.1f));
            ShowInGameButtons();
        };
        digger->RunLost = [this] {
            FixCurrentCharacter();
            ResetFadeTime();
            if (AudioMixer) AudioMixer->SetFloat("worldVolume", -80);
        };
        digger->ShowEndOfRun = [] {
            LoseView* lose = Gui::Views ? Gui::Views->LoseView.Get() : nullptr;
            if (!lose) return false;
            if (InGameStoreItemView* store = Gui::Views->InGameStoreItemView.Get()) store->HideAnimated();
            lose->ShowAnimated();
            return true;
        };
        digger->Restart = [this] { Restart(); };
        digger->ActivateChicken = [this] { ActivateChicken(); };
        digger->IsOverGui = [](engine::Vector2 p) {
            return Gui::HasInstance() && Gui::Instance().FindViewInPosition({p.x, p.y, 0}) != nullptr;
        };
        digger->RateUsVisible = [] {
            const GuiView* rateUs = Gui::Views ? Gui::Views->RateUs.Get() : nullptr;
            return rateUs && rateUs->Visible();
        };
        digger->StartPlayButtonVisible = [] {
            const StartView* start = Gui::Views ? Gui::Views->StartView.Get() : nullptr;
            return start && start->PlayButton && start->PlayButton->Visible();
        };
        digger->ReloadStartView = [] {
            if (StartView* start = Gui::Views ? Gui::Views->StartView.Get() : nullptr) start->Reload();
        };
        digger->ShowFortuneWheel = [] {
            if (WheelView* wheel = Gui::Views ? Gui::Views->WheelView.Get() : nullptr) wheel->ShowAnimated();
        };
    }
    HandCameraOver();
}

void Game::HandCameraOver() {
    game::GameCamera* rig = GameCamera.Get();
    if (!rig) return;
    const engine::Ref<Game> self = this;
    rig->Covered = [self] { return self && self->FullscreenView(); };
    if (Digger* digger = player.Get()) {
        rig->Target = &digger->Owner();
    } else {
        rig->Target.Reset();
    }
}

void Game::SetRunStarted(bool value) {
    runStarted = value;
}

void Game::BindPlayer(Digger* digger) {
    player = digger;
    HandCameraOver();
}

int& Game::EnemiesLeftAliveInLevel() {
    return Host().EnemiesLeftAliveInLevel;
}

int& Game::CoinsGrabbed() {
    return Host().CoinsGrabbed;
}

bool& Game::CanShowAdCube() {
    return Host().CanShowAdCube;
}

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
    AudioMixer = &engine::AudioSystem::Install(engine::Engine::Current()).Mixer();
    LowPerformance = Util::IsLowPerformanceDevice();
    // Only the keyword of the chosen mode is switched on; the other one is left as it is.
    engine::Shader::EnableKeyword(LowPerformance ? "DISABLE_LIGHTMAP" : "ENABLE_LIGHTMAP");
}

void Game::OnActivated() {
    logListener = engine::Log::MessageLogged().Add(
        [this](const engine::LogEntry& entry) { HandleLog(entry.message, {}, entry.level); });
}

void Game::OnDeactivated() {
    engine::Log::MessageLogged().Remove(logListener);
    logListener = 0;
}

void Game::OnStarted() {
    EnableRandomEnvironment();

    engine::Engine::Current().SetTargetFrameRate(60);
    engine::Time::SetFixedDeltaTime(1.0f / static_cast<float>(engine::Engine::Current().TargetFrameRate()));

    engine::Localization& localization = engine::Localization::Instance();
    if (!localization.IsInitialized())
        engine::Log::Error("The localization service has no terms loaded", &Owner());
    localization.RemoveSceneLoadedHandler();

    const ServicesHost& services = ServicesHost::Instance();
    if (services.Purchases.Initialize) services.Purchases.Initialize();
    if (services.Games.Initialize) services.Games.Initialize();

    // Its first steps run inside this call, before the views are listed below.
    loadRoutine = StartRoutine(LoadGame());

    if (Gui::HasInstance()) {
        Gui::Instance().RunOnReady([this] {
            FullscreenViews.clear();
            const GuiViews* views = Gui::Views.Get();
            if (!views) return;
            for (GuiView* view : std::initializer_list<GuiView*>{
                     views->CharacterSelect.Get(), views->LoseView.Get(), views->LoseMissionsView.Get(),
                     views->SettingsView.Get(), views->CharacterGet.Get(), views->WheelView.Get(),
                     views->PromocodeUI.Get(), views->DailyTasks.Get()}) {
                FullscreenViews.emplace_back(view);
            }
        });
    }

    if (services.Ads.Initialize) services.Ads.Initialize();
}

void Game::OnTick() {
    if (NoInternetOrBanned()) return;
    const bool covered = WorldCovered();
    if (covered != lastVisibleFullscreenView) {
        lastVisibleFullscreenView = covered;
        const bool silent = covered || !SaveGame::Instance().SFX();
        StartRoutine(FadeMixer("worldVolume", silent ? -80.0f : 0.0f, 0.4f));
    }
    SaveGame::Instance().Update();
}

void Game::OnAppPaused(bool paused) {
    SaveGame::Instance().Save();
    if (!paused || !runStarted || GameTime::Paused() || !Gui::Views) return;
    PauseButtonView* button = Gui::Views->PauseButtonView.Get();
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
    SaveGame::Instance().SetLastAdDateTime(engine::DateTime::Now());
    ShowAdRoutine(std::move(onSuccess), std::move(onFail));
}

bool Game::NeverScheduledRateUs() const {
    return SaveGame::Instance().NextRateUsTime() == engine::DateTime::MaxValue();
}

void Game::ScheduleRateUs(engine::TimeSpan timeSpan) {
    SaveGame::Instance().SetNextRateUsTime(engine::DateTime::Now() + timeSpan);
}

int Game::CountWatchedAd() const {
    return SaveGame::Instance().DailyAdWatchedCount();
}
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
    if (!HasInstance()) return false;
    const Digger* digger = Instance().Player();
    return digger && &other.Owner() == &digger->Owner();
}

}  // namespace game
