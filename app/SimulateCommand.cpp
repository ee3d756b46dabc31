// `quenlow simulate --seed N --frames F`: plays the game headless from start-up with a simple bot
// that swipes down, and sideways along a floor it cannot dig, then prints a summary, one key=value a
// line. The save is a fresh one in a temporary folder (--tutorial-done marks the tutorial as done, so
// the start screen comes up and the bot presses its play button). Exits 0 when no error was logged.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Commands.h"
#include "content/GameScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "game/Game.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/Walker.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiViews.h"
#include "ui/StartView.h"
#include "world/Coord.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;
// Where the bot's swipes start: low on the screen, clear of the counters at the top.
constexpr engine::Vector2 SwipeStart{ScreenWidth * 0.5f, ScreenHeight * 0.4f};
constexpr float SwipeLength = 120;
// Frames the bot waits after a swipe for the character to act on it.
constexpr int SettleFrames = 4;

int Usage() {
    std::fprintf(stderr, "usage: quenlow simulate --seed N --frames F [--tutorial-done]\n");
    return 2;
}

// A player who digs straight down: a swipe down while the cell below can be dug or fallen into,
// otherwise a swipe sideways along the floor until it can go down again. It presses the start
// screen's play button when that screen shows it.
class DiggingBot : public engine::Component {
public:
    engine::InputFeed* Feed = nullptr;
    int Swipes = 0;
    int Deaths = 0;
    int Restarts = 0;
    int Presses = 0;
    int MaxSection = 0;

    void OnTick() override {
        Watch();
        if (step > 0) {
            Continue();
            return;
        }
        if (wait > 0) {
            --wait;
            return;
        }
        if (!game::Game::HasInstance()) return;
        game::Game& g = game::Game::Instance();
        if (!g.Ready()) return;
        if (PressPlay()) return;
        game::Digger* d = g.Player.Get();
        if (!d || d->IsDead) return;
        const game::Walker* walker = d->Walker.Get();
        if (d->Hitting() || d->HasQueuedPress() || (walker && (!walker->IsGrounded || walker->Moving())))
            return;
        StartSwipe(ChooseDirection(*d));
    }

private:
    void Watch() {
        if (!game::Game::HasInstance()) return;
        game::Game& g = game::Game::Instance();
        const bool restarting = g.Restarting();
        if (restarting && !wasRestarting) ++Restarts;
        wasRestarting = restarting;
        const game::Digger* d = g.Player.Get();
        const bool dead = d && d->IsDead;
        if (dead && !(wasDead && d == lastPlayer)) ++Deaths;
        wasDead = dead;
        lastPlayer = d;
        if (d && d->Coord.Section > MaxSection) MaxSection = d->Coord.Section;
    }

    // The start screen's play button, pressed the way a finger does.
    bool PressPlay() {
        const game::GuiViews* views = game::Gui::Views.Get();
        const game::StartView* start = views ? views->StartView.Get() : nullptr;
        const game::GuiButton* play = start ? start->PlayButton.Get() : nullptr;
        if (!start || !start->Visible() || start->Hiding() || !play || !play->Owner().ActiveInHierarchy())
            return false;
        const engine::Camera* camera = game::Gui::Instance().GuiCamera.Get();
        if (!camera) return false;
        const engine::Vector3 at = camera->WorldToScreenPoint(play->Owner().Position());
        Feed->TouchBegan(++finger, {at.x, at.y});
        pendingRelease = {at.x, at.y};
        step = 10;
        ++Presses;
        return true;
    }

    engine::Vector2 ChooseDirection(const game::Digger& d) {
        game::World& world = game::World::Instance();
        game::WorldObject* below = world.GetTile(world.NormalizeCoord(d.Coord + game::Coord::Down));
        const bool stuck = d.Coord == lastCoord;
        lastCoord = d.Coord;
        if (!below || below->BreakableBy(const_cast<game::Digger*>(&d))) {
            if (!stuck || ++stuckSwipes < 4) return {0, -1};
        }
        stuckSwipes = 0;
        const game::Coord side = world.NormalizeCoord(d.Coord + game::Coord(wander, 0));
        game::WorldObject* beside = world.GetTile(side);
        if (!world.IsCoordValid(side) || (beside && !beside->BreakableBy(const_cast<game::Digger*>(&d))) ||
            (stuck && ++stuckSides > 3)) {
            wander = -wander;
            stuckSides = 0;
        }
        return {static_cast<float>(wander), 0};
    }

    void StartSwipe(engine::Vector2 direction) {
        Feed->TouchBegan(++finger, SwipeStart);
        swipeDirection = direction;
        step = 1;
        ++Swipes;
    }

    void Continue() {
        if (step == 10) {
            Feed->TouchEnded(finger, pendingRelease);
            step = 0;
            wait = 30;
            return;
        }
        const engine::Vector2 to{SwipeStart.x + swipeDirection.x * SwipeLength,
                                 SwipeStart.y + swipeDirection.y * SwipeLength};
        if (step == 1) {
            Feed->TouchMoved(finger, to);
            step = 2;
        } else {
            Feed->TouchEnded(finger, to);
            step = 0;
            wait = SettleFrames;
        }
    }

    int step = 0;
    int wait = 0;
    long long finger = 0;
    engine::Vector2 swipeDirection;
    engine::Vector2 pendingRelease;
    game::Coord lastCoord = game::Coord::None;
    int stuckSwipes = 0;
    int stuckSides = 0;
    int wander = 1;
    bool wasRestarting = false;
    bool wasDead = false;
    const game::Digger* lastPlayer = nullptr;
};

std::filesystem::path MakeTempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("quenlow-simulate-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) return candidate;
    }
    return {};
}

int RunSimulate(const std::vector<std::string>& args) {
    std::optional<int> seed;
    std::optional<int> frames;
    bool tutorialDone = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size()) {
            seed = engine::Strings::ParseIntInvariant(args[++i]);
            if (!seed) return Usage();
        } else if (args[i] == "--frames" && i + 1 < args.size()) {
            frames = engine::Strings::ParseIntInvariant(args[++i]);
            if (!frames || *frames <= 0) return Usage();
        } else if (args[i] == "--tutorial-done") {
            tutorialDone = true;
        } else {
            return Usage();
        }
    }
    if (!seed || !frames) return Usage();

    const std::filesystem::path userDir = MakeTempDir();
    if (userDir.empty()) {
        std::fprintf(stderr, "quenlow simulate: cannot make a temporary folder\n");
        return 1;
    }
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    const int errorsBefore = engine::Log::ErrorCount();
    int errors = 0;
    {
        engine::Engine engine;
        engine::SystemInfo::SetScreenSize(ScreenWidth, ScreenHeight);
        engine::Preferences::Instance().Open(userDir / engine::Preferences::DefaultFileName);
        game::SaveGame::ResetInstance();
        if (tutorialDone) game::SaveGame::Instance().SetTutorialComplete(true);
        engine::Random::InitState(*seed);
        engine::RenderSystem::Install(engine);
        engine::InputSystem& input = engine::InputSystem::Install(engine);
        engine::PhysicsSystem::Install(engine);
        engine::AnimationSystem::Install(engine);
        engine::AudioSystem::Install(engine);
        engine::Localization::Instance().Initialize("English");
        engine::Localization::Instance().InstallSceneLoadedHandler(engine.Scenes());

        game::RegisterGameScene();
        engine.Scenes().LoadNow(game::GameSceneName, engine::LoadSceneMode::Single);
        // The same seed rolls the same run.
        if (game::World::HasInstance()) game::World::Instance().SetShuffleSeed(*seed);
        auto* bot = engine::Object::Create("Bot")->AddComponent<DiggingBot>();
        bot->Feed = &input.Feed();

        engine.RunFrames(*frames);

        const game::Game* g = game::Game::HasInstance() ? game::Game::GetInstance() : nullptr;
        const game::Digger* d = g ? g->Player.Get() : nullptr;
        const game::World* world = game::World::HasInstance() ? game::World::GetInstance() : nullptr;
        int liveSections = 0;
        if (world) {
            for (const auto& s : world->Sections)
                liveSections += s ? 1 : 0;
        }
        errors = engine::Log::ErrorCount() - errorsBefore;
        std::printf("frames=%lld\n", engine.Clock().frameCount);
        std::printf("depth=%d\n", world ? world->Meters() : 0);
        std::printf("coins=%d\n", d ? d->Coins : 0);
        std::printf("deaths=%d\n", bot->Deaths);
        std::printf("restarts=%d\n", bot->Restarts);
        std::printf("live_sections=%d\n", liveSections);
        std::printf("live_objects=%zu\n", engine.Objects().LiveObjectCount());
        std::printf("errors=%d\n", errors);
        std::printf("swipes=%d\n", bot->Swipes);
        std::printf("play_presses=%d\n", bot->Presses);
        std::printf("run_started=%d\n", g && g->RunStarted() ? 1 : 0);
        std::printf("deepest_section=%d\n", bot->MaxSection);
        engine.Scenes().DestroyAll();
        game::SaveGame::ResetInstance();
    }
    std::error_code ec;
    std::filesystem::remove_all(userDir, ec);
    return errors == 0 ? 0 : 1;
}

app::CommandRegistration reg("simulate", "--seed N --frames F  play headless with a digging bot",
                             &RunSimulate);

}  // namespace
