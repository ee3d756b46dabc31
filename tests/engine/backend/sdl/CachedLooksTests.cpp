// The game's looks drawn from their cached pictures against the same looks drawn shape by shape,
// by SDL's software renderer into a screen target of the phone's size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/looks/StillScene.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

// How far apart two colours are: the largest difference of a channel.
int Distance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        worst = std::max(worst, std::abs(d));
    }
    return worst;
}

// Pixels of one picture with no pixel of the other within a pixel of them in a colour within
// tolerance: what is left once rounding to whole pixels is forgiven.
int Misplaced(const Picture& a, const Picture& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.pixels[static_cast<size_t>(y * a.width + x)];
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
                    near = Distance(p, b.pixels[static_cast<size_t>(v * b.width + u)]) <= tolerance;
                }
            }
            count += near ? 0 : 1;
        }
    }
    return count;
}

class CachedLooksTest : public testsupport::EngineTest {
protected:
    CachedLooksTest() : system(RenderSystem::Install(engine)) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        drawing = std::make_unique<SdlRenderer>(renderer);
        game::BuildStillScene();
    }
    ~CachedLooksTest() override {
        drawing.reset();
        if (screen) SDL_DestroyTexture(screen);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        SystemInfo::ResetForTests();
    }

    void Resize(int width, int height) {
        if (screen) SDL_DestroyTexture(screen);
        screen =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        SystemInfo::SetScreenSize(width, height);
    }
    // Frames (by default until every picture is made: a size waits a few frames, then pictures
    // come a budget a frame), the last one read.
    Picture Shot(bool cached, int frames = 0) {
        system.CachedShapes().SetEnabled(cached);
        const auto frame = [&] {
            Frames(1);
            drawing->DrawFrame(system, screen);
        };
        for (int i = 0; i < std::max(frames, ShapeCache::SteadyFrames); ++i)
            frame();
        for (int i = 0; cached && frames == 0 && i < 1000; ++i) {
            const size_t made = system.CachedShapes().PictureCount();
            frame();
            if (system.CachedShapes().PictureCount() == made) break;
        }
        Picture p;
        SDL_QueryTexture(screen, nullptr, nullptr, &p.width, &p.height);
        p.pixels.assign(static_cast<size_t>(p.width * p.height), 0);
        SDL_SetRenderTarget(renderer, screen);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels.data(), p.width * 4),
            0);
        return p;
    }
    // The cached picture is the shape-by-shape one, but for pieces moved by a pixel: they land on
    // whole pixels by rounding where the fills cut their corners and sizes each on their own, so
    // thin bands shift a row and the one-pixel slivers those cuts leave between pieces go. Every
    // 16 x 16 patch keeps its colour, and few pixels lack their colour within a pixel.
    void ExpectSamePicture(const Picture& cached, const Picture& shapes, const std::string& what) {
        ASSERT_EQ(cached.width, shapes.width) << what;
        ASSERT_EQ(cached.height, shapes.height) << what;
        const int allowed = cached.width * cached.height / 40;
        EXPECT_LE(Misplaced(cached, shapes, Tolerance), allowed) << what;
        EXPECT_LE(Misplaced(shapes, cached, Tolerance), allowed) << what;
        int worst = 0;
        for (int top = 0; top < cached.height; top += Patch) {
            for (int left = 0; left < cached.width; left += Patch)
                worst = std::max(worst, PatchDistance(cached, shapes, left, top));
        }
        EXPECT_LE(worst, 32) << what;
    }
    // The largest difference of a channel between the patches' mean colours.
    static int PatchDistance(const Picture& a, const Picture& b, int left, int top) {
        long sum[2][3] = {};
        int n = 0;
        for (int y = top; y < std::min(top + Patch, a.height); ++y) {
            for (int x = left; x < std::min(left + Patch, a.width); ++x, ++n) {
                for (int k = 0; k < 3; ++k) {
                    sum[0][k] += (a.pixels[static_cast<size_t>(y * a.width + x)] >> (8 * k)) & 255;
                    sum[1][k] += (b.pixels[static_cast<size_t>(y * b.width + x)] >> (8 * k)) & 255;
                }
            }
        }
        long worst = 0;
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(sum[0][k] - sum[1][k]) / std::max(n, 1));
        return static_cast<int>(worst);
    }
    int LooksDrawnFromPictures() const {
        int n = 0;
        for (int i = 0; i < system.PassCount(); ++i) {
            for (const DrawCommand& c : system.Pass(i).Commands)
                n += c.Source == DrawSource::Texture && c.Picture && c.Picture->Name() == "Shapes" ? 1 : 0;
        }
        return n;
    }

    static constexpr int Tolerance = 6;
    static constexpr int Patch = 16;
    RenderSystem& system;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    std::unique_ptr<SdlRenderer> drawing;
};

TEST_F(CachedLooksTest, TheShaftLooksTheSameFromPicturesAsShapeByShape) {
    Resize(540, 960);
    const Picture shapes = Shot(false);
    EXPECT_EQ(LooksDrawnFromPictures(), 0);
    const Picture cached = Shot(true);
    // Every block piece, coin and spike on screen is one copy now.
    EXPECT_GT(LooksDrawnFromPictures(), 150);
    ExpectSamePicture(cached, shapes, "540 x 960");
}

TEST_F(CachedLooksTest, AResizedWindowGetsPicturesOfItsSizeAndTheOldOnesGo) {
    Resize(540, 960);
    Shot(true);
    const size_t firstSize = system.CachedShapes().PictureCount();
    ASSERT_GT(firstSize, 0u);

    Resize(720, 1280);
    const Picture cached = Shot(true);
    ExpectSamePicture(cached, Shot(false), "720 x 1280");
    Shot(true);
    const size_t bothSizes = system.CachedShapes().PictureCount();
    EXPECT_GT(bothSizes, firstSize);
    // Once the old size has gone unused for a while, its pictures and their textures are given back.
    Shot(true, static_cast<int>(ShapeCache::KeepFrames) * 2);
    drawing->ReleaseUnused();
    EXPECT_EQ(system.CachedShapes().PictureCount(), bothSizes - firstSize);
    EXPECT_LE(drawing->TextureCount(), bothSizes - firstSize + 4);
}

TEST_F(CachedLooksTest, AfterTheRendererLostItsTexturesTheyAreMadeAgain) {
    Resize(540, 960);
    const Picture before = Shot(true);
    ASSERT_GT(drawing->TextureCount(), 0u);
    drawing->ForgetTextures();
    EXPECT_EQ(drawing->TextureCount(), 0u);
    EXPECT_EQ(drawing->TileCount(), 0u);
    const Picture after = Shot(true, 1);
    EXPECT_GT(drawing->TextureCount(), 0u);
    EXPECT_EQ(after.pixels, before.pixels);
}

}  // namespace
