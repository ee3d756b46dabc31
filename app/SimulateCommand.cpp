// `quenlow simulate --seed N --frames F`: plays the game headless from start-up with a simple bot
// that swipes down, and sideways along a floor it cannot dig, then prints a summary, one key=value a
// line. The save is a fresh one in a temporary folder (--tutorial-done marks the tutorial as done, so
// the start screen comes up and the bot presses its play buttons). After a death the bot lets the
// save-me offer run out and presses on through the end-of-run screen; should the game leave it
// dead for long, or should the character stop making progress (no cell deeper than any it reached
// in the run, for a minute of play), it restarts the game itself and counts that apart
// (`stuck_restarts`; `bot_restarts_stuck` is its older name). At the end the game is saved and read
// back from disk. Exits 0 when no error was logged and the saved game reads back. A seed plays the
// same run every time: the calendar runs on the game's clock from noon of a fixed day.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CommandArguments.h"
#include "Commands.h"
#include "DesktopOptions.h"
#include "GameSetup.h"
#include "content/EnemyKinds.h"
#include "content/GameScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "flow/Ending.h"
#include "flow/Game.h"
#include "game/SaveGame.h"
#include "objects/Dragon.h"
#include "objects/Enemy.h"
#include "objects/FinalDragon.h"
#include "objects/FinalDragonHitBox.h"
#include "objects/Spike.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "progression/MissionManager.h"
#include "ui/CharacterFreeView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiViews.h"
#include "ui/LoseMissionsView.h"
#include "ui/LoseView.h"
#include "ui/RateUsView.h"
#include "ui/StartView.h"
#include "world/Coord.h"
#include "world/SectionContainer.h"
#include "world/TileMap.h"
#include "world/Walker.h"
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
// Frames a finger rests on a button, and the bot waits after a press for the screen to react.
constexpr int PressFrames = 10;
constexpr int AfterPressFrames = 30;
// Game frames (at 60 a second) after which the bot stops waiting for the game to move on by itself:
// dead this long (the offer counts 6 s, the end-of-run screen a few more), or alive this long without
// reaching a cell deeper than the deepest of the run.
constexpr int DeadTooLongFrames = 60 * 30;
constexpr int StuckTooLongFrames = 60 * 60;

constexpr const char* Arguments = "--seed N --frames F [--tutorial-done] [--short-run]";

// The moving and dangerous blocks the summary counts: how many of each came within a few rows of
// the character in play.
constexpr const char* MetKinds[] = {"PushCube",         "SmashCube",        "SmashCubeSide",
                                    "FallingSpikeCube", "SquashFollowCube", "MovingCube",
                                    "ThwompCube",       "ThwompCubeSide",   "ArrowSource"};
constexpr float MetDistance = 6;

// The kind's name: the object's name without the copy's suffix.
std::string KindOf(const game::WorldObject& wo) {
    std::string name = wo.Owner().Name();
    if (const size_t cut = name.find("(Clone)"); cut != std::string::npos) name.erase(cut);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// The blocks above and the enemies, by kind.
class MetBlocks {
public:
    // Looks over the live sections, every second of play.
    void Look(const game::World& world, const game::WorldObject& character) {
        if (++frames % 60 != 0) return;
        const engine::Vector3 at = character.Owner().Position();
        for (const auto& ref : world.Sections) {
            const game::TileMap* section = ref.Get();
            if (!section || !section->Owner().ActiveInHierarchy()) continue;
            if (std::fabs(section->Owner().Position().y - at.y) > 200) continue;
            for (const game::WorldObject* wo :
                 section->Owner().GetComponentsInChildren<game::WorldObject>(false)) {
                if ((wo->Owner().Position() - at).Magnitude() >= MetDistance) continue;
                const std::string& name = wo->Owner().Name();
                for (size_t k = 0; k < std::size(MetKinds); ++k) {
                    if (name == MetKinds[k]) met[k].insert(wo->Owner().InstanceId());
                }
                if (wo->IsEnemy()) metEnemies[KindOf(*wo)].insert(wo->Owner().InstanceId());
            }
        }
    }
    void Print() const {
        for (size_t k = 0; k < std::size(MetKinds); ++k)
            std::printf("met_%s=%zu\n", MetKinds[k], met[k].size());
    }
    size_t MetEnemies(const std::string& kind) const {
        const auto found = metEnemies.find(kind);
        return found == metEnemies.end() ? 0 : found->second.size();
    }

private:
    long long frames = 0;
    std::array<std::set<long long>, std::size(MetKinds)> met;
    std::map<std::string, std::set<long long>> metEnemies;
};

// A player who digs straight down: a swipe down while the cell below can be dug or fallen into,
// otherwise a swipe sideways along the floor until it can go down again. It presses the start
// screen's play buttons and the end-of-run screen's default button when those screens wait for it.
class DiggingBot : public engine::Component {
public:
    engine::InputFeed* Feed = nullptr;
    int Swipes = 0;
    int Deaths = 0;
    int Restarts = 0;
    int Presses = 0;
    int LosePresses = 0;
    int ReviewPresses = 0;
    // Restarts the bot made itself because the game did not move on: left dead, or the character no
    // longer getting deeper.
    int DeadRestarts = 0;
    int StuckRestarts = 0;
    int MaxSection = 0;
    // Runs whose character reached the end section.
    int EndsReached = 0;
    MetBlocks Met;

    void LookAround() {
        const game::World* world = game::World::HasInstance() ? game::World::GetInstance() : nullptr;
        const game::Game* running = game::Game::HasInstance() ? game::Game::GetInstance() : nullptr;
        const game::Digger* character = running ? running->Player() : nullptr;
        if (world && character && !character->Broken()) Met.Look(*world, *character);
    }

    // Deaths by what dealt the fatal blow.
    int DeathsByEnemy = 0;
    int DeathsBySpike = 0;
    int DeathsByOther = 0;
    // Enemies killed (by anyone), by kind.
    std::map<std::string, int> Kills;

    // Counts the deaths of enemies.
    void Listen(game::DiggerHost& digger) {
        const engine::Ref<DiggingBot> self = this;
        auto died = digger.EnemyDied;
        digger.EnemyDied = [died, self](game::WorldObject& enemy, game::WorldObject* killer) {
            if (died) died(enemy, killer);
            if (self) ++self->Kills[KindOf(enemy)];
        };
    }

    void OnTick() override {
        LookAround();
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
        if (PressPlay() || PressOnFreed() || PressOnReview() || PressOnLoseScreen() || PressOnRateUs() ||
            RestartIfLeftWaiting(g))
            return;
        game::Digger* d = g.Player();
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
        const game::Digger* d = g.Player();
        // Characters are told apart by their objects' ids: a new one can take an old one's memory.
        const int id = d ? d->Owner().InstanceId() : 0;
        const bool dead = d && d->IsDead;
        if (dead && !(wasDead && id == lastPlayer)) {
            ++Deaths;
            CountDeath(d->Killer.Get());
        }
        deadFrames = dead ? deadFrames + 1 : 0;
        wasDead = dead;
        lastPlayer = id;
        if (d && d->Coord.Section > MaxSection) MaxSection = d->Coord.Section;
        const game::World* world = game::World::HasInstance() ? game::World::GetInstance() : nullptr;
        const game::TileMap* at = world && d ? world->GetSection(d->Coord.Section) : nullptr;
        if (at && at->IsEnd && id != reachedEnd) {
            reachedEnd = id;
            ++EndsReached;
        }
        // A new character (after a restart) starts a new run to measure.
        if (!d || restarting || id != progressOf) {
            progressOf = restarting ? 0 : id;
            deepest = game::Coord::None;
        }
        if (!d || dead || restarting || !g.RunStarted()) {
            framesWithoutProgress = 0;
        } else if (Deeper(d->Coord, deepest)) {
            deepest = d->Coord;
            framesWithoutProgress = 0;
        } else {
            ++framesWithoutProgress;
        }
    }

    void CountDeath(const game::WorldObject* killer) {
        if (killer && killer->IsEnemy()) {
            ++DeathsByEnemy;
        } else if (dynamic_cast<const game::Spike*>(killer)) {
            ++DeathsBySpike;
        } else {
            ++DeathsByOther;
        }
    }

    // Cells compare by section, then row: a character that falls out of the grid, or wanders along a
    // floor for ever, reaches none deeper.
    static bool Deeper(const game::Coord& c, const game::Coord& than) {
        if (c.Section < 0) return false;
        if (than == game::Coord::None) return true;
        return c.Section > than.Section || (c.Section == than.Section && c.y > than.y);
    }

    // When the game's own way on does not come: a restart, as the end-of-run screen's button makes.
    bool RestartIfLeftWaiting(game::Game& g) {
        if (g.Restarting()) return false;
        const bool deadTooLong = deadFrames > DeadTooLongFrames;
        const bool stuckTooLong = g.RunStarted() && framesWithoutProgress > StuckTooLongFrames;
        if (!deadTooLong && !stuckTooLong) return false;
        ++(deadTooLong ? DeadRestarts : StuckRestarts);
        deadFrames = framesWithoutProgress = 0;
        g.Restart();
        wait = AfterPressFrames;
        return true;
    }

    // A finger on the button, lifted PressFrames later.
    bool Press(const game::GuiButton* button) {
        if (!button || !button->Owner().ActiveInHierarchy() || !game::Gui::HasInstance()) return false;
        const engine::Camera* camera = game::Gui::Instance().GuiCamera.Get();
        if (!camera) return false;
        const engine::Vector3 at = camera->WorldToScreenPoint(button->Owner().Position());
        Feed->TouchBegan(++finger, {at.x, at.y});
        pendingRelease = {at.x, at.y};
        step = PressFrames;
        return true;
    }

    // The end-of-run screen: its default button skips the count, then restarts (or collects a prize,
    // after which the restart comes next).
    bool PressOnLoseScreen() {
        const game::GuiViews* views = game::Gui::Views.Get();
        const game::LoseView* lose = views ? views->LoseView.Get() : nullptr;
        if (!lose || !lose->Visible() || lose->Hiding() || !lose->TouchEnabled()) return false;
        if (!Press(lose->DefaultButton())) return false;
        ++LosePresses;
        return true;
    }

    // The freed character's screen of the ending: its play button, which the ending waits for.
    bool PressOnFreed() {
        const game::GuiViews* views = game::Gui::Views.Get();
        const game::CharacterFreeView* freed = views ? views->CharacterFree.Get() : nullptr;
        return freed && PressOnSettled(*freed, freed->PlayButton.Get());
    }

    // A button of a screen that is up and still, once the button answers.
    bool PressOnSettled(const game::GuiView& screen, const game::GuiButton* button) {
        if (!screen.Visible() || screen.Hiding() || screen.IsPlaying()) return false;
        return button && button->Click && Press(button);
    }

    // The missions' review at the end of a run: its next button, once the lines have ticked.
    bool PressOnReview() {
        const game::GuiViews* views = game::Gui::Views.Get();
        const game::LoseMissionsView* review = views ? views->LoseMissionsView.Get() : nullptr;
        if (!review || !review->Visible() || review->Hiding()) return false;
        const game::GuiButton* next = review->NextButton.Get();
        if (!next || !next->Click || !Press(next)) return false;
        ++ReviewPresses;
        return true;
    }

    // The rate-us prompt after a level, once it is up: later.
    bool PressOnRateUs() {
        const game::GuiViews* views = game::Gui::Views.Get();
        const game::RateUsView* prompt = views ? views->RateUs.Get() : nullptr;
        return prompt && PressOnSettled(*prompt, prompt->LaterButton.Get());
    }

    // The start screen's play button, and then the run's, pressed the way a finger does.
    bool PressPlay() {
        const game::GuiViews* views = game::Gui::Views.Get();
        const game::StartView* start = views ? views->StartView.Get() : nullptr;
        if (!start || !start->Visible() || start->Hiding()) return false;
        const game::GuiButton* run = start->DefaultPlayButton.Get();
        if (!Press(run && run->Owner().ActiveInHierarchy() ? run : start->PlayButton.Get())) return false;
        ++Presses;
        return true;
    }

    engine::Vector2 ChooseDirection(const game::Digger& d) {
        game::World& world = game::World::Instance();
        game::WorldObject* below = world.GetTile(world.NormalizeCoord(d.Coord + game::Coord::Down));
        // At the end, the boss: its body is struck from above or below, and the way to it is right.
        const game::WorldObject* above = world.GetTile(world.NormalizeCoord(d.Coord + game::Coord::Up));
        if (dynamic_cast<const game::FinalDragonHitBox*>(below)) return {0, -1};
        if (dynamic_cast<const game::FinalDragonHitBox*>(above)) return {0, 1};
        if (const game::TileMap* section = world.GetSection(d.Coord.Section); section && section->IsEnd)
            wander = 1;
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
        if (step == PressFrames) {
            Feed->TouchEnded(finger, pendingRelease);
            step = 0;
            wait = AfterPressFrames;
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
    // Instance ids of characters; 0 for none.
    int lastPlayer = 0;
    int deadFrames = 0;
    int progressOf = 0;
    int reachedEnd = 0;
    game::Coord deepest = game::Coord::None;
    int framesWithoutProgress = 0;
};

// Saves the game, reads the file back from disk and compares: the stored text is a JSON object, the
// same as was written, and the saved game made from it again holds the same coins and best score.
bool SaveReadsBack() {
    engine::Preferences& prefs = engine::Preferences::Instance();
    game::SaveGame& save = game::SaveGame::Instance();
    const int coins = save.PlayerCoins();
    const int best = save.BestScore();
    save.Save();
    const std::string written = prefs.GetString(game::SaveGame::PreferenceKey);
    const std::filesystem::path file = prefs.File();
    if (file.empty() || !prefs.Open(file)) return false;
    const std::string read = prefs.GetString(game::SaveGame::PreferenceKey);
    if (read.empty() || read != written || !nlohmann::json::parse(read, nullptr, false).is_object())
        return false;
    game::SaveGame::ResetInstance();
    game::SaveGame& again = game::SaveGame::Instance();
    return again.PlayerCoins() == coins && again.BestScore() == best;
}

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
    bool shortRun = false;
    app::CommandArguments in("simulate", Arguments, args);
    while (in.Next()) {
        if (in.Is("--seed")) {
            seed = in.Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "a whole number");
        } else if (in.Is("--frames")) {
            frames = in.Int(1, app::DesktopOptionsParser::MaximumFrames, "a number of frames");
        } else if (in.Is("--tutorial-done")) {
            tutorialDone = true;
        } else if (in.Is("--short-run")) {
            shortRun = true;
        } else {
            in.Unknown();
        }
    }
    if (in.Failed()) return in.ExitCode();
    if (!seed) return in.Fail("--seed N is missing");
    if (!frames) return in.Fail("--frames F is missing");

    const std::filesystem::path userDir = MakeTempDir();
    if (userDir.empty()) {
        std::fprintf(stderr, "quenlow simulate: cannot make a temporary folder\n");
        return 1;
    }
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    const int errorsBefore = engine::Log::ErrorCount();
    int errors = 0;
    bool saveReadable = false;
    {
        engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
        engine::SystemInfo::SetScreenSize(ScreenWidth, ScreenHeight);
        engine::Preferences::Instance().Open(userDir / engine::Preferences::DefaultFileName);
        game::SaveGame::ResetInstance();
        if (tutorialDone) game::SaveGame::Instance().SetTutorialComplete(true);
        // What waits for the calendar (the first gift, the rate-us prompt, the day's light) comes at
        // the same frame in every run, however fast the machine plays: the date runs on the game's
        // clock from a fixed noon. The daily gift is drawn from the player's id, which the seed gives.
        const engine::DateTime noon = engine::DateTime(2026, 1, 1, 12).ToUniversalTime();
        engine::DateTime::SetClock([noon] { return noon.AddSeconds(engine::Time::RealtimeSinceStartup()); });
        game::SaveGame::Instance().SetString("userId", "simulate-" + std::to_string(*seed));
        engine::Random::InitState(*seed);
        engine::EffectRandom::InitState(*seed);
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
        app::SeedShuffles(*seed);
        if (shortRun) app::MakeRunsShort();
        auto* bot = engine::Object::Create("Bot")->AddComponent<DiggingBot>();
        bot->Feed = &input.Feed();
        if (game::DiggerHost* diggerHost = game::DiggerHost::Find()) bot->Listen(*diggerHost);

        // The objects alive at the half and at the end: a long run levels off.
        const int half = *frames / 2;
        engine.RunFrames(half);
        const size_t liveObjectsHalf = engine.Objects().LiveObjectCount();
        engine.RunFrames(*frames - half);

        const game::Game* g = game::Game::HasInstance() ? game::Game::GetInstance() : nullptr;
        const game::Digger* d = g ? g->Player() : nullptr;
        const game::World* world = game::World::HasInstance() ? game::World::GetInstance() : nullptr;
        int liveSections = 0;
        if (world) {
            for (const auto& s : world->Sections)
                liveSections += s ? 1 : 0;
        }
        std::printf("frames=%lld\n", engine.Clock().frameCount);
        std::printf("depth=%d\n", world ? world->Meters() : 0);
        std::printf("coins=%d\n", d ? d->Coins : 0);
        std::printf("deaths=%d\n", bot->Deaths);
        std::printf("restarts=%d\n", bot->Restarts);
        std::printf("lose_screen_presses=%d\n", bot->LosePresses);
        std::printf("bot_restarts_dead=%d\n", bot->DeadRestarts);
        std::printf("bot_restarts_stuck=%d\n", bot->StuckRestarts);
        std::printf("stuck_restarts=%d\n", bot->StuckRestarts);
        std::printf("live_sections=%d\n", liveSections);
        std::printf("live_objects=%zu\n", engine.Objects().LiveObjectCount());
        std::printf("live_objects_half=%zu\n", liveObjectsHalf);
        std::printf("swipes=%d\n", bot->Swipes);
        std::printf("play_presses=%d\n", bot->Presses);
        std::printf("run_started=%d\n", g && g->RunStarted() ? 1 : 0);
        std::printf("deepest_section=%d\n", bot->MaxSection);
        std::printf("review_presses=%d\n", bot->ReviewPresses);
        // Every mission of the levels left behind, and those of the current level done so far.
        const int missionLevel = game::SaveGame::Instance().MissionLevel();
        int missionsCompleted = 0;
        if (game::MissionManager::HasInstance()) {
            game::MissionManager& missions = game::MissionManager::Instance();
            for (int level = 1; level < missionLevel && level <= static_cast<int>(missions.MissionDef.size());
                 ++level)
                missionsCompleted +=
                    static_cast<int>(missions.MissionDef[static_cast<size_t>(level - 1)].Missions.size());
            if (const game::MissionSet* set = missions.CurrentMissionSet())
                missionsCompleted += set->CompletedCount();
        }
        std::printf("missions_completed=%d\n", missionsCompleted);
        std::printf("mission_level=%d\n", missionLevel);
        std::printf("dragon_attacks=%d\n", game::Dragon::TotalAttacks);
        std::printf("dragon_deaths=%d\n", game::Dragon::TotalKills);
        std::printf("end_reached=%d\n", bot->EndsReached);
        std::printf("boss_beaten=%d\n", game::FinalDragon::TotalDeaths);
        std::printf("endings=%d\n", game::Ending::TotalFinished);
        bot->Met.Print();
        std::printf("deaths_enemy=%d\n", bot->DeathsByEnemy);
        std::printf("deaths_spike=%d\n", bot->DeathsBySpike);
        std::printf("deaths_other=%d\n", bot->DeathsByOther);
        int kills = 0;
        for (const game::EnemyKind& kind : game::EnemyKindTable()) {
            std::printf("kills_%s=%d\n", kind.Name, bot->Kills[kind.Name]);
            std::printf("met_%s=%zu\n", kind.Name, bot->Met.MetEnemies(kind.Name));
            kills += bot->Kills[kind.Name];
        }
        std::printf("kills=%d\n", kills);
        const engine::FrameTimeSummary logic = engine.LogicTimes().Summary();
        std::printf("logic_p50_ms=%.3f\n", logic.P50);
        std::printf("logic_p99_ms=%.3f\n", logic.P99);
        std::printf("logic_max_ms=%.3f\n", logic.Max);
        std::printf("logic_max_frame=%lld\n", logic.MaxFrame);
        engine.Scenes().DestroyAll();
        saveReadable = SaveReadsBack();
        errors = engine::Log::ErrorCount() - errorsBefore;
        std::printf("save_readable=%d\n", saveReadable ? 1 : 0);
        std::printf("errors=%d\n", errors);
        game::SaveGame::ResetInstance();
        engine::DateTime::SetClock(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(userDir, ec);
    return errors == 0 && saveReadable ? 0 : 1;
}

app::CommandRegistration reg("simulate", std::string(Arguments) + "  play headless with a digging bot",
                             &RunSimulate);

}  // namespace
