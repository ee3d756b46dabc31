#pragma once
// The whole game, headless: the scene "Game" as the program loads it (GUI and screens, input, pool,
// world from data/, camera rig, game object with its hosts and items), a temporary saved game, the
// input system fed by hand and the log captured. A 540 x 960 portrait screen.
//
//   class MyTest : public testsupport::GameTest {};
//   TEST_F(MyTest, Something) {
//       Load();                  // builds the scene; the first frame runs the start steps
//       ASSERT_TRUE(RunUntilReady());
//       game->StartRunDefault();
//   }
//
// Before Load(), a test may change the saved game (Save()), replace the character catalogue or
// register scenes of its own; OnBuilt runs right after the scene is built, before any start step.

#include <functional>
#include <string>

#include "engine/input/InputSystem.h"
#include "flow/Game.h"
#include "game/GameCamera.h"
#include "game/SaveGame.h"
#include "support/EngineFixture.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace testsupport {

class GameTest : public EngineTest {
protected:
    static constexpr int ScreenWidth = 540;
    static constexpr int ScreenHeight = 960;

    GameTest();
    ~GameTest() override;

    // Builds the scene now. Its start steps run in the next frame.
    void Load();
    // Frames until Game::Ready() and the load routine has ended; false when maxFrames pass first.
    bool RunUntilReady(int maxFrames = 600);
    // Frames while the condition holds, at most maxFrames; true when it stopped holding.
    bool RunWhile(const std::function<bool()>& condition, int maxFrames = 600);
    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    // Game seconds since the engine started.
    static float GameTime();

    std::function<void()> OnBuilt;
    TempDir prefsDir;
    engine::InputSystem& input;
    engine::InputFeed& feed;
    game::Game* game = nullptr;
    game::World* world = nullptr;
    game::WorldHost* worldHost = nullptr;
    game::GameCamera* camera = nullptr;
    game::Gui* gui = nullptr;
    game::GuiViews* views = nullptr;
};

}  // namespace testsupport
