#include "GameSetup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DesktopProgram.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "flow/Game.h"
#include "game/SaveGame.h"
#include "objects/StoreCube.h"
#include "platform/Application.h"
#include "platform/MainThread.h"
#include "platform/Messaging.h"
#include "platform/Notifications.h"
#include "platform/StandInSettings.h"
#include "player/Digger.h"
#include "world/SectionContainer.h"
#include "world/World.h"
#include "world/WorldCustomizer.h"

namespace app {

namespace {

// --rate-us: the rate-us prompt gets its turn as the first run starts, as it does at a level's end,
// so that it can be seen without digging through a level.
class RateUsAtRunStart : public engine::Component {
public:
    void OnTick() override {
        if (!game::Game::HasInstance()) return;
        game::Game& g = game::Game::Instance();
        if (!g.RunStarted()) return;
        engine::Destroy(&Owner());
        if (g.Hooks.RateUsShouldShow && g.Hooks.RateUsShowRoutine && g.Hooks.RateUsShouldShow()) {
            g.StartRoutine(g.Hooks.RateUsShowRoutine());
        } else {
            engine::Log::Info("--rate-us: the rate-us prompt is not due");
        }
    }
};

// The device's side of the push service and of the local notifications: every second of real time
// the inbox is read and the notifications that are due are delivered.
void WatchDevice(const std::filesystem::path& inbox) {
    platform::Messaging::ReadInbox(inbox);
    platform::Notifications::DeliverDue();
    platform::MainThread::Post([inbox] { WatchDevice(inbox); }, 1.0);
}

}  // namespace

// The stand-ins show themselves to the player; the settings file and then the switches say how they
// behave. --offline plays a device without a connection: the game and its dialog both ask the
// network check. The link the desktop entry passed reaches the game through the platform layer.
void InstallStandIns(const DesktopOptions& options) {
    platform::StandInSettings& settings = platform::StandInSettings::Current();
    settings = platform::StandInSettings{};
    settings.Screens = true;
    const std::filesystem::path userDir =
        options.UserDir.empty() ? engine::Preferences::DefaultUserDir() : options.UserDir;
    settings.Load(options.StandIns.empty() ? userDir / platform::StandInSettings::FileName
                                           : options.StandIns);
    for (const auto& [name, value] : options.StandInSwitches) {
        std::string why;
        if (!settings.Set(name, value, &why)) engine::Log::Warning("--" + why);
    }
    if (options.Offline) settings.Offline = true;
    settings.Apply();
    platform::Application::SetLaunchLink(options.DeepLink);
    // Push messages are files dropped into the inbox of the user folder (made by whoever drops one:
    // the game leaves the user folder as it finds it).
    const std::filesystem::path inbox = userDir / platform::Messaging::InboxFolder;
    platform::MainThread::Post([inbox] { WatchDevice(inbox); });
}

// Both the level drawn after the first and the first level's own continuation open with the end
// section, so that a player (or simulate's bot) gets to the boss within a minute or two.
void MakeRunsShort() {
    if (!game::World::HasInstance() || !game::SectionContainer::HasInstance()) return;
    game::World& world = game::World::Instance();
    world.LevelDefs = {{.Connection = "Entrance", .SectionCount = 11, .Width = 5, .EnemyCount = 0},
                       {.Connection = "End", .SectionCount = 11, .Width = 9, .EnemyCount = 0},
                       {.Connection = "Connection9", .SectionCount = 11, .Width = 9, .EnemyCount = 0}};
    // The first level streams on with the last connection.
    std::vector<game::SectionInfoRef>& connections = game::SectionContainer::Instance().ConnectionList;
    auto end = std::find_if(connections.begin(), connections.end(),
                            [](const game::SectionInfoRef& e) { return e && e->TemplateName() == "End"; });
    if (end == connections.end()) return;
    game::SectionInfoRef entry = *end;
    connections.erase(end);
    connections.push_back(std::move(entry));
}

void SeedShuffles(int seed) {
    if (game::World::HasInstance()) game::World::Instance().SetShuffleSeed(seed);
    game::StoreCube::SeedShuffle(seed);
}

void InstallGame(engine::Engine& engine, const DesktopOptions& options) {
    engine::Localization& localization = engine::Localization::Instance();
    localization.Initialize(options.Language);
    localization.InstallSceneLoadedHandler(engine.Scenes());

    InstallStandIns(options);
    // --low-performance: a phone with 1 GB of memory, which the game counts as a low-performance
    // device and lights no scene on (for measuring what the lighting costs).
    if (options.LowPerformance) engine::SystemInfo::SetSystemMemorySize(1024);
    game::RegisterGameScene();
    engine.Scenes().LoadNow(game::GameSceneName, engine::LoadSceneMode::Single);
    // --seed rolls the same run every time (the global generator is seeded by the program).
    if (options.Seed) SeedShuffles(*options.Seed);
    if (options.ShortRun) MakeRunsShort();
    // --time-of-day holds the day cycle at one hour, for screenshots and their tests.
    if (options.TimeOfDay && game::Game::HasInstance()) {
        if (game::WorldCustomizer* day = game::Game::Instance().CurrentCustomizer.Get())
            day->HeldDayCycle = day->DayCycleSpeed * static_cast<float>(*options.TimeOfDay * 60);
    }
    if (options.RateUs) engine::Object::Create("RateUsAtRunStart")->AddComponent<RateUsAtRunStart>();
    if (DesktopProgram* program = DesktopProgram::Current()) {
        program->OnQuit = [] {
            // Where the run stood, for scripted runs and their tests to read back.
            if (game::Game::HasInstance() && game::World::HasInstance()) {
                const game::Digger* player = game::Game::Instance().Player();
                engine::Log::Info("Run at quit: " + std::to_string(game::World::Instance().Meters()) +
                                  " m, " + std::to_string(player ? player->Coins : 0) + " coins");
            }
            game::SaveGame::Instance().Save();
        };
    }
}

}  // namespace app
