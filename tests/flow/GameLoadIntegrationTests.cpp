// The game scene as the program loads it: start order, loading the character with its fallbacks, the
// camera's pan or snap, and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameCamera.h"
#include "game/GameTime.h"
#include "objects/Chicken.h"
#include "objects/Dragon.h"
#include "player/Characters.h"
#include "player/Digger.h"
#include "player/GameInput.h"
#include "services/ServicesHost.h"
#include "support/GameFixture.h"
#include "ui/GuiView.h"
#include "ui/PauseButtonView.h"
#include "ui/SettingsView.h"
#include "ui/StartView.h"
#include "world/TileMap.h"
#include "world/Walker.h"

using engine::LogLevel;

namespace {

// Watches a load from the outside: a test prepares the save and hooks, calls Load, then steps
// frames until the load routine or the ready flag reaches the state it wants to check. The helpers
// read the logged errors, the world's volume and the camera frames along the way.
class GameLoadTest : public testsupport::GameTest {
protected:
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        // The game object's own (the engine adds its word on an unknown scene).
        for (const auto& e : log.Entries()) {
            if (e.level == LogLevel::Error && e.context == &game->Owner()) out.push_back(e.message);
        }
        return out;
    }
    // From the start step on.
    bool LoadEnds(int maxFrames = 900) {
        // The load routine starts in the first frame's start step. Before that it is not running,
        // and the wait below would end at once without having seen a load.
        if (engine.Clock().frameCount == 0) Frames(1);
        return RunWhile([this] { return game->LoadRoutine().IsRunning(); }, maxFrames);
    }
    float WorldVolume() const {
        float volume = 0;
        // A missing mixer parameter is recorded as a failure here, because the 0 then returned
        // would look like full volume to the caller.
        EXPECT_TRUE(game->AudioMixer->GetFloat("worldVolume", volume));
        return volume;
    }
    // The camera frame of the entrance, the run's first section.
    const engine::Collider2D* EntranceFrame() const {
        // Each step down to the collider may find nothing, so the result can be null and callers
        // assert it before use.
        const game::TileMap* first = world->GetSection(0);
        const engine::Object* area = first ? first->Owner().Find("CameraFrame") : nullptr;
        return area ? area->GetComponent<engine::Collider2D>() : nullptr;
    }
    // A frame far from the world.
    engine::BoxCollider2D* FrameAt(engine::Vector3 centre) {
        engine::Object* o = Make("TestFrame");
        o->SetPosition(centre);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->Size = {9, 6};
        box->IsTrigger = true;
        return box;
    }
};

TEST_F(GameLoadTest, TheLoadStartsInsideTheStartStepBeforeTheViewsAreListedAndAdsStart) {
    std::vector<std::string> order;
    // Load leaves the start step to the first frame, which gives the test time to put its
    // recorders into the hooks.
    Load();
    game::ServicesHost& services = game::ServicesHost::Instance();
    services.Purchases.Initialize = [&] { order.push_back("purchasing"); };
    services.Games.Initialize = [&] { order.push_back("services"); };
    game->Hooks.ResetDailyTasks = [&] {
        order.push_back("load, views listed: " + std::to_string(game->FullscreenViews.size()));
    };
    services.Ads.Initialize = [&] {
        order.push_back("ads, views listed: " + std::to_string(game->FullscreenViews.size()));
    };
    EXPECT_TRUE(game->FullscreenViews.empty());
    EXPECT_FALSE(game->FullscreenViewOrTransition())
        << "nothing counts as covered before the views are listed";
    Frames(1);
    // The list of views is empty when the load begins and holds eight when the ads start, which
    // places the listing between the two.
    EXPECT_EQ(order, (std::vector<std::string>{"purchasing", "services", "load, views listed: 0",
                                               "ads, views listed: 8"}));
    EXPECT_TRUE(game->LoadRoutine().IsRunning()) << "waiting for the character's scene";
    EXPECT_TRUE(game::Gui::Views) << "the GUI started first";
}

TEST_F(GameLoadTest, FirstLaunchSnapsTheCameraOntoTheDefaultCharacterAndWaitsForTheFirstNoise) {
    Load();
    // These frames fall inside the load, so the volume read next is the one set for loading.
    Frames(30);
    float volume = 0;
    ASSERT_TRUE(game->AudioMixer->GetFloat("worldVolume", volume));
    EXPECT_FLOAT_EQ(volume, -80) << "the world is silent while loading";
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(game->Player());
    EXPECT_EQ(game->Player()->Owner().GetScene()->Name(), "Characterdigger");
    EXPECT_TRUE(game->Ghost) << "a dragon for every load";
    EXPECT_FALSE(game->RunStarted());
    EXPECT_TRUE(game->Player()->Walker->Enabled());
    EXPECT_TRUE(camera->Enabled());
    // No frame holds the camera on a first launch, so the target computed below follows from the
    // character alone.
    EXPECT_EQ(camera->TargetFrame.Get(), nullptr);
    engine::Vector3 target;
    float size = 0;
    // The camera is asked where it would go for this character; being there already, to the exact
    // value, shows that it was placed and did not glide.
    camera->FindTarget(&game->Player()->Owner(), target, size);
    EXPECT_EQ(camera->Owner().Position(), target) << "snapped";
    EXPECT_TRUE(game->NeverScheduledRateUs()) << "nothing is scheduled before the tutorial is done";
    EXPECT_FALSE(views->StartView && views->StartView->Visible());
    // The volume is given some frames to come back up from -80 after the game is ready.
    Frames(30);
    ASSERT_TRUE(game->AudioMixer->GetFloat("worldVolume", volume));
    EXPECT_FLOAT_EQ(volume, 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    // A single noise starts the run, and both the game and the world's host must report it, since
    // other objects read the host.
    game->MakeNoise(game::Noise(game->Player()->Owner().Position()));
    EXPECT_TRUE(game->RunStarted());
    EXPECT_TRUE(worldHost->RunStarted());
}

TEST_F(GameLoadTest, AReturningPlayerSeesTheWholeEntranceThenThePanDownStartsTheRun) {
    // The completed tutorial is what selects the pan in place of the snap seen on a first launch.
    // It has to be saved before the load reads it.
    Save().SetTutorialComplete(true);
    Load();
    // The pan changes both values while it runs, so they are kept here to check the change and the
    // return.
    const float smooth = camera->SmoothTime;
    const float speed = camera->MaxSpeed;
    // Used for the launch and again for the restart. A failed ASSERT inside leaves the lambda
    // alone, and the test then goes on with its next stage.
    auto pan = [&] {
        // Ready comes with the pan's start, before the load has ended.
        ASSERT_TRUE(RunWhile([this] { return !game->Ready(); }));
        ASSERT_TRUE(game->LoadRoutine().IsRunning());
        const engine::Collider2D* frame = EntranceFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(camera->TargetFrame.Get(), frame) << "the character starts in the entrance's frame";
        EXPECT_TRUE(camera->Enabled()) << "the camera moves for the pan";
        engine::Vector3 framed;
        float framedSize = 0;
        // No character is passed, so the target comes from the entrance's frame that the camera
        // holds at this point.
        camera->FindTarget(nullptr, framed, framedSize);
        EXPECT_EQ(camera->Owner().Position(), framed) << "the whole entrance is seen first";
        EXPECT_FALSE(game::GameInput::Instance().Enabled());
        EXPECT_FALSE(game->RunStarted());

        const float panStart = GameTime();
        float drift = 0;
        // Runs for as long as the frame is set and keeps the largest distance the camera strayed
        // from its place meanwhile.
        ASSERT_TRUE(RunWhile(
            [&] {
                drift = std::max(drift, (camera->Owner().Position() - framed).Magnitude());
                return static_cast<bool>(camera->TargetFrame);
            },
            60));
        EXPECT_NEAR(GameTime() - panStart, 0.5f, 0.05f) << "the frame holds for half a second";
        EXPECT_LT(drift, 1e-4f) << "the camera holds still on the frame";
        // The pan is gentler than the usual follow: twice the smoothing time and half the top
        // speed.
        EXPECT_FLOAT_EQ(camera->SmoothTime, smooth * 2);
        EXPECT_FLOAT_EQ(camera->MaxSpeed, speed / 2);
        const float moveStart = GameTime();
        float lowest = camera->Owner().Position().y;
        bool down = true;
        // The limit of 6 seconds lies above the pan's own limit of 5, so a pan that does not
        // settle fails the time check below and cannot hang the test.
        while (game->LoadRoutine().IsRunning() && GameTime() - moveStart < 6) {
            Frames(1);
            // The entrance's area has felt the character meanwhile, and must not take the camera back.
            EXPECT_FALSE(camera->TargetFrame);
            const float y = camera->Owner().Position().y;
            // The height is compared with the lowest one so far, allowing 0.0001 for rounding. One
            // clear rise turns the flag off for good, even if the camera sinks again later.
            down = down && y <= lowest + 1e-4f;
            lowest = std::min(lowest, y);
        }
        EXPECT_TRUE(down) << "the camera pans down";
        const float time = GameTime() - moveStart;
        EXPECT_GE(time, 0.5f);
        EXPECT_LT(time, 4.0f) << "ends once the camera is stable";
        // Moving down by more than 1 rules out a camera that stood still, which would also pass
        // the check for not rising.
        EXPECT_LT(lowest, framed.y - 1) << "from the entrance down to the character";
        EXPECT_TRUE(camera->Stable());
        // Exact equality matters because the pan runs again after the restart. Were the values
        // left changed, the second pan would start from a doubled smoothing time and end up at
        // four times the original.
        EXPECT_EQ(camera->SmoothTime, smooth);
        EXPECT_EQ(camera->MaxSpeed, speed);
        EXPECT_TRUE(game::GameInput::Instance().Enabled());
        EXPECT_TRUE(game->RunStarted()) << "the run starts as the pan ends";
        EXPECT_FALSE(game->NeverScheduledRateUs());
    };
    {
        SCOPED_TRACE("at launch");
        pan();
    }
    game->Restart();
    Frames(1);
    {
        SCOPED_TRACE("after a restart");
        pan();
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(GameLoadTest, APanThatNeverSettlesEndsAfterFiveSeconds) {
    Save().SetTutorialComplete(true);
    Load();
    // Halved for the pan this gives 100, so in five seconds the camera covers about 500 of the
    // 1000 that the character is moved away below.
    camera->MaxSpeed = 200;
    // Waits for the game to be ready and for the entrance's frame to be released; from then on the
    // camera follows the character and the five seconds count.
    ASSERT_TRUE(RunWhile([this] { return !game->Ready() || static_cast<bool>(camera->TargetFrame); }));
    // Carried far off, the character leaves the camera no chance to settle.
    game->Player()->Owner().SetPosition({0, 1000, 0});
    const float moveStart = GameTime();
    ASSERT_TRUE(LoadEnds());
    EXPECT_NEAR(GameTime() - moveStart, 5.0f, 0.05f);
    EXPECT_FALSE(camera->Stable());
    // Giving up on the pan restores the speed just as a settled pan does.
    EXPECT_EQ(camera->MaxSpeed, 200);
}

TEST_F(GameLoadTest, ARestartClearsTheRunAndLoadsAFreshCharacterOnce) {
    Load();
    int levelChecks = 0;
    // The hook is counted as a sign of how many restarts were really carried out.
    game->Hooks.CheckLevelUpdate = [&] { ++levelChecks; };
    ASSERT_TRUE(RunUntilReady());
    game->StartRunDefault();
    game->ChickenTemplate = engine::MakePrefab("Chicken", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Chicken", parent);
        o->AddComponent<game::Chicken>();
        return o;
    });
    game->ActivateChicken();
    // References and not raw pointers: they turn false once their object is destroyed, which is
    // what the checks after the restart read.
    engine::Ref<game::Chicken> chicken = game->Chicken;
    engine::Ref<game::Digger> before = game->Player();
    engine::Ref<game::Dragon> dragon = game->Ghost;
    // An odd place for the camera, so that finding it at the start position later proves the
    // restart moved it.
    camera->Owner().SetPosition({3, -20, -10});

    // Both calls come in the same frame, before the first restart has had a chance to finish.
    game->Restart();
    game->Restart();
    EXPECT_TRUE(game->Restarting());
    EXPECT_EQ(levelChecks, 1) << "the second restart is ignored";
    EXPECT_FALSE(game->RunStarted());
    EXPECT_FALSE(worldHost->RunStarted());
    EXPECT_EQ(game->CountDied, 1);
    EXPECT_FALSE(game->Ready());
    Frames(1);
    EXPECT_FALSE(chicken) << "the chicken goes";
    // The restarting flag drops before the game is ready again. The checks between the two waits
    // look at the load while it is still going on.
    ASSERT_TRUE(RunWhile([this] { return game->Restarting(); }, 60));
    EXPECT_FALSE(camera->Enabled()) << "the follow step stays off during the load";
    EXPECT_EQ(camera->Owner().Position(), (engine::Vector3{0, 0, -10}));

    ASSERT_TRUE(RunUntilReady());
    EXPECT_TRUE(camera->Enabled());
    EXPECT_FALSE(before) << "the old character went with its scene";
    ASSERT_TRUE(game->Player());
    EXPECT_FALSE(dragon);
    EXPECT_TRUE(game->Ghost);
    EXPECT_FALSE(game->RunStarted());
    int characterScenes = 0;
    // Counts by name prefix, which catches an old character scene left behind as well as a new one
    // loaded twice.
    for (const engine::Scene* scene : engine.Scenes().LoadedScenes())
        characterScenes += scene->Name().starts_with("Character") ? 1 : 0;
    EXPECT_EQ(characterScenes, 1);
}

TEST_F(GameLoadTest, TheWorldStaysSilentWhileARestartReloadsIt) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    Frames(30);
    EXPECT_FLOAT_EQ(WorldVolume(), 0);
    game->StartRunDefault();
    game->Restart();
    // The world is still at 0 when the restart begins, so loudness is measured from the first
    // frame at -80 onwards. A reading of 0 before that is allowed, one after it is not.
    bool silenced = false;
    float loudest = -80;
    ASSERT_TRUE(RunWhile(
        [&] {
            silenced = silenced || WorldVolume() == -80;
            if (silenced) loudest = std::max(loudest, WorldVolume());
            return !game->Ready();
        },
        300));
    EXPECT_TRUE(silenced);
    EXPECT_EQ(loudest, -80) << "covered by the reload";
    Frames(30);
    EXPECT_FLOAT_EQ(WorldVolume(), 0) << "back once the game is ready";
}

TEST_F(GameLoadTest, ASlowReloadPausesTheGameBehindTheLoadingViewUntilTheWorldIsBuilt) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    game->StartRunDefault();
    game->Restart();
    ASSERT_TRUE(RunWhile([this] { return game->Restarting(); }, 60));
    // If the world were already built here, the loop below would not run a single frame.
    ASSERT_TRUE(world->IsLoading());
    bool paused = false;
    bool shown = false;
    // A machine that takes a tenth of a second for each frame of the load.
    for (int i = 0; i < 300 && world->IsLoading(); ++i) {
        Frames(1, 0.1);
        // Pause and loading view need not be up in each frame of the load, so both flags stay set
        // once seen.
        paused = paused || game::GameTime::Paused();
        shown = shown || views->LoadingView->Visible();
    }
    EXPECT_TRUE(paused);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(RunUntilReady());
    Frames(30);
    EXPECT_FALSE(game::GameTime::Paused()) << "the game goes on once the world is built";
    EXPECT_FALSE(views->LoadingView->Visible());
}

TEST_F(GameLoadTest, GoingToTheBackgroundPausesTheRunAndComingBackSaves) {
    Save().SetTutorialComplete(true);
    Load();
    ASSERT_TRUE(RunUntilReady());
    game->StartRunDefault();
    Frames(30);
    // The button has to be up first: it shows that the run is in play and can be paused.
    ASSERT_TRUE(views->PauseButtonView && views->PauseButtonView->Visible());
    // The coins serve as a marker to search for in the stored save. 77 must be there after going
    // to the background, and the different 78 shows that coming back writes again.
    Save().SetPlayerCoins(77);
    engine.InjectAppPause(true);
    Frames(1);
    EXPECT_TRUE(game::GameTime::Paused()) << "the pause screen comes up";
    EXPECT_NE(engine::Preferences::Instance().GetString("savegame").find("77"), std::string::npos);
    Save().SetPlayerCoins(78);
    engine.InjectAppPause(false);
    Frames(1);
    EXPECT_NE(engine::Preferences::Instance().GetString("savegame").find("78"), std::string::npos);
}

TEST_F(GameLoadTest, AChosenCharacterArrivesWithTheRestart) {
    Save().SetCharacterOwned("miner", true);
    Load();
    ASSERT_TRUE(RunUntilReady());
    // Choosing a character restarts the game by itself; the test does not call Restart.
    game->LoadCharacter("miner");
    EXPECT_TRUE(game->Restarting());
    // The character that was current is remembered, so the game can fall back to it.
    EXPECT_EQ(Save().PreviousCharacter(), "digger");
    Frames(1);
    ASSERT_TRUE(RunWhile([this] { return game->Restarting(); }, 60));
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(game->Player()->Owner().GetScene()->Name(), "Characterminer");
    EXPECT_TRUE(game->Player()->HardBoots) << "the miner brings its hard boots";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(GameLoadTest, AFullScreenViewStopsTheCameraDrawingButNotFollowing) {
    game::SettingsView* settings = nullptr;
    // Set before Load, so that the added view exists when the start step lists the full-screen
    // views.
    OnBuilt = [&] {
        engine::CreationBatch batch;
        settings = Make("TestSettings", &views->Owner())->AddComponent<game::SettingsView>();
        Make("Part", &settings->Owner());
        views->Assign("SettingsView", settings);
    };
    Load();
    ASSERT_TRUE(RunUntilReady());
    settings->Show();
    Frames(1);
    EXPECT_TRUE(game->FullscreenView());
    // The follow component and the camera it steers are switched separately. Here the drawing one
    // goes off while the other stays on.
    EXPECT_FALSE(camera->Camera->Enabled());
    const engine::Vector3 before = camera->Owner().Position();
    // The frame lies 30 below the camera. With the camera at z -10, adding 10 brings the frame to
    // z 0.
    camera->TargetFrame = FrameAt(before + engine::Vector3{0, -30, 10});
    Frames(5);
    EXPECT_LT(camera->Owner().Position().y, before.y) << "still following";
    settings->Hide();
    Frames(1);
    EXPECT_TRUE(camera->Camera->Enabled());
}

// The character's scene and its fallbacks, on a catalogue of test characters (the default one is the
// real digger).
struct FallbackCase {
    const char* name;
    const char* current;
    const char* defaultCharacter;
    const char* loadedScene;  // empty: no character
    const char* savedAfter;
    // Compared as a whole list, so number, order and wording of the errors all count.
    std::vector<std::string> errors;
};

class CharacterFallbackTest : public GameLoadTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(CharacterFallbackTest, LoadsWhatCanBeLoaded) {
    const FallbackCase& c = GetParam();
    Save().SetCurrentCharacter(c.current);
    // An unowned current character would be replaced by the previous or the default one, and the
    // row's own fallback would not be reached.
    Save().SetCharacterOwned(c.current, true);
    OnBuilt = [&] {
        game::Characters catalogue;
        catalogue.Default = c.defaultCharacter;
        // Two names in the table are left out on purpose: stranger, which is current in one row,
        // and nobody, which is the default in another.
        for (const char* name : {"digger", "miner", "missing", "empty", "notag", "nodigger"})
            catalogue.SerializeList.push_back({name, name, 0, true, 0});
        game::Characters::Install(catalogue);
        auto& scenes = engine.Scenes();
        // One scene for each stage at which the search can fail: no objects at all, an object
        // without the Player tag, and a tagged object without a digger. No scene is registered for
        // missing, which fails before these.
        scenes.Register("Characterempty", [](engine::Scene&) {});
        scenes.Register("Characternotag", [](engine::Scene&) { engine::Object::Create("Body"); });
        scenes.Register("Characternodigger",
                        [](engine::Scene&) { engine::Object::Create("Body")->SetTag("Player"); });
    };
    Load();
    ASSERT_TRUE(LoadEnds());
    // The first character is tested, so an empty name stands for a load that finds no character.
    if (*c.loadedScene) {
        ASSERT_TRUE(game->Player());
        EXPECT_EQ(game->Player()->Owner().GetScene()->Name(), c.loadedScene);
        EXPECT_TRUE(RunUntilReady());
    } else {
        EXPECT_FALSE(game->Player());
        // The routine has already ended, so these frames would reveal a game that turns ready
        // late.
        Frames(10);
        EXPECT_FALSE(game->Ready()) << "the load stops with the splash up";
    }
    // The save does not always follow the fallback: a missing scene rewrites it to the default,
    // while an empty one loads the default and keeps the chosen name.
    EXPECT_EQ(Save().CurrentCharacter(), c.savedAfter);
    std::vector<std::string> errors = Errors();
    EXPECT_EQ(errors, c.errors);
}

// Missing and empty scenes lead to the default character, but a scene with objects and no usable
// player stops the load. With missing as current and nobody as default, both attempts fail: the
// save ends at nobody and three errors are logged, the last one from giving up.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterFallbackTest,
    ::testing::Values(FallbackCase{"Listed", "miner", "digger", "Characterminer", "miner", {}},
                      FallbackCase{
                          "NotInTheCatalogue", "stranger", "digger", "Characterdigger", "stranger", {}},
                      FallbackCase{"SceneMissing",
                                   "missing",
                                   "digger",
                                   "Characterdigger",
                                   "digger",
                                   {"Failed loading character missing"}},
                      FallbackCase{"DefaultMissingToo",
                                   "missing",
                                   "nobody",
                                   "",
                                   "nobody",
                                   {"Failed loading character missing", "Failed loading default character!",
                                    "The game could not load: no usable character"}},
                      FallbackCase{"EmptyScene",
                                   "empty",
                                   "digger",
                                   "Characterdigger",
                                   "empty",
                                   {"Empty scene while loading character empty"}},
                      FallbackCase{"NoPlayerTag",
                                   "notag",
                                   "digger",
                                   "",
                                   "notag",
                                   {"Unable to find Player object in the scene notag",
                                    "The game could not load: no usable character"}},
                      FallbackCase{"NoDigger",
                                   "nodigger",
                                   "digger",
                                   "",
                                   "nodigger",
                                   {"Digger component not found on Player object in the scene nodigger",
                                    "The game could not load: no usable character"}}),
    [](const ::testing::TestParamInfo<FallbackCase>& test) { return std::string(test.param.name); });

}  // namespace
