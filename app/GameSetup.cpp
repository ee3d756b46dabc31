#include "GameSetup.h"

#include <string>

#include "DesktopProgram.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "flow/Game.h"
#include "game/SaveGame.h"
#include "platform/Reachability.h"
#include "player/Digger.h"
#include "world/World.h"

namespace app {

void InstallGame(engine::Engine& engine, const DesktopOptions& options) {
    engine::Localization& localization = engine::Localization::Instance();
    localization.Initialize(options.Language);
    localization.InstallSceneLoadedHandler(engine.Scenes());

    // --offline plays a device without a connection: the game and its dialog both ask this check.
    platform::Reachability::SetOffline(options.Offline);
    game::RegisterGameScene();
    engine.Scenes().LoadNow(game::GameSceneName, engine::LoadSceneMode::Single);
    // --seed rolls the same run every time (the global generator is seeded by the program).
    if (options.Seed && game::World::HasInstance()) game::World::Instance().SetShuffleSeed(*options.Seed);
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
