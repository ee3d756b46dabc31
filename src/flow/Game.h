#pragma once
// The game object: the one scene component that starts the game, loads it behind the splash (the
// character's own scene, a fresh chasing dragon, the world), pans or snaps the follow camera, starts
// and restarts runs, and holds what the rest of the game asks for: the character, the dragon, the
// camera, the mixer, the item definitions, the chicken, the run flag and the kill count. One class
// over several files by concern:
//   Game.cpp      creation, the hosts, the start step, the per-frame step, application pause, the fronts
//   GameLoad.cpp  loading the game and the character, the dragon, restarting, the intro cutscene
//   GameRun.cpp   runs, noise, kills and combos, level completion, items, the chicken, buttons
//
//   GameHosts.cpp the hosts' questions and calls, and the camera's
//
// Nothing below this folder includes it. The world, the character, the tutorial and the screens
// reach the game through their hosts (WorldHost, DiggerHost, TutorialHost, GuiHost), and the game
// reaches the outside services through ServicesHost. ConnectHosts fills the hosts in with questions
// that the game answers from its own state, so that each fact has one owner; the level's counters are
// the world host's.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "flow/GameHooks.h"
#include "game/GameFades.h"
#include "game/Noise.h"
#include "game/SceneSingleton.h"
#include "services/ServicesHost.h"

namespace engine {
class Collider;
class Object;
class Scene;
}  // namespace engine

namespace game {

class Character;
class Chicken;
class Digger;
class DiggerHost;
class Dragon;
class Enemy;
class GameCamera;
class GuiHost;
class GuiView;
class ItemDef;
class LightsPostProcessor;
class TutorialHost;
class WorldCustomizer;
class WorldHost;

class Game : public SceneSingleton<Game>, public GameFades {
public:
    // Scene name of a character: this prefix and the character's name.
    static constexpr const char* CharacterScenePrefix = "Character";

    // The chasing dragon of the current load; replaced on every load.
    engine::Ref<Dragon> Ghost;
    engine::PrefabRef GhostTemplate;
    engine::Ref<game::GameCamera> GameCamera;
    // (The mixer, AudioMixer, comes with GameFades.)
    engine::Event<const Noise&> OnNoise;
    // Environment variants; the start step switches one of them on.
    std::vector<engine::Ref<engine::Object>> Environment;
    // The day cycle and the light map; none until they exist.
    engine::Ref<WorldCustomizer> CurrentCustomizer;
    engine::Ref<game::LightsPostProcessor> LightsPostProcessor;
    // Every power-up item definition, found by object name.
    std::vector<engine::Ref<ItemDef>> Items;
    int LevelKillCount = 0;
    engine::PrefabRef ChickenTemplate;
    engine::Ref<game::Chicken> Chicken;
    bool LowPerformance = false;
    // The full-screen views; empty until the GUI is ready.
    std::vector<engine::Ref<GuiView>> FullscreenViews;
    int Combo = 0;
    // Continue offers made: 0 at launch, 1 after every restart.
    int CountDied = 0;

    // What other parts of the game plug in (see GameHooks).
    GameHooks Hooks;

    // The playable character, bound by LoadCharacter from the character's scene; none until then.
    Digger* Player() const { return player.Get(); }
    // Makes digger the character in play (none unbinds it) and hands it to the camera as its target.
    void BindPlayer(Digger* digger);

    // Counters of the level that the world and the coins write; they live on the world's host.
    int& EnemiesLeftAliveInLevel();
    int& CoinsGrabbed();
    // Set by the world every 150 m, consumed by the store block.
    bool& CanShowAdCube();

    // The game object's own part of being loaded, and the world's.
    bool Ready() const;
    // A run is under way: from the first StartRunDefault of a load until the next restart.
    bool RunStarted() const { return runStarted; }
    float LastKilledTime() const { return lastKilledTime; }
    // A restart is under way (a second Restart is ignored then).
    bool Restarting() const;
    // The load under way, if any.
    const engine::RoutineHandle& LoadRoutine() const { return loadRoutine; }

    // The hosts through which the lower parts of the game reach it; any may be none.
    struct Hosts {
        WorldHost* World = nullptr;
        DiggerHost* Digger = nullptr;
        TutorialHost* Tutorial = nullptr;
        GuiHost* Gui = nullptr;
    };
    // Fills the hosts in (GameHosts.cpp).
    void ConnectHosts(const Hosts& hosts);
    // The connected world host, else the scene's; without either the game makes one of its own.
    WorldHost& Host();

    // Lifecycle.
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStarted() override;
    void OnTick() override;
    void OnAppPaused(bool paused) override;
    void OnAppFocus(bool focused) override;

    // Loading (GameLoad.cpp).
    engine::Routine LoadGame();
    // Binds Player from the scene of the saved character (or the default one).
    engine::Routine LoadCharacter();
    // The character screens' choice: saved, then a restart brings it in.
    void LoadCharacter(std::string name);
    void Restart();
    engine::Routine RestartRoutine();
    // Makes the current character one the player owns: the current, else the previous, else the default.
    void FixCurrentCharacter();
    // False when name is already the current character; otherwise the current becomes the previous.
    bool SaveCharacter(const std::string& name);
    void LoadDragon();
    void EnableRandomEnvironment();
    // Some full-screen view is up, past its intro (the camera stops drawing then).
    bool FullscreenView() const;
    // Some full-screen view is up or coming up.
    bool FullscreenViewOrTransition() const;
    // Loading, or a full-screen view up or coming up: the world's sound stays silent.
    bool WorldCovered() const override;
    engine::Routine IntroCutscene();
    // The cutscene frame's skip: the intro cutscene stops at its next frame.
    void SkipIntroCutscene();

    // Runs (GameRun.cpp).
    void StartRunDefault();
    void MakeNoise(Noise noise);
    void DiggerKilledEnemy(Enemy* enemy);
    // Credits the level's missions and saves the character's progress; the world calls it (through its
    // host) when the character reaches the section that opens the next level.
    void OnLevelComplete();
    // None, silently, for an empty name; none with an error for an unknown one.
    ItemDef* GetItem(const std::string& itemName) const;
    void ActivateChicken();
    void ShowInGameButtons();
    void HideInGameButtons();

    // Advertising and rate-us fronts.
    bool CanShowAd() const;
    void ShowAdRoutine(std::function<void()> onSuccess, std::function<void()> onFail);
    void ShowAd(std::function<void()> onSuccess, std::function<void()> onFail);
    bool NeverScheduledRateUs() const;
    void ScheduleRateUs(engine::TimeSpan timeSpan);

    // Daily counters (0 once the daily window has expired).
    int CountWatchedAd() const;
    void SetCountWatchedAd(int value);
    int CountFireflies() const;
    void SetCountFireflies(int value);
    int CountMeters() const;
    void SetCountMeters(int value);

    // A character the player may be offered at random; none when no character qualifies.
    const Character* ChooseRandomCharacter();
    // Whether a collider belongs to the character in play (any of its colliders: grid box or body).
    static bool IsPlayerCollider(const engine::Collider& other);

    // The log listener: present for the platform's crash reporting, it does nothing.
    void HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogLevel type) {}

private:
    void SetRunStarted(bool value);
    void FillWorldHost(WorldHost& world);
    void FillDiggerHost(DiggerHost& digger);
    void FillTutorialHost(TutorialHost& tutorial);
    void FillGuiHost(GuiHost& gui);
    // The missions and the daily tasks behind the game's hooks.
    void FillProgressionHooks();
    void FillServicesHost(ServicesHost::GameParts& parts);
    // The camera's questions and target, whenever the rig or the character changes.
    void HandCameraOver();
    void ReportProgress(MissionType type) const;
    bool NoInternetOrBanned() const;
    engine::Scene* LoadedCharacterScene() const;

    bool ready = false;
    bool runStarted = false;
    float lastKilledTime = 0;
    bool lastVisibleFullscreenView = false;
    bool introSkipped = false;
    std::vector<const Character*> choosableCharacters;
    engine::Ref<Digger> player;
    engine::Ref<WorldHost> host;
    engine::Ref<DiggerHost> diggerHost;
    engine::ListenerId logListener = 0;
    engine::RoutineHandle loadRoutine;
    engine::RoutineHandle restartRoutine;
    // The scene that holds the bound character.
    engine::Scene* characterScene = nullptr;
};

}  // namespace game
