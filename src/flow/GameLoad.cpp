#include <string>

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelineEvent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "flow/CameraTarget.h"
#include "flow/Game.h"
#include "game/GameCamera.h"
#include "game/GameTime.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "objects/Chicken.h"
#include "objects/Dragon.h"
#include "player/Characters.h"
#include "player/Digger.h"
#include "player/GameInput.h"
#include "ui/CutsceneFrame.h"
#include "ui/Gui.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"
#include "ui/MissionsView.h"
#include "ui/Splash.h"
#include "ui/StartView.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

namespace game {

namespace {

engine::SceneManager& Scenes() {
    return engine::Engine::Current().Scenes();
}

bool Usable(const engine::Scene* scene) {
    return scene && scene->IsValid();
}

float Now() {
    return engine::Time::GameTime();
}

// Waits while the camera settles, at least minimum and at most maximum seconds of game time.
engine::Routine SettleCamera(engine::Ref<GameCamera> camera, float minimum, float maximum) {
    const float start = Now();
    while (true) {
        const GameCamera* rig = camera.Get();
        const float elapsed = Now() - start;
        if (!rig || elapsed >= maximum || (rig->Stable() && elapsed >= minimum)) break;
        co_await engine::NextFrame{};
    }
}

void SetInputEnabled(bool value) {
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(value);
}

// The camera frame of the cell the character starts in. Its section is still switched off (sections
// wait for the view to reach them), so its camera area feels the character only a frame after the
// load has looked; the frame is read off the area itself instead, as the area will set it.
engine::Collider2D* StartFrame(const Digger& player) {
    const TileMap* section =
        World::HasInstance() ? World::Instance().GetSection(player.Coord.Section) : nullptr;
    return section ? CameraTarget::FrameAt(section->Owner(), player.Owner().Position()) : nullptr;
}

}  // namespace

void Game::FixCurrentCharacter() {
    SaveGame& save = SaveGame::Instance();
    if (save.CharacterOwned(save.CurrentCharacter())) return;
    const std::string previous = save.PreviousCharacter();
    save.SetCurrentCharacter(save.CharacterOwned(previous) ? previous : Characters::DefaultCharacter());
}

bool Game::SaveCharacter(const std::string& name) {
    SaveGame& save = SaveGame::Instance();
    const std::string current = save.CurrentCharacter();
    if (current == name) return false;
    save.SetPreviousCharacter(current);
    save.SetCurrentCharacter(name);
    return true;
}

void Game::LoadCharacter(std::string name) {
    if (SaveCharacter(name)) Restart();
}

void Game::Restart() {
    // A restart under way already brings a new load; a second one would rebuild the world twice.
    if (restartRoutine.IsRunning()) return;
    restartRoutine = StartRoutine(RestartRoutine());
}

void Game::LoadDragon() {
    if (Dragon* old = Ghost.Get()) engine::Destroy(&old->Owner());
    Ghost.Reset();
    if (!GhostTemplate) return;
    engine::Object* copy = engine::Instantiate(GhostTemplate);
    if (!copy) return;
    Ghost = copy->GetComponent<Dragon>();
    copy->SetActive(true);
}

engine::Scene* Game::LoadedCharacterScene() const {
    return Usable(characterScene) ? characterScene : nullptr;
}

engine::Routine Game::LoadCharacter() {
    if (Digger* current = Player()) {
        current->RemoveCoord();
        engine::Scene* scene = current->Owner().GetScene();
        // Only a scene loaded for a character goes; a character placed in the game's own scene stays.
        const bool ownScene = scene == characterScene;
        BindPlayer(nullptr);
        characterScene = nullptr;
        if (ownScene && Usable(scene)) co_await engine::WaitForOperation(Scenes().UnloadAsync(scene));
    } else if (engine::Scene* stale = LoadedCharacterScene()) {
        // The character went with its object; its scene is still loaded.
        characterScene = nullptr;
        co_await engine::WaitForOperation(Scenes().UnloadAsync(stale));
    }

    SaveGame& save = SaveGame::Instance();
    const std::string defaultName = Characters::DefaultCharacter();
    std::string name = save.CurrentCharacter();
    if (!Characters::ByName(name)) name = defaultName;

    const std::string sceneName = CharacterScenePrefix + name;
    engine::Scene* scene = Scenes().GetSceneByName(sceneName);
    bool useDefault = false;
    if (!Usable(scene)) {
        auto load = Scenes().LoadAdditive(sceneName);
        co_await engine::WaitForOperation(load);
        scene = load->scene;
        if (!Usable(scene)) {
            engine::Log::Error("Failed loading character " + name, &Owner());
            save.SetCurrentCharacter(defaultName);
            useDefault = true;
        }
    }
    if (!useDefault && scene->RootCount() == 0) {
        engine::Log::Error("Empty scene while loading character " + name, &Owner());
        useDefault = true;
    }
    if (useDefault) {
        auto fallback = Scenes().LoadAdditive(CharacterScenePrefix + defaultName);
        co_await engine::WaitForOperation(fallback);
        co_await engine::NextFrame{};
        scene = fallback->scene;
        if (!Usable(scene)) {
            engine::Log::Error("Failed loading default character!", &Owner());
            BindPlayer(nullptr);
            co_return;
        }
    }

    engine::Object* root = nullptr;
    for (engine::Object* candidate : scene->GetRootObjects()) {
        if (candidate->CompareTag("Player")) {
            root = candidate;
            break;
        }
    }
    if (!root) {
        engine::Log::Error("Unable to find Player object in the scene " + name, &Owner());
        BindPlayer(nullptr);
        co_return;
    }
    Digger* digger = root->GetComponent<Digger>();
    if (!digger) {
        engine::Log::Error("Digger component not found on Player object in the scene " + name, &Owner());
        BindPlayer(nullptr);
        co_return;
    }
    characterScene = scene;
    BindPlayer(digger);
}

engine::Routine Game::LoadGame() {
    if (NoInternetOrBanned()) co_return;
    if (Hooks.ResetDailyTasks) Hooks.ResetDailyTasks();
    ready = false;
    UpdateMusicAndSFX();
    engine::AudioListener::Pause = false;
    LevelKillCount = 0;
    EnemiesLeftAliveInLevel() = 0;
    CoinsGrabbed() = 0;
    ResetFadeTime();
    if (Gui::HasInstance()) {
        Gui::Instance().RunOnReady([] {
            const GuiViews* views = Gui::Views.Get();
            const engine::Object* all = views ? views->All.Get() : nullptr;
            if (!all) return;
            for (GuiView* view : all->GetComponentsInChildren<GuiView>(false)) {
                if (!dynamic_cast<Splash*>(view)) view->HideAnimated();
            }
        });
    }
    // The day cycle follows the local time of day.
    if (WorldCustomizer* day = CurrentCustomizer.Get())
        day->DayCycle =
            day->DayCycleSpeed * static_cast<float>(engine::DateTime::Now().TimeOfDay().TotalSeconds());
    FixCurrentCharacter();

    co_await LoadCharacter();
    if (!Player()) {
        // Nothing can be played without a character: the splash stays up.
        engine::Log::Error("The game could not load: no usable character", &Owner());
        co_return;
    }

    LoadDragon();
    if (Walker* walker = Player()->Walker.Get()) walker->SetEnabled(false);

    while (!World::HasInstance() || !World::Instance().Ready) {
        co_await engine::NextFrame{};
    }
    if (!Player()) {
        engine::Log::Error("The game could not load: the character went away while the world loaded",
                           &Owner());
        co_return;
    }

    Player()->Initialize();
    if (Hooks.RefreshGifts) Hooks.RefreshGifts();

    SaveGame& save = SaveGame::Instance();
    engine::Ref<game::GameCamera> camera = GameCamera;
    // Decided afresh: a frame left from before a restart belongs to a section that has gone.
    if (game::GameCamera* rig = camera.Get()) rig->TargetFrame = StartFrame(*Player());
    if (save.TutorialComplete() && camera && camera->TargetFrame) {
        // The character stands in a camera frame: show the whole frame, then pan down to the character.
        // The rig goes to the frame at once and follows from there, also after a restart, whose load
        // otherwise keeps the follow step off until it ends. It holds still there: the speed it had
        // chasing the character before the world placed it (or before the restart) would carry it past
        // the frame and back.
        ready = true;
        SetInputEnabled(false);
        camera->Focus();
        camera->StopSmoothing();
        camera->SetEnabled(true);
        co_await engine::WaitForSeconds(0.5f);
        if (game::GameCamera* rig = camera.Get()) {
            rig->TargetFrame.Reset();
            rig->SmoothTime *= 2;
            rig->MaxSpeed /= 2;
        }
        co_await SettleCamera(camera, 0.5f, 5.0f);
        if (game::GameCamera* rig = camera.Get()) {
            rig->SmoothTime /= 2;
            rig->MaxSpeed *= 2;
        }
        SetInputEnabled(true);
    } else if (game::GameCamera* rig = camera.Get()) {
        rig->TargetFrame.Reset();
        rig->Focus();
    }

    if (save.TutorialComplete()) {
        if (Hooks.GiftNeverScheduled && Hooks.GiftNeverScheduled() && Hooks.ScheduleGift)
            Hooks.ScheduleGift(GameVars::FirstTimeBetweenGifts);
        if (NeverScheduledRateUs()) ScheduleRateUs(GameVars::FirstTimeBetweenRateUs);
        if (Gui::Views) {
            if (StartView* start = Gui::Views->StartView.Get()) start->ShowAnimated();
            if (MissionsView* missions = Gui::Views->MissionsView.Get()) missions->ShowAnimated();
        }
    }

    // Only the pan has set ready by now; on the snap path the run waits for the player.
    if (Ready()) StartRunDefault();

    if (Digger* digger = Player()) {
        if (Walker* walker = digger->Walker.Get()) walker->SetEnabled(true);
    }
    if (game::GameCamera* rig = camera.Get()) rig->SetEnabled(true);
    ready = true;
}

engine::Routine Game::RestartRoutine() {
    CountDied = 1;
    engine::AudioListener::Pause = false;
    GameTime::Resume();
    SetRunStarted(false);
    if (game::Chicken* chicken = Chicken.Get()) engine::Destroy(&chicken->Owner());
    Chicken.Reset();
    if (Hooks.CheckLevelUpdate) Hooks.CheckLevelUpdate();
    ready = false;
    // The new load supersedes one still under way.
    if (loadRoutine.IsRunning()) loadRoutine.Stop();

    co_await engine::WaitForSeconds(0.5f);

    if (game::GameCamera* rig = GameCamera.Get()) {
        rig->SetEnabled(false);
        const engine::Vector3 at = rig->Owner().Position();
        rig->Owner().SetPosition({0, 0, at.z});
    }
    if (World::HasInstance()) World::Instance().Restart();
    loadRoutine = StartRoutine(LoadGame());
}

engine::Routine Game::IntroCutscene() {
    TileMap* first = World::HasInstance() ? World::Instance().GetSection(0) : nullptr;
    if (!first) co_return;
    engine::Ref<engine::Timeline> timeline;
    for (engine::Timeline* t : first->Owner().GetComponentsInChildren<engine::Timeline>(true)) {
        if (&t->Owner() != &first->Owner()) {
            timeline = t;
            break;
        }
    }
    if (!timeline) co_return;

    auto setCast = [this](bool on) {
        if (Dragon* dragon = Ghost.Get()) dragon->Owner().SetActive(on);
        if (Digger* digger = Player()) digger->Owner().SetActive(on);
    };
    setCast(false);
    introSkipped = false;
    if (Gui::HasInstance()) {
        Gui::Instance().RunOnReady([self = engine::Ref<Game>(this)] {
            CutsceneFrame* frame = Gui::Views ? Gui::Views->CutsceneFrame.Get() : nullptr;
            if (!frame) return;
            frame->OnSkip = [self] {
                if (Game* game = self.Get()) game->SkipIntroCutscene();
            };
            frame->ShowAnimated();
        });
    }
    timeline->Play();

    while (timeline && timeline->IsPlaying() && !introSkipped) {
        co_await engine::NextFrame{};
    }

    if (introSkipped) {
        if (engine::Timeline* t = timeline.Get()) {
            t->Stop();
            for (const auto& event : t->Events()) {
                if (dynamic_cast<engine::TimelineAudioEvent*>(event.get())) {
                    engine::Object* eventOwner = event->Owner();
                    if (engine::AudioSource* source =
                            eventOwner ? eventOwner->GetComponent<engine::AudioSource>() : nullptr)
                        source->Stop();
                    break;
                }
            }
        }
        if (game::GameCamera* rig = GameCamera.Get()) rig->Focus();
    }

    if (CutsceneFrame* frame = Gui::Views ? Gui::Views->CutsceneFrame.Get() : nullptr) frame->HideAnimated();
    setCast(true);
    if (Digger* digger = Player()) {
        if (Walker* walker = digger->Walker.Get()) walker->InstantGround();
    }

    engine::Ref<game::GameCamera> camera = GameCamera;
    if (game::GameCamera* rig = camera.Get()) {
        rig->SmoothTime *= 4;
        rig->MaxSpeed *= 0.25f;
    }
    co_await SettleCamera(camera, 0.5f, 5.0f);
    if (game::GameCamera* rig = camera.Get()) {
        rig->SmoothTime *= 0.25f;
        rig->MaxSpeed *= 4;
    }
}

void Game::SkipIntroCutscene() {
    introSkipped = true;
}

}  // namespace game
