/*
 * Plays a generated run from the loaded game data with scripted key presses, and checks that the
 * character gets thirty rows down alive and with coins. The fixture's constructor resets shared
 * state, installs input and audio, builds the camera and host objects, and then loads the
 * sections. On a tick a scripted player reads the grid and writes key actions to the input feed,
 * so a press takes the same path as a real one. The camera follower and the player both hold
 * references that stay empty until the test has created the character, and they do nothing before
 * that.
 */
#include <gtest/gtest.h>

#include <array>

#include "content/BlockKinds.h"
#include "content/DiggerPrefab.h"
#include "content/EnemyKinds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "game/GameTime.h"
#include "game/Pool.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/GameInput.h"
#include "support/EngineFixture.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

using engine::LogLevel;
using game::Coord;
using game::Digger;

namespace {

// Keeps the game camera level with the character, as the follow camera does.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::Object> Target;
    void OnLateTick() override {
        // An empty target leaves the camera where it is. With x held at 0 and z at -10, the camera
        // moves vertically but does not follow sidesteps.
        if (const engine::Object* t = Target.Get()) Owner().SetPosition({0, t->Position().y, -10});
    }
};

// Presses the arrow keys the way a player digging straight down would: down while the cell below can
// be dug or fallen into, otherwise sideways along the floor until it can go down again.
class DiggingPlayer : public engine::Component {
public:
    engine::InputFeed* Feed = nullptr;
    engine::Ref<Digger> Character;
    // Counts presses by action number: 0 is left, 1 is right and 3 is down. Action 2 is not
    // pressed here.
    std::array<int, 4> Presses{};

    void OnTick() override {
        // A press lasts one tick and is released on the next. The release comes before the check
        // for death, so a key is not left held when the character dies.
        if (held >= 0) {
            Feed->ActionUp(held);
            held = -1;
            return;
        }
        Digger* d = Character.Get();
        if (!d || d->IsDead) return;
        const game::Walker* walker = d->Walker.Get();
        // The choice below is made from the character's own cell, so it waits until the strike,
        // fall or step is over.
        if (d->Hitting() || !walker->IsGrounded || walker->Moving()) return;
        game::World& world = game::World::Instance();
        game::WorldObject* below = world.GetTile(world.NormalizeCoord(d->Coord + Coord::Down));
        int action = 3;
        if (below && !below->BreakableBy(d)) {
            const Coord side = world.NormalizeCoord(d->Coord + Coord(wander, 0));
            game::WorldObject* beside = world.GetTile(side);
            // The turn takes effect in this same press: with wander at 1 and a wall on the right,
            // wander becomes -1 and the action is 0, left. Keeping the direction between presses
            // stops the character from stepping back and forth.
            if (!world.IsCoordValid(side) || (beside && !beside->BreakableBy(d))) wander = -wander;
            action = wander < 0 ? 0 : 1;
        }
        Feed->ActionDown(action);
        held = action;
        ++Presses[action];
    }

private:
    int held = -1;
    int wander = 1;
};

class DiggerRunTest : public testsupport::EngineTest {
protected:
    DiggerRunTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        game::GameTime::Reset();
        game::World::IndexSection = 0;
        engine::Random::InitState(2024);
        engine::AudioSystem::Install(engine);
        input = &engine::InputSystem::Install(engine);
        game::RegisterBlockKinds();
        game::RegisterEnemyKinds();

        Make("Pool")->AddComponent<game::Pool>();
        engine::Object* cameraObject = Make("GameCamera");
        cameraObject->SetPosition({0, -4, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8);
        camera->SetAspect(0.6f);
        follow = cameraObject->AddComponent<CameraFollow>();

        engine::Object* game = Make("Game");
        worldHost = game->AddComponent<game::WorldHost>();
        worldHost->GameCamera = testsupport::Answer(camera);
        host = game->AddComponent<game::DiggerHost>();
        // Once the tutorial is complete, input waits until RunStarted returns true, which the test
        // arranges after placing the character.
        game::SaveGame::Instance().SetTutorialComplete(true);
        host->MakeNoise = [this](const engine::Vector3&) { ++noises; };
        gameInput = game->AddComponent<game::GameInput>();
        player = game->AddComponent<DiggingPlayer>();
        player->Feed = &input->Feed();

        engine::Object* worldObject = Make("World");
        auto* container = worldObject->AddComponent<game::SectionContainer>();
        world = worldObject->AddComponent<game::World>();
        world->SetShuffleSeed(7);
        EXPECT_TRUE(game::SectionLibrary::LoadGameData(engine::Resources::DataDir(), container, *world));
    }
    ~DiggerRunTest() override {
        // The objects go first, while the members they point to, and the noise counter their
        // callback changes, still exist.
        engine.Scenes().DestroyAll();
        game::SaveGame::ResetInstance();
        game::GameTime::Reset();
    }

    testsupport::TempDir prefsDir;
    engine::InputSystem* input = nullptr;
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    game::WorldHost* worldHost = nullptr;
    game::DiggerHost* host = nullptr;
    game::GameInput* gameInput = nullptr;
    DiggingPlayer* player = nullptr;
    game::World* world = nullptr;
    int noises = 0;
};

TEST_F(DiggerRunTest, TheCharacterDigsThirtyRowsDownAGeneratedRunAndBanksItsCoins) {
    for (int i = 0; i < 600 && !world->Ready; ++i)
        Frames(1);
    ASSERT_TRUE(world->Ready);

    Digger* digger = engine::Instantiate(game::DiggerPrefab())->GetComponent<Digger>();
    worldHost->Player = testsupport::Answer(digger);
    digger->Initialize();
    // The digging is under test here, not the fights with the run's enemies.
    digger->Invulnerability = true;
    // Initialize reports failure through the log, so the log is what tells whether the character
    // was placed.
    ASSERT_FALSE(log.ContainsSubstring(LogLevel::Error, "Digger.Initialize"));
    const Coord start = digger->Coord;
    const float startY = digger->Owner().Position().y;
    EXPECT_EQ(start.Section, world->Sections.front()->Index) << "in the first section, at its start marker";
    follow->Target = &digger->Owner();
    player->Character = digger;
    worldHost->RunStarted = [] { return true; };  // the player pressed play

    constexpr float Rows = 30;
    const int maxFrames = 60 * 120;
    int frame = 0;
    // The extra half unit carries the character past the depth checked below. The frame limit of
    // 7200 ends the loop if it gets stuck.
    while (startY - digger->Owner().Position().y < Rows + 0.5f && frame < maxFrames && !digger->IsDead) {
        Frames(1);
        ++frame;
    }
    const float depth = startY - digger->Owner().Position().y;
    EXPECT_GE(depth, Rows) << "after " << frame << " frames, at " << digger->Coord.ToString()
                           << "; presses L " << player->Presses[0] << " R " << player->Presses[1] << " D "
                           << player->Presses[3];
    EXPECT_FALSE(digger->IsDead);
    EXPECT_GE(noises, 20) << "every block dug made noise";
    EXPECT_GT(player->Presses[3], 0);
    EXPECT_EQ(world->GetTile(digger->Coord), digger) << "the character holds its cell in the matrix";

    EXPECT_GT(digger->Coins, 0) << "the run collected coins";
    // The two totals match because the save was reset before the run.
    EXPECT_EQ(game::SaveGame::Instance().PlayerCoins(), digger->Coins);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "Hitting")) << "no strike met a broken grid";
}

}  // namespace
