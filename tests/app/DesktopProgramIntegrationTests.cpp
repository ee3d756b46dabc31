#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Runs the built program in dir with the dummy drivers (or the video driver given).
Outcome RunProgram(const fs::path& dir, const std::vector<std::string>& args,
                   const std::string& videoDriver = "dummy") {
    std::string command = "cd " + Quoted(dir.string()) + " && SDL_VIDEODRIVER=" + Quoted(videoDriver) +
                          " SDL_AUDIODRIVER=dummy QUENLOW_USER_DIR=" + Quoted((dir / "user").string()) + " " +
                          Quoted(QUENLOW_PROGRAM);
    for (const auto& a : args)
        command += " " + Quoted(a);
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

// How many pixels have the colour, and where their middle is.
struct Patch {
    int count = 0;
    double x = 0, y = 0;
};
Patch Find(const Picture& p, const Color& c) {
    Patch patch;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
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

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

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

}  // namespace
