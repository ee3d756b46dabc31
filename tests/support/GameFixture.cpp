/*
 * Puts the whole game into a known state around each test and drives it frame by frame. The
 * constructor clears the state shared between tests and installs the engine's systems, Load then
 * builds the scene and looks up its main objects, and the Run methods step frames until a
 * condition is met. Load must come before RunUntilReady, which reads the game pointer.
 */
#include "support/GameFixture.h"

#include "content/GameScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "game/GameTime.h"
#include "player/Characters.h"
#include "services/ServicesHost.h"

namespace testsupport {

GameTest::GameTest() : input(engine::InputSystem::Install(engine)), feed(input.Feed()) {
    engine::SystemInfo::ResetForTests();
    engine::SystemInfo::SetScreenSize(ScreenWidth, ScreenHeight);
    // Opened on the temporary folder, so a test does not touch a player's real preferences.
    engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
    game::SaveGame::ResetInstance();
    game::GameTime::Reset();
    game::Characters::Reload();
    game::World::IndexSection = 0;
    // A fixed seed gives each test the same random sequence.
    engine::Random::InitState(1);
    engine::PhysicsSystem::Install(engine);
    engine::AnimationSystem::Install(engine);
    engine::AudioSystem::Install(engine);
    engine::Localization::Instance().Initialize("English");
}

GameTest::~GameTest() {
    // Objects go before the services and the saved game they may still use while being destroyed.
    engine.Scenes().DestroyAll();
    game::SaveGame::ResetInstance();
    game::GameTime::Reset();
    game::Characters::Reload();
    game::ServicesHost::Reset();
    engine::SystemInfo::ResetForTests();
}

void GameTest::Load() {
    game::RegisterGameScene();
    engine.Scenes().LoadNow(game::GameSceneName, engine::LoadSceneMode::Single);
    game = game::Game::GetInstance();
    world = game::World::GetInstance();
    worldHost = game::WorldHost::GetInstance();
    camera = game->GameCamera.Get();
    gui = game::Gui::GetInstance();
    views = gui->GetComponent<game::GuiViews>();
    if (OnBuilt) OnBuilt();
}

bool GameTest::RunWhile(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before each frame and once more after the last, so a condition that already
        // fails costs no frame.
        if (!condition()) return true;
        Frames(1);
    }
    return !condition();
}

bool GameTest::RunUntilReady(int maxFrames) {
    return RunWhile([this] { return !(game->Ready() && !game->LoadRoutine().IsRunning()); }, maxFrames);
}

float GameTest::GameTime() {
    return engine::Time::GameTime();
}

}  // namespace testsupport
