#include "GameSetup.h"

#include "DesktopProgram.h"
#include "content/GameScene.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "game/Game.h"
#include "game/SaveGame.h"
#include "world/World.h"

namespace app {

void InstallGame(engine::Engine& engine, const DesktopOptions& options) {
    engine::Localization& localization = engine::Localization::Instance();
    localization.Initialize(options.Language);
    localization.InstallSceneLoadedHandler(engine.Scenes());

    game::RegisterGameScene();
    engine.Scenes().LoadNow(game::GameSceneName, engine::LoadSceneMode::Single);
    if (game::Game::HasInstance()) {
        game::Game& g = game::Game::Instance();
        // The internet check of the platform services: --offline plays a device without a connection.
        const bool offline = options.Offline;
        g.Hooks.NoInternet = [offline] { return offline; };
    }
    // --seed rolls the same run every time (the global generator is seeded by the program).
    if (options.Seed && game::World::HasInstance()) game::World::Instance().SetShuffleSeed(*options.Seed);
    if (DesktopProgram* program = DesktopProgram::Current()) {
        program->OnQuit = [] { game::SaveGame::Instance().Save(); };
    }
}

}  // namespace app
