#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include "support/TestPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "game/GameVars.h"
#include "progression/GiftManager.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the built program in dir with the dummy drivers (or the video driver given), on the game's
// data or on the data folder given.
Outcome RunProgram(const fs::path& dir, const std::vector<std::string>& args,
                   const std::string& videoDriver = "dummy", const fs::path& dataDir = {}) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a long chain of string sums.
    std::string command = "cd ";
    command += Quoted(dir.string());
    command += " && SDL_VIDEODRIVER=";
    command += Quoted(videoDriver);
    command += " SDL_AUDIODRIVER=dummy QUENLOW_USER_DIR=";
    command += Quoted((dir / "user").string());
    if (!dataDir.empty()) {
        command += " QUENLOW_DATA_DIR=";
        command += Quoted(dataDir.string());
    }
    command += ' ';
    command += Quoted(testsupport::ProgramPath());
    for (const auto& a : args) {
        command += ' ';
        command += Quoted(a);
    }
    // A screenshot is taken at noon unless the test names its hour: the day's light tints the world,
    // and the palette colours the tests look for are noon's.
    const bool shot = std::find(args.begin(), args.end(), "--screenshot") != args.end();
    if (shot && std::find(args.begin(), args.end(), "--time-of-day") == args.end())
        command += " --time-of-day 12:00";
    command += " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Slurp(dir / "out.txt");
    o.err = Slurp(dir / "err.txt");
    return o;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // ARGB, top row first
    Color At(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, 1};
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
        return p;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    p.width = argb->w;
    p.height = argb->h;
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width)],
                    static_cast<const char*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(p.width) * 4);
    SDL_FreeSurface(argb);
    return p;
}

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

// How many pixels have the colour, and where their middle is; rows from top to bottom (exclusive).
struct Patch {
    int count = 0;
    double x = 0, y = 0;
};
// The pixels of a colour inside a box of the picture.
Patch FindIn(const Picture& p, const Color& c, int left, int top, int right, int bottom) {
    Patch patch;
    for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, p.width); ++x) {
            if (!Near(p.At(x, y), c)) continue;
            ++patch.count;
            patch.x += x;
            patch.y += y;
        }
    }
    if (patch.count > 0) {
        patch.x /= patch.count;
        patch.y /= patch.count;
    }
    return patch;
}

Patch Find(const Picture& p, const Color& c, int top = 0, int bottom = -1) {
    return FindIn(p, c, 0, top, p.width, bottom < 0 ? p.height : bottom);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The key=value lines of simulate's summary.
std::map<std::string, int> Summary(const std::string& out) {
    std::map<std::string, int> summary;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (auto eq = line.find('='); eq != std::string::npos)
            summary[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return summary;
}

// A seed, a depth and a frame at which the run shows an enemy.
constexpr const char* EnemyScreenshotSeed = "1";
constexpr int EnemyScreenshotRows = 12;
constexpr int EnemyScreenshotFrame = 600;

class DesktopProgramTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(DesktopProgramTest, BadCommandLinesExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size", "big"}, "--size takes WIDTHxHEIGHT"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "2", "--script", "missing.txt"}, "--script: cannot read missing.txt"},
    };
    for (const Case& c : cases) {
        Outcome o = RunProgram(dir.Path(), c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args.front();
        EXPECT_NE(o.err.find("quenlow: " + c.says), std::string::npos) << o.err;
    }
    Outcome help = RunProgram(dir.Path(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
}

// The commands name the argument that is wrong and why, then show their usage.
TEST_F(DesktopProgramTest, CommandsSayWhichArgumentIsWrongAndWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"simulate", "--seed", "1", "--frames", "0"},
         "quenlow simulate: --frames takes a number of frames from 1 to 100000000, not '0'"},
        {{"simulate", "--seed", "one", "--frames", "10"},
         "quenlow simulate: --seed takes a whole number, not 'one'"},
        {{"simulate", "--frames", "10"}, "quenlow simulate: --seed N is missing"},
        {{"simulate", "--seed", "1", "--frames"}, "quenlow simulate: --frames needs a value"},
        {{"simulate", "--seed", "1", "--frames", "10", "--fast"},
         "quenlow simulate: unknown option '--fast'"},
        {{"roll", "--data", "missing"}, "quenlow roll: --data missing: no such folder"},
        {{"roll", "--seed", "1", "again"}, "quenlow roll: unexpected argument 'again'"},
        {{"check-sections", "a", "b"}, "quenlow check-sections: checks one folder at a time, not also 'b'"},
        {{"check-sections", "--world"}, "quenlow check-sections: --world needs a value"},
        {{"check-sections", "missing"}, "quenlow check-sections: missing: no such folder"},
    };
    for (const Case& c : cases) {
        Outcome o = RunProgram(dir.Path(), c.args);
        EXPECT_EQ(o.exitCode, 2) << c.says;
        EXPECT_EQ(o.err.rfind(c.says + "\nusage: quenlow " + c.args[0] + " ", 0), 0u) << o.err;
    }
}

TEST_F(DesktopProgramTest, WithoutADisplayItSaysSoAndExitsWithOne) {
    Outcome o = RunProgram(dir.Path(), {"--frames", "1"}, "no-such-display");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("quenlow: cannot open a display"), std::string::npos) << o.err;
}

TEST_F(DesktopProgramTest, ScreenshotShowsTheGameAndQuittingSaves) {
    Outcome o = RunProgram(dir.Path(), {"--size", "360x640", "--frames", "10", "--screenshot", "shot.png"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    Picture shot = Load(dir.Path() / "shot.png");
    ASSERT_EQ(shot.width, 360);
    ASSERT_EQ(shot.height, 640);
    // Something was drawn over the cover: the picture is not one flat colour.
    Patch corner = Find(shot, shot.At(0, 0));
    EXPECT_LT(corner.count, 360 * 640 * 98 / 100);

    // No sound card under the dummy driver: one warning, and the game ran on.
    EXPECT_EQ(Count(o.err, "[warning]"), 1) << o.err;
    EXPECT_EQ(Count(o.err, "the game runs silent"), 1) << o.err;
    EXPECT_EQ(Count(o.err, "[error]"), 0) << o.err;
    EXPECT_NE(o.err.find("Frame draw time over 10 frames"), std::string::npos);
    EXPECT_NE(o.err.find("Frame logic time over 10 frames"), std::string::npos);
    // Ending the run saved the preferences where the environment said.
    EXPECT_TRUE(fs::exists(dir.Path() / "user" / "preferences.json"));

    Outcome defaults =
        RunProgram(dir.Path(), {"--frames", "1", "--screenshot", "default.png", "--user-dir", "elsewhere"});
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
    Picture big = Load(dir.Path() / "default.png");
    EXPECT_EQ(big.width, 540);
    EXPECT_EQ(big.height, 960);
    EXPECT_TRUE(fs::exists(dir.Path() / "elsewhere" / "preferences.json"));
}

// A fresh player digs ten rows down with swipes: the run starts with the first one, the head-up
// display comes with it, and the picture still shows the character among blocks and coins.
TEST_F(DesktopProgramTest, DiggingTenRowsShowsTheCharacterDeeperWithTheCounters) {
    constexpr int FirstSwipe = 150;  // the game has loaded by then
    constexpr int Rows = 10;
    constexpr int SwipeEvery = 30;
    {
        std::ofstream script(dir.Path() / "dig.txt");
        script << "# ten rows down\n";
        for (int i = 0; i < Rows; ++i)
            script << FirstSwipe + i * SwipeEvery << " swipe down\n";
    }
    const std::string lastFrame = std::to_string(FirstSwipe + Rows * SwipeEvery + 60);
    // A seeded run rolls the same structure every time.
    // A player the consent form and the sign-in sheet do not ask: nothing covers the game.
    Outcome start =
        RunProgram(dir.Path(), {"--size", "540x960", "--seed", "1", "--frames",
                                std::to_string(FirstSwipe - 5), "--screenshot", "start.png", "--script",
                                "dig.txt", "--consent=not-required", "--sign-in=decline"});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    fs::remove_all(dir.Path() / "user");
    Outcome dug = RunProgram(
        dir.Path(), {"--size", "540x960", "--seed", "1", "--frames", lastFrame, "--screenshot", "dug.png",
                     "--script", "dig.txt", "--consent=not-required", "--sign-in=decline"});
    ASSERT_EQ(dug.exitCode, 0) << dug.err;
    EXPECT_EQ(Count(dug.err, "[error]"), 0) << dug.err;

    // Where the run stood is logged at quit: the character went down at least a metre a row.
    EXPECT_NE(start.err.find("Run at quit: 0 m"), std::string::npos) << start.err;
    const size_t at = dug.err.find("Run at quit: ");
    ASSERT_NE(at, std::string::npos) << dug.err;
    EXPECT_GE(std::atoi(dug.err.c_str() + at + 13), Rows) << dug.err;

    const Picture before = Load(dir.Path() / "start.png");
    const Picture after = Load(dir.Path() / "dug.png");
    ASSERT_EQ(after.width, 540);
    ASSERT_EQ(after.height, 960);
    // The counters sit in the top band; the character must be seen below it, not behind it.
    const int band = after.height / 10;
    namespace palette = content::palette;

    // The character's overalls, before and after the dig.
    EXPECT_GT(Find(before, palette::Overall, band).count, 40) << "no character at the start";
    const Patch character = Find(after, palette::Overall, band);
    EXPECT_GT(character.count, 40) << "the character is out of view after digging ("
                                   << Find(after, palette::Overall).count << " pixels in all)";

    // The coin counter (gold digits and icon) and the metre counter (light text) are drawn with the
    // run, not before it.
    EXPECT_LT(Find(before, palette::Text, 0, band).count, 20);
    EXPECT_GT(Find(after, palette::Text, 0, band).count, 150) << "no metre counter";
    EXPECT_GT(Find(after, palette::TextGold, 0, band).count, 150) << "no coin counter";

    // Below the counters: blocks of earth with their dark open edges, and coins.
    EXPECT_GT(Find(after, palette::Earth, band).count, 5000);
    EXPECT_GT(Find(after, palette::EarthEdge, band).count, 300);
    EXPECT_GT(Find(after, palette::Coin, band).count, 300);
}

// The same dig at noon and at midnight: by day the cells dug open show the dressed walls behind them and
// the blocks keep their colours; by night most of the blocks fall into shadow while the faces a lantern
// reaches stay bright.
TEST_F(DesktopProgramTest, TheShaftIsDressedByDayAndLitAndShadowedByNight) {
    {
        std::ofstream script(dir.Path() / "dig.txt");
        for (int i = 0; i < 20; ++i)
            script << 150 + i * 25 << " swipe down\n";
    }
    auto run = [&](const std::string& hour, const std::string& shot) {
        fs::remove_all(dir.Path() / "user");
        const Outcome o =
            RunProgram(dir.Path(), {"--size", "540x960", "--seed", "4", "--frames", "700", "--screenshot",
                                    shot, "--script", "dig.txt", "--consent=not-required",
                                    "--sign-in=decline", "--time-of-day", hour});
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(Count(o.err, "[error]"), 0) << o.err;
        return Load(dir.Path() / shot);
    };
    const Picture day = run("12:00", "day.png");
    const Picture night = run("00:00", "night.png");
    ASSERT_EQ(day.width, 540);
    ASSERT_EQ(night.width, 540);
    ASSERT_EQ(night.height, day.height);
    namespace palette = content::palette;

    // The shaft between its stone sides, below the counters.
    const int top = day.height / 10, left = 130, right = 410;
    int walls = 0, earth = 0, lit = 0, shadowed = 0;
    auto luminance = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (int y = top; y < day.height; ++y) {
        for (int x = left; x < right; ++x) {
            const Color seen = day.At(x, y);
            if (Near(seen, palette::ShaftRock)) ++walls;
            if (!Near(seen, palette::Earth)) continue;
            ++earth;
            const float kept = luminance(night.At(x, y)) / luminance(seen);
            if (kept >= 0.75f) ++lit;
            if (kept <= 0.6f) ++shadowed;
        }
    }
    EXPECT_GT(walls, 5000) << "no dressed walls behind the dug cells";
    ASSERT_GT(earth, 20000) << "the blocks lost their colours by day";
    EXPECT_GT(shadowed, earth * 9 / 10) << "the night leaves the blocks as bright as the day";
    EXPECT_GT(lit, 300) << "no lantern lights a block by night";
}

// A returning player digs ten rows: the run's missions are counted under the coins, each counter an
// icon and "count / target"; the pause button brings the missions panel over the pause menu.
TEST_F(DesktopProgramTest, TheRunShowsItsMissionCountersAndThePauseMenuItsMissions) {
    fs::create_directories(dir.Path() / "user");
    {
        std::ofstream prefs(dir.Path() / "user" / "preferences.json");
        prefs << R"({"savegame":"{\"TutorialComplete\":\"1\"}"})";
        std::ofstream script(dir.Path() / "dig.txt");
        for (int i = 0; i < 10; ++i)
            script << 200 + i * 30 << " swipe down\n";
        // The pause button, in the top right corner (y up).
        script << "520 tap 500 904\n";
    }
    Outcome run = RunProgram(
        dir.Path(), {"--size", "540x960", "--seed", "3", "--frames", "510", "--screenshot", "run.png",
                     "--script", "dig.txt", "--consent=not-required", "--sign-in=decline"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Outcome paused = RunProgram(
        dir.Path(), {"--size", "540x960", "--seed", "3", "--frames", "580", "--screenshot", "paused.png",
                     "--script", "dig.txt", "--consent=not-required", "--sign-in=decline"});
    ASSERT_EQ(paused.exitCode, 0) << paused.err;
    EXPECT_EQ(Count(run.err + paused.err, "[error]"), 0) << run.err << paused.err;
    namespace palette = content::palette;

    // The counters stand at the left under the coin counter (from 95 px down), two of them for the
    // first level's missions of ten: gold counts and light targets beside an icon.
    const Picture shot = Load(dir.Path() / "run.png");
    ASSERT_EQ(shot.width, 540);
    auto inCounters = [&](const Color& c) {
        int n = 0;
        for (int y = 95; y < 215; ++y)
            for (int x = 0; x < 190; ++x)
                n += Near(shot.At(x, y), c) ? 1 : 0;
        return n;
    };
    EXPECT_GT(inCounters(palette::TextGold), 100) << "no counts";
    EXPECT_GT(inCounters(palette::Text), 100) << "no targets";
    EXPECT_GT(inCounters(palette::Earth), 20) << "no block icon";

    // Paused: the panel's gold title over the menu, and its three lines of light text.
    const Picture pause = Load(dir.Path() / "paused.png");
    const Patch title = Find(pause, palette::TextGold, 270, 330);
    EXPECT_GT(title.count, 150) << "no panel title";
    EXPECT_NEAR(title.x, 270, 20);
    for (int line = 0; line < 3; ++line) {
        const int y = 355 + 52 * line;
        EXPECT_GT(Find(pause, palette::Text, y - 18, y + 18).count, 250) << "mission line " << line + 1;
    }
}

// Digging into a seeded run: an enemy comes into view, drawn in its own colours inside its outline.
TEST_F(DesktopProgramTest, DiggingDownARunMeetsAnEnemyOnScreen) {
    constexpr int FirstSwipe = 150;
    constexpr int Rows = EnemyScreenshotRows;
    {
        std::ofstream script(dir.Path() / "dig.txt");
        for (int i = 0; i < Rows; ++i)
            script << FirstSwipe + i * 30 << " swipe down\n";
    }
    Outcome o = RunProgram(dir.Path(), {"--size", "540x960", "--seed", EnemyScreenshotSeed, "--frames",
                                        std::to_string(EnemyScreenshotFrame), "--screenshot", "enemy.png",
                                        "--script", "dig.txt"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(Count(o.err, "[error]"), 0) << o.err;
    const Picture shot = Load(dir.Path() / "enemy.png");
    ASSERT_EQ(shot.height, 960);
    namespace palette = content::palette;
    int enemy = 0;
    for (const Color& c :
         {palette::CrabRed, palette::Pig, palette::Boar, palette::DragonGreen, palette::SpiderBody})
        enemy += Find(shot, c).count;
    EXPECT_GT(enemy, 150) << "no enemy in view";
}

// A minute of headless play with the bot (deaths come within it on this seed): the game moves on by
// itself after each death, nothing logs an error, and the saved game reads back from disk.
TEST_F(DesktopProgramTest, SimulateCountsDeathsAndRestartsAndTheSaveReadsBack) {
    Outcome o = RunProgram(dir.Path(), {"simulate", "--seed", "1", "--frames", "3600"});
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
    std::map<std::string, int> summary = Summary(o.out);
    EXPECT_EQ(summary["frames"], 3600) << o.out;
    EXPECT_EQ(summary["errors"], 0) << o.err;
    EXPECT_EQ(summary["save_readable"], 1) << o.out;
    EXPECT_GE(summary["deaths"], 1) << o.out;
    // Every death ends in a restart the game made; the one under way at the end may still be coming.
    EXPECT_GE(summary["restarts"], summary["deaths"] - 1) << o.out;
    EXPECT_EQ(summary["bot_restarts_dead"], 0) << o.out;
    // The bot dug down in the runs (the last may have just begun when the minute ends).
    EXPECT_GT(summary["deepest_section"], 0) << o.out;
    // The frame timing comes with the summary: the worst frame is one of those played.
    for (const char* key : {"logic_p50_ms", "logic_p99_ms", "logic_max_ms"})
        EXPECT_EQ(summary.count(key), 1u) << key << "\n" << o.out;
    EXPECT_GE(summary["logic_max_frame"], 1) << o.out;
    EXPECT_LE(summary["logic_max_frame"], 3600) << o.out;
    // The dragon hunted it; the deaths by its fire are counted among the deaths.
    EXPECT_GE(summary["dragon_attacks"], 1) << o.out;
    ASSERT_EQ(summary.count("dragon_deaths"), 1u) << o.out;
    EXPECT_LE(summary["dragon_deaths"], summary["deaths"]) << o.out;
}

// Short runs: the bot gets to the end section, beats the boss, the ending plays and the end-of-run
// screen follows it, and nothing logs an error on the way.
TEST_F(DesktopProgramTest, ShortRunsReachTheBossAndTheEndingPlaysToTheEndOfRunScreen) {
    Outcome o = RunProgram(dir.Path(),
                           {"simulate", "--seed", "2", "--frames", "6000", "--tutorial-done", "--short-run"});
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
    std::map<std::string, int> summary = Summary(o.out);
    EXPECT_EQ(summary["errors"], 0) << o.err;
    EXPECT_GE(summary["end_reached"], 1) << o.out;
    EXPECT_GE(summary["boss_beaten"], 1) << o.out;
    EXPECT_GE(summary["endings"], 1) << o.out;
    EXPECT_GE(summary["lose_screen_presses"], 1) << o.out;
}

}  // namespace

namespace {

// A new player, who has no hearts, digs down until struck down; the continue offer comes with its
// video button (beside the hearts one, as a heart pack can be bought), the stand-in advertisement plays with
// its countdown, and once closed after its reward the character stands again at the cell where it died.
TEST_F(DesktopProgramTest, ANewPlayerWatchesTheAdvertisementAndIsRevived) {
    {
        std::ofstream script(dir.Path() / "revive.txt");
        script << "# down until struck down (seed 3)\n";
        for (int i = 0; i < 58; ++i)
            script << 120 + i * 22 << " swipe down\n";
        script << "1560 tap 160 405   # the offer's video button, on the left\n";
        script << "1900 tap 490 925   # the advertisement's close, after its countdown\n";
    }
    auto run = [&](int frames, const std::string& shot) {
        fs::remove_all(dir.Path() / "user");
        return RunProgram(dir.Path(), {"--size", "540x960", "--seed", "3", "--frames", std::to_string(frames),
                                       "--screenshot", shot, "--script", "revive.txt",
                                       "--consent=not-required", "--sign-in=decline"});
    };
    const Outcome watching = run(1700, "ad.png");
    ASSERT_EQ(watching.exitCode, 0) << watching.err;
    const Outcome revived = run(2000, "revived.png");
    ASSERT_EQ(revived.exitCode, 0) << revived.err;
    EXPECT_EQ(Count(revived.err, "[error]"), 0) << revived.err;
    EXPECT_EQ(Count(revived.err, "Rewarded ad granted a reward: 1"), 1) << revived.err;
    const size_t at = revived.err.find("Run at quit: ");
    ASSERT_NE(at, std::string::npos) << revived.err;
    EXPECT_GT(std::atoi(revived.err.c_str() + at + 13), 50) << "the run went on from where it ended";

    const Picture ad = Load(dir.Path() / "ad.png");
    const Picture after = Load(dir.Path() / "revived.png");
    const Color back = Color::Hex(0x101216), badge = Color::Hex(0xfbbc04);
    EXPECT_GT(Find(ad, back).count, 540 * 960 / 4) << "the advertisement covers the game";
    EXPECT_GT(Find(ad, badge, 0, 96).count, 2000) << "marked as a stand-in at the top";
    EXPECT_LT(Find(after, badge, 0, 96).count, 50) << "the advertisement has gone";
    EXPECT_GT(Find(after, content::palette::Overall).count, 40) << "the character stands again";
}

// The same player pays with hearts instead: short of them, it buys a pack of five on the stand-in
// store's sheet, and the run goes on with one heart paid and four kept.
TEST_F(DesktopProgramTest, ANewPlayerBuysHeartsOnTheStandInSheetAndContinues) {
    {
        std::ofstream script(dir.Path() / "buy.txt");
        for (int i = 0; i < 58; ++i)
            script << 120 + i * 22 << " swipe down\n";
        script << "1560 tap 380 405   # the offer's hearts button, on the right\n";
        script << "1660 tap 115 460   # the pack of five in the heart-pack dialog\n";
        script << "1720 tap 380 50    # the sheet's buy button\n";
    }
    auto run = [&](int frames, const std::string& shot) {
        fs::remove_all(dir.Path() / "user");
        return RunProgram(dir.Path(), {"--size", "540x960", "--seed", "3", "--frames", std::to_string(frames),
                                       "--screenshot", shot, "--script", "buy.txt", "--consent=not-required",
                                       "--sign-in=decline"});
    };
    const Outcome asking = run(1700, "sheet.png");
    ASSERT_EQ(asking.exitCode, 0) << asking.err;
    const Outcome bought = run(1800, "bought.png");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_EQ(Count(bought.err, "[error]"), 0) << bought.err;
    EXPECT_EQ(Count(bought.err, "ProcessPurchase: PASS. Product: 'quenlow.savemepack5'"), 1) << bought.err;
    const size_t at = bought.err.find("Run at quit: ");
    ASSERT_NE(at, std::string::npos) << bought.err;
    EXPECT_GT(std::atoi(bought.err.c_str() + at + 13), 50) << "the run went on from where it ended";
    std::ifstream prefs(dir.Path() / "user" / "preferences.json");
    const std::string kept((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find(R"(SaveMeCoins\":\"4\")"), std::string::npos) << kept;

    const Picture sheet = Load(dir.Path() / "sheet.png");
    const Picture after = Load(dir.Path() / "bought.png");
    const Color panel = Color::Hex(0xf7f7f9), badge = Color::Hex(0xfbbc04);
    EXPECT_GT(Find(sheet, panel, 480).count, 540 * 300) << "the sheet fills the bottom of the screen";
    EXPECT_GT(Find(sheet, badge, 480).count, 2000) << "marked as a stand-in";
    EXPECT_LT(Find(after, panel).count, 50) << "the sheet has gone";
    EXPECT_GT(Find(after, content::palette::Overall).count, 40) << "the character stands again";
}

// The entrance with a store block in the ground two rows under the character's start: one swipe
// down and the character stands on it, and the store card tells what the block sells.
TEST_F(DesktopProgramTest, StandingOnAStoreBlockShowsItsItemOnTheStoreCard) {
    const fs::path data = dir.Path() / "data";
    fs::copy(fs::path(testsupport::SourceDir()) / "data", data, fs::copy_options::recursive);
    {
        std::string entrance = Slurp(data / "sections" / "Entrance.json");
        const size_t row = entrance.find("\"#ooo$ooo#\"");
        ASSERT_NE(row, std::string::npos);
        entrance.replace(row, 11, "\"#oomoooo#\"");
        std::ofstream(data / "sections" / "Entrance.json") << entrance;
        fs::create_directories(dir.Path() / "user");
        std::ofstream(dir.Path() / "user" / "preferences.json")
            << R"({"savegame":"{\"TutorialComplete\":\"1\"}"})";
        std::ofstream(dir.Path() / "store.txt") << "200 swipe down\n";
    }
    Outcome o =
        RunProgram(dir.Path(),
                   {"--size", "540x960", "--seed", "1", "--frames", "300", "--screenshot", "store.png",
                    "--script", "store.txt", "--consent=not-required", "--sign-in=decline"},
                   "dummy", data);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(Count(o.err, "[error]"), 0) << o.err;
    namespace palette = content::palette;
    const Picture shot = Load(dir.Path() / "store.png");
    ASSERT_EQ(shot.height, 960);
    // The card at the bottom: the item's name in gold, its description, and its icon's tile.
    const int card = 790;
    EXPECT_GT(Find(shot, palette::TextGold, card).count, 300) << "no item name";
    EXPECT_GT(Find(shot, palette::TextDim, card).count, 300) << "no description";
    EXPECT_GT(Find(shot, palette::ShaftLight, card).count, 2000) << "no icon";
    // The block under the character: its dark window and its price.
    const Patch character = Find(shot, palette::Overall, 96, card);
    ASSERT_GT(character.count, 40);
    // Looked for in the cell under the character only: the backdrop beside the walls is as dark.
    const int cx = static_cast<int>(character.x), cy = static_cast<int>(character.y);
    const Patch window = FindIn(shot, palette::ShaftDeep, cx - 60, cy, cx + 60, cy + 100);
    EXPECT_GT(window.count, 300) << "no store block";
    EXPECT_NEAR(window.x, character.x, 30) << "right under the character";
}

// A returning player whose daily gift waits beside the start: two steps right open it (three
// bombs, for this user on this day), and a press of Space sets one off around the character.
TEST_F(DesktopProgramTest, TheDailyGiftsBombsBlastTheBlocksAroundTheCharacter) {
    // The first user whose gift today is three bombs: the same draw as the game's over its gift
    // items, in the game's order.
    const char* gifts[] = {"Armor",     "HardBoots",  "HeavyBoots", "FireWeapon",
                           "Parachute", "CoinMagnet", "BombX3"};
    const int day = engine::DateTime::Now().DayOfYear();
    std::string user;
    for (int i = 0; user.empty(); ++i) {
        const std::string id = "bomber-" + std::to_string(i);
        const std::u16string units(id.begin(), id.end());
        engine::Random::InitState(static_cast<int>(static_cast<uint32_t>(game::GiftManager::Hash(units)) +
                                                   static_cast<uint32_t>(day)));
        const float r = engine::Random::Value();
        if (r > game::GameVars::ChickenGiftChance &&
            std::string(gifts[engine::Random::Range(0, 7)]) == "BombX3")
            user = id;
    }
    fs::create_directories(dir.Path() / "user");
    std::ofstream(dir.Path() / "user" / "preferences.json")
        << R"({"savegame":"{\"TutorialComplete\":\"1\",\"PlaceGift\":\"1\",\"userId\":\")" << user
        << R"(\"}"})";
    std::ofstream(dir.Path() / "bomb.txt") << "200 swipe right\n240 swipe right\n330 key space\n";
    auto run = [&](const char* frames, const char* shot) {
        return RunProgram(dir.Path(),
                          {"--size", "540x960", "--seed", "1", "--frames", frames, "--screenshot", shot,
                           "--script", "bomb.txt", "--consent=not-required", "--sign-in=decline"});
    };
    const Outcome before = run("325", "before.png");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    fs::remove(dir.Path() / "user" / "preferences.json");
    std::ofstream(dir.Path() / "user" / "preferences.json")
        << R"({"savegame":"{\"TutorialComplete\":\"1\",\"PlaceGift\":\"1\",\"userId\":\")" << user
        << R"(\"}"})";
    const Outcome blast = run("350", "blast.png");
    ASSERT_EQ(blast.exitCode, 0) << blast.err;
    EXPECT_EQ(Count(before.err + blast.err, "[error]"), 0) << blast.err;

    namespace palette = content::palette;
    const Picture a = Load(dir.Path() / "before.png");
    const Picture b = Load(dir.Path() / "blast.png");
    const Patch character = Find(b, palette::Overall, 96);
    ASSERT_GT(character.count, 40);
    // The bomb button with its count stands at the bottom right from the gift on.
    EXPECT_GT(Find(a, palette::Danger, 800).count, 300) << "no bomb counter";
    // Flames burst in the cells around the character, and not before the press.
    auto flamesNear = [&](const Picture& p) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(character.y) - 150);
             y < std::min(p.height, static_cast<int>(character.y) + 150); ++y)
            for (int x = std::max(0, static_cast<int>(character.x) - 150);
                 x < std::min(p.width, static_cast<int>(character.x) + 150); ++x)
                n += Near(p.At(x, y), palette::Fire) ? 1 : 0;
        return n;
    };
    EXPECT_LT(flamesNear(a), 30);
    EXPECT_GT(flamesNear(b), 400);
}

}  // namespace

namespace {

// A returning player who signed in before and earned an achievement while signed out: the sign-in
// goes through without the sheet, the platform's toast names the unlock over the run; the pause
// menu's options open the stand-in leaderboard with the player's best among the board's rows.
TEST_F(DesktopProgramTest, APushMessageDroppedInTheInboxIsReadAndADueReminderShowsAsAToast) {
    const fs::path user = dir.Path() / "user";
    fs::create_directories(user / "push-inbox");
    // A reminder the device holds that came due while the game was closed.
    std::ofstream(user / "preferences.json")
        << R"({"StandIn.Notifications":"{\"next\":2,\"pending\":[{\"id\":1,\"title\":\"Your daily gift\",)"
        << R"(\"text\":\"Today's gift is Hard boots.\",\"fire\":630000000000000000}]}"})";
    std::ofstream(user / "push-inbox" / "hello.json")
        << R"({"from": "/topics/news", "body": "New sections!"})";
    std::ofstream(user / "push-inbox" / "bad.json") << R"({"from": 12})";
    const Outcome o = RunProgram(dir.Path(), {"--size", "540x960", "--frames", "150", "--screenshot",
                                              "shot.png", "--consent=not-required", "--sign-in=decline"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(Count(o.err, "[error]"), 0) << o.err;
    EXPECT_EQ(Count(o.err, "Received a new message from: /topics/news"), 1) << o.err;
    EXPECT_EQ(Count(o.err, "bad.json was removed unread"), 1) << o.err;
    EXPECT_TRUE(fs::is_empty(user / "push-inbox"));
    EXPECT_EQ(Count(o.err, "Received a registration token"), 1) << o.err;
    EXPECT_EQ(Count(o.err, "standin:"), 0) << "the token is not logged";

    const Picture shot = Load(dir.Path() / "shot.png");
    EXPECT_GT(Find(shot, content::palette::Gift, 0, 170).count, 800) << "the toast's gift at the top";
}

TEST_F(DesktopProgramTest, TheGameServicesToastAnUnlockInARunAndShowTheLeaderboard) {
    const std::string records =
        R"({\"account\":true,\"best\":{\"quenlow.leaderboard.best\":2480},\"unlocked\":[]})";
    auto prepare = [&](const std::string& save) {
        fs::remove_all(dir.Path() / "user");
        fs::create_directories(dir.Path() / "user");
        std::ofstream(dir.Path() / "user" / "preferences.json")
            << R"({"savegame":")" << save << R"(","StandIn.GameServices":")" << records << "\"}";
    };
    {
        std::ofstream script(dir.Path() / "run.txt");
        for (int i = 0; i < 6; ++i)
            script << 150 + i * 20 << " swipe down\n";
        // The pause button, the pause menu's options, the settings' leaderboard button.
        std::ofstream board(dir.Path() / "board.txt");
        board << "150 swipe down\n200 tap 500 904\n240 tap 270 245\n290 tap 270 535\n";
    }
    auto run = [&](const std::string& script, int frames, const std::string& shot) {
        return RunProgram(dir.Path(), {"--size", "540x960", "--seed", "1", "--frames", std::to_string(frames),
                                       "--screenshot", shot, "--script", script, "--consent=not-required"});
    };
    prepare(R"({\"TutorialComplete\":\"1\",\"Achievement[Dame]\":\"1\"})");
    const Outcome toast = run("run.txt", 235, "toast.png");
    ASSERT_EQ(toast.exitCode, 0) << toast.err;
    EXPECT_EQ(Count(toast.err, "[error]"), 0) << toast.err;
    EXPECT_EQ(Count(toast.err, "logged in"), 1) << toast.err;
    const size_t at = toast.err.find("Run at quit: ");
    ASSERT_NE(at, std::string::npos) << toast.err;
    EXPECT_GT(std::atoi(toast.err.c_str() + at + 13), 0) << "the run is under way";
    std::ifstream kept(dir.Path() / "user" / "preferences.json");
    const std::string prefs((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_NE(prefs.find("quenlow.achievement.dame"), std::string::npos) << "the platform holds the unlock";

    prepare(R"({\"TutorialComplete\":\"1\",\"BestScore\":\"2480\"})");
    const Outcome board = run("board.txt", 340, "board.png");
    ASSERT_EQ(board.exitCode, 0) << board.err;
    EXPECT_EQ(Count(board.err, "[error]"), 0) << board.err;

    const Color mark = Color::Hex(0xfbbc04), ink = Color::Hex(0x1f2328);
    const Picture shot = Load(dir.Path() / "toast.png");
    EXPECT_GT(Find(shot, mark, 0, 130).count, 3000) << "the toast's trophy and heading at the top";
    EXPECT_GT(Find(shot, ink, 0, 130).count, 15000) << "the toast's body";
    EXPECT_LT(Find(shot, mark, 130).count, 50) << "only the toast";
    EXPECT_GT(Find(shot, content::palette::Earth, 130).count, 5000) << "the run under it";

    const Picture list = Load(dir.Path() / "board.png");
    namespace palette = content::palette;
    EXPECT_GT(Find(list, mark, 0, 60).count, 2000) << "marked as a stand-in at the top";
    EXPECT_GT(Find(list, palette::TextGold, 60, 130).count, 2000) << "the title";
    // Six rows between 230 and 740 px; the player's own, fifth, framed in gold.
    EXPECT_GT(Find(list, palette::TextGold, 575, 655).count, 3000) << "the player's row";
    EXPECT_LT(Find(list, palette::TextGold, 405, 480).count, 1000) << "a rival's row is not framed";
    EXPECT_LT(Find(list, palette::Earth).count, 50) << "the list covers the game";
}

}  // namespace

namespace {

// A returning player (the tutorial done) plays the swipes given, one per line of script, on a seeded
// run of the frames given with the extra switches; the last frame's picture, below the counters, and
// the character's overalls in it.
struct RunShot {
    Picture picture;
    Patch character;
    int band = 0;
};
RunShot PlayReturning(const fs::path& dir, const std::string& seed, int frames, const std::string& script,
                      std::vector<std::string> extra = {}) {
    fs::create_directories(dir / "user");
    std::ofstream(dir / "user" / "preferences.json") << R"({"savegame":"{\"TutorialComplete\":\"1\"}"})";
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> args{"--size",
                                  "540x960",
                                  "--seed",
                                  seed,
                                  "--frames",
                                  std::to_string(frames),
                                  "--screenshot",
                                  "shot.png",
                                  "--script",
                                  "script.txt",
                                  "--consent=not-required",
                                  "--sign-in=decline"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome o = RunProgram(dir, args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(Count(o.err, "[error]"), 0) << o.err;
    RunShot shot;
    shot.picture = Load(dir / "shot.png");
    shot.band = shot.picture.height / 10;
    if (shot.picture.height > 0) shot.character = Find(shot.picture, content::palette::Overall, shot.band);
    return shot;
}

// A returning player digs down until stopped on a stone: the first strike woke the dragon, and before
// long it comes down on the wall at the end of the character's row, in full view beside it.
TEST_F(DesktopProgramTest, TheAwakeDragonPerchesBesideTheCharactersRow) {
    std::ostringstream script;
    for (int frame = 150; frame < 560; frame += 15)
        script << frame << " swipe down\n";
    const RunShot shot = PlayReturning(dir.Path(), "1", 560, script.str());
    namespace palette = content::palette;
    const Patch dragon = Find(shot.picture, palette::Dragon, shot.band);
    ASSERT_GT(shot.character.count, 40) << "no character in view";
    ASSERT_GT(dragon.count, 800) << "no dragon in view";
    EXPECT_NEAR(dragon.y, shot.character.y, 45) << "on the character's row";
    EXPECT_GT(std::abs(dragon.x - shot.character.x), 120) << "at the row's end, not on the character";
    EXPECT_GT(Find(shot.picture, palette::DragonBelly, shot.band).count, 300)
        << "its belly, turned to the row";
}

// Short runs put the end section after the first sections: digging down (and sideways round what does
// not break) reaches it, where the boss stands at the right of its floor, far larger than the chasing
// dragon, facing the character come down into it.
TEST_F(DesktopProgramTest, AShortRunReachesTheBossInItsSection) {
    std::ostringstream script;
    const char* moves[] = {"down", "down", "left", "down", "down", "right"};
    for (int i = 0; 150 + 12 * i < 2500; ++i)
        script << 150 + 12 * i << " swipe " << moves[i % 6] << "\n";
    const RunShot shot = PlayReturning(dir.Path(), "8", 2500, script.str(), {"--short-run"});
    namespace palette = content::palette;
    const Patch boss = Find(shot.picture, palette::Dragon, shot.band);
    ASSERT_GT(shot.character.count, 40) << "no character in view";
    EXPECT_GT(boss.count, 8000) << "no boss in view";
    EXPECT_GT(boss.x, shot.picture.width * 0.65) << "at the right of the section";
    EXPECT_LT(Find(shot.picture, palette::DragonHorn, shot.band).x, boss.x)
        << "facing left, into the section";
    EXPECT_LT(shot.character.x, boss.x);
}

}  // namespace

namespace {

// A player with a second character whose rate-us time has passed: the prompt comes up as the run
// starts (--rate-us), its yes opens the stand-in store page over the whole screen with the game in
// the background, and back in the game (paused on the way out, the app-open ad shown on the way back)
// the thank-you note shows once the player continues.
TEST_F(DesktopProgramTest, TheRateUsPromptsYesOpensTheStandInStorePageAndTheNoteThanksOnTheWayBack) {
    {
        std::ofstream script(dir.Path() / "rate.txt");
        script << "200 swipe down     # the run starts, and with it the prompt\n";
        script << "300 tap 270 390    # rate it\n";
        script << "420 tap 270 95     # the store page's way back to the game\n";
        script << "520 tap 490 925    # the app-open ad's close button\n";
        script << "580 tap 270 355    # continue, in the pause menu\n";
    }
    auto run = [&](int frames, const std::string& shot) {
        fs::remove_all(dir.Path() / "user");
        fs::create_directories(dir.Path() / "user");
        std::ofstream(dir.Path() / "user" / "preferences.json")
            << R"({"savegame":"{\"TutorialComplete\":\"1\",\"CharacterOwned[miner]\":\"1\",)"
            << R"(\"NextRateUsTime\":\"01/01/2020 00:00:00\"}"})";
        return RunProgram(dir.Path(), {"--size", "540x960", "--seed", "3", "--frames", std::to_string(frames),
                                       "--screenshot", shot, "--script", "rate.txt", "--consent=not-required",
                                       "--sign-in=decline", "--ad-seconds=1", "--rate-us"});
    };
    const Outcome asked = run(300, "prompt.png");
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    const Outcome store = run(400, "store.png");
    ASSERT_EQ(store.exitCode, 0) << store.err;
    const Outcome back = run(620, "thanks.png");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(Count(asked.err + store.err + back.err, "[error]"), 0) << asked.err << store.err << back.err;
    EXPECT_EQ(Count(asked.err, "Opening URL"), 0) << asked.err;
    EXPECT_EQ(Count(back.err, "Opening URL market://details?id=com.quenlow.game"), 1) << back.err;
    const size_t away = back.err.find("App State is Background");
    ASSERT_NE(away, std::string::npos) << back.err;
    EXPECT_NE(back.err.find("App State is Foreground", away), std::string::npos) << back.err;
    std::ifstream kept(dir.Path() / "user" / "preferences.json");
    const std::string prefs((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_NE(prefs.find(R"(RateUsDisabled\":\"1\")"), std::string::npos) << prefs;

    namespace palette = content::palette;
    const Picture prompt = Load(dir.Path() / "prompt.png");
    EXPECT_GT(Find(prompt, palette::TextGold, 225, 290).count, 1000) << "the prompt's title";
    EXPECT_GT(Find(prompt, palette::Coin, 300, 390).count, 3000) << "its five stars";

    const Color page = Color::Hex(0xf7f7f9), badge = Color::Hex(0xfbbc04);
    const Picture sheet = Load(dir.Path() / "store.png");
    EXPECT_GT(Find(sheet, page).count, 540 * 600) << "the store page fills the screen";
    EXPECT_GT(Find(sheet, badge, 0, 80).count, 2000) << "marked as a stand-in";
    EXPECT_LT(Find(sheet, palette::Earth, 300).count, 50) << "the game is behind it (the icon aside)";

    const Picture thanks = Load(dir.Path() / "thanks.png");
    EXPECT_GT(Find(thanks, palette::TextGold, 110, 170).count, 1000) << "the thank-you note's title";
    EXPECT_GT(Find(thanks, palette::Danger, 120, 200).count, 300) << "its heart";
    EXPECT_LT(Find(thanks, page).count, 50) << "the store page has gone";
}

}  // namespace
