#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlFontMetrics.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/BlendModes.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/FontLibrary.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int Side = 64;

// Smears and softens a light map once its camera has drawn it, as the light pass does.
struct Smear : Component {
    std::shared_ptr<RenderTexture> map, temporary;
    Material bleed{std::string(shaders::LightBleed)}, blur{std::string(shaders::LightBlur)};
    void OnAfterCameraRender(Camera&) override {
        Graphics::Blit(map, temporary, bleed);
        Graphics::Blit(temporary, map, blur);
    }
};

// Blits a picture into a target every frame, as effects do from their ticks.
struct Blitter : Component {
    std::shared_ptr<Texture> from;
    std::shared_ptr<RenderTexture> to;
    void OnTick() override { Graphics::Blit(from, to); }
};

// The engine's passes drawn by the software renderer into a 64 x 64 screen target and read back.
// Cameras see 64 x 64 units, so a unit is a pixel and the origin is the screen's centre.
class SdlRendererTest : public testsupport::EngineTest {
protected:
    SdlRendererTest() : system(RenderSystem::Install(engine)) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, Side, Side, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Side, Side);
        drawing = std::make_unique<SdlRenderer>(renderer);
        SystemInfo::SetScreenSize(Side, Side);
    }
    ~SdlRendererTest() override {
        drawing.reset();
        SDL_DestroyTexture(screen);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        SystemInfo::ResetForTests();
    }

    Camera* MakeCamera(const Color& background, std::shared_ptr<RenderTexture> target = nullptr,
                       float depth = 0) {
        Object* o = Make("Camera");
        o->SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(Side / 2.0f);
        c->SetBackgroundColor(background);
        c->SetDepth(depth);
        if (target) c->SetTargetTexture(std::move(target));
        return c;
    }
    SpriteRenderer* MakeSprite(Vector3 position, int order = 0, int layer = 0) {
        Object* o = Make("Sprite");
        o->SetPosition(position);
        o->SetLayer(layer);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSortingOrder(order);
        return s;
    }
    // One engine frame, drawn; then the screen's pixels, top row first.
    void Draw() {
        Frames(1);
        drawing->DrawFrame(system, screen);
        pixels.assign(Side * Side, 0);
        SDL_SetRenderTarget(renderer, screen);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), Side * 4),
                  0)
            << SDL_GetError();
    }
    // The pixel at (x, y) counted from the bottom-left corner, as the engine counts.
    Color At(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(Side - 1 - y) * Side + static_cast<size_t>(x)];
        return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, 1};
    }
    static bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // A 2 x 2 picture: red and green along the bottom row, blue and white along the top.
    static std::shared_ptr<Texture> Quadrants() {
        auto t = std::make_shared<Texture>("Quadrants", 2, 2);
        t->SetPixel(0, 0, Color::Red());
        t->SetPixel(1, 0, Color::Green());
        t->SetPixel(0, 1, Color::Blue());
        t->SetPixel(1, 1, Color::White());
        return t;
    }
    void ExpectQuadrants(const char* what) {
        EXPECT_TRUE(Near(At(16, 16), Color::Red(), 0.15f)) << what;
        EXPECT_TRUE(Near(At(48, 16), Color::Green(), 0.15f)) << what;
        EXPECT_TRUE(Near(At(16, 48), Color::Blue(), 0.15f)) << what;
        EXPECT_TRUE(Near(At(48, 48), Color::White(), 0.15f)) << what;
    }

    RenderSystem& system;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    std::unique_ptr<SdlRenderer> drawing;
    std::vector<uint32_t> pixels;
};

TEST_F(SdlRendererTest, ShapesLandWithYUpInSortedOrderOverTheClearColour) {
    const Color sky = Color::Hex(0x203040);
    MakeCamera(sky);
    MakeSprite({-16, -16, 0})->AddShape(Shape::Rect({0, 0}, {32, 32}, Color::Red()));
    // Drawn later by its order, though farther away: covers the red square's right half.
    MakeSprite({-8, -16, 5}, 1)->AddShape(Shape::Rect({0, 0}, {16, 32}, Color::Green()));
    // Half transparent over the sky.
    MakeSprite({16, 16, 0})->AddShape(Shape::Circle({0, 0}, 10, Color(1, 1, 1, 0.5f)));
    // A mesh with a colour per corner, bottom right: its triangles blend the colours.
    Object* o = Make("Mesh");
    o->SetPosition({16, -16, 0});
    Mesh& mesh = o->AddComponent<MeshRenderer>()->GetMesh();
    const Vector3 corners[] = {{-16, -16, 0}, {16, -16, 0}, {16, 16, 0}, {-16, 16, 0}};
    const Color colors[] = {Color::Blue(), Color::Blue(), Color::Red(), Color::Red()};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(corners);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    Draw();
    EXPECT_TRUE(Near(At(4, 4), Color::Red()));
    EXPECT_TRUE(Near(At(28, 4), Color::Green()));
    EXPECT_TRUE(Near(At(60, 60), sky));
    EXPECT_TRUE(Near(At(4, 60), sky));
    const Color veil = Color::Lerp(sky, Color::White(), 0.5f);
    EXPECT_TRUE(Near(At(48, 48), veil));
    int veiled = 0;
    for (int y = 32; y < Side; ++y) {
        for (int x = 32; x < Side; ++x)
            veiled += Near(At(x, y), veil) ? 1 : 0;
    }
    EXPECT_NEAR(veiled, 314, 16);  // the disc's area, pi r squared
    EXPECT_TRUE(Near(At(48, 1), Color::Blue(), 0.1f));
    EXPECT_TRUE(Near(At(48, 30), Color::Red(), 0.1f));
    EXPECT_TRUE(Near(At(48, 16), Color(0.5f, 0, 0.5f), 0.1f));
}

TEST_F(SdlRendererTest, PartialDiscsAndConcavePolygonsKeepTheirShape) {
    MakeCamera(Color::Black());
    // A quarter of a disc, from the top clockwise: the upper right quarter.
    Shape quarter = Shape::Circle({0, 0}, 14, Color::Red());
    quarter.FillAmount = 0.25f;
    MakeSprite({-16, 16, 0})->AddShape(quarter);
    // An L: the notch at its upper right stays empty.
    MakeSprite({16, -16, 0})
        ->AddShape(
            Shape::Polygon({{-12, -12}, {12, -12}, {12, 0}, {0, 0}, {0, 12}, {-12, 12}}, Color::Green()));
    Draw();
    EXPECT_TRUE(Near(At(-16 + 32 + 5, 16 + 32 + 5), Color::Red()));
    EXPECT_TRUE(Near(At(-16 + 32 + 1, 16 + 32 + 1), Color::Red()));  // the pie reaches the middle
    EXPECT_TRUE(Near(At(-16 + 32 - 5, 16 + 32 + 5), Color::Black()));
    EXPECT_TRUE(Near(At(-16 + 32 + 5, 16 + 32 - 5), Color::Black()));
    EXPECT_TRUE(Near(At(16 + 32 - 6, -16 + 32 + 6), Color::Green()));
    EXPECT_TRUE(Near(At(16 + 32 + 6, -16 + 32 - 6), Color::Green()));
    EXPECT_TRUE(Near(At(16 + 32 + 6, -16 + 32 + 6), Color::Black()));
}

TEST_F(SdlRendererTest, PicturesBlitsAndRenderTargetsKeepTheirOrientation) {
    // A picture made by code, drawn over the whole screen.
    MakeCamera(Color::Black());
    SpriteRenderer* shown = MakeSprite({0, 0, 0});
    shown->SetPicture(Quadrants(), {Side, Side});
    Draw();
    ExpectQuadrants("picture");

    // The same picture blitted into a render target, which a sprite then shows.
    auto target = std::make_shared<RenderTexture>(32, 32);
    shown->SetPicture(target, {Side, Side});
    auto* blitter = Make("Blitter")->AddComponent<Blitter>();
    blitter->from = Quadrants();
    blitter->to = target;
    Draw();
    ExpectQuadrants("blit into a target");
}

TEST_F(SdlRendererTest, CamerasDrawIntoTargetsThatSpritesShow) {
    auto target = std::make_shared<RenderTexture>(Side, Side);
    // Layer 3 holds what the first camera draws into the target: red in its lower half.
    Camera* offscreen = MakeCamera(Color::Blue(), target, -1);
    offscreen->SetCullingMask(1 << 3);
    MakeSprite({0, -16, 0}, 0, 3)->AddShape(Shape::Rect({0, 0}, {Side, 32}, Color::Red()));
    Camera* main = MakeCamera(Color::Black());
    main->SetCullingMask(1 << 0);
    MakeSprite({0, 0, 0})->SetPicture(target, {Side, Side});
    Draw();
    EXPECT_TRUE(Near(At(32, 8), Color::Red()));
    EXPECT_TRUE(Near(At(32, 56), Color::Blue()));
}

TEST_F(SdlRendererTest, TextIsDrawnInItsColourFromCachedRuns) {
    SdlFontMetrics metrics;
    FontMetrics::Install(&metrics);
    MakeCamera(Color::Black());
    Object* o = Make("Text");
    o->SetPosition({32, 40, 0});
    auto* text = o->AddComponent<TextRenderer>();
    text->SetSpace(RenderSpace::Screen);
    text->SetText("Hi");
    text->SetFontSize(24);
    text->SetColor(Color::Yellow());
    for (int i = 0; i < 3; ++i)
        Draw();
    FontMetrics::Install(nullptr);

    int yellow = 0, elsewhere = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const Color c = At(x, y);
            const bool lit = c.r + c.g + c.b > 0.3f;
            if (lit && y >= 24 && y < 56) yellow += Near(c, Color::Yellow(), 0.1f) ? 1 : 0;
            if (lit && (y < 20 || y >= 60)) ++elsewhere;
        }
    }
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(drawing->Text().Renders(), 1);  // made once, drawn three times
}

TEST_F(SdlRendererTest, TextCacheStaysWithinItsLimits) {
    SdlTextCache cache(renderer, 2);
    const FontAsset& font = *FontLibrary::Default();
    ASSERT_NE(cache.Get(font, false, 20, "one"), nullptr);
    cache.Get(font, false, 20, "two");
    cache.Get(font, false, 20, "three");
    EXPECT_EQ(cache.EntryCount(), 2u);
    cache.Get(font, false, 20, "three");
    EXPECT_EQ(cache.Renders(), 3);
    // Sizes close together share a texture; blanks draw nothing and are not tried again.
    EXPECT_EQ(SdlTextCache::RenderSize(97), SdlTextCache::RenderSize(98.5f));
    EXPECT_NE(SdlTextCache::RenderSize(13), SdlTextCache::RenderSize(14));
    const auto* blank = cache.Get(font, false, 20, "   ");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Texture, nullptr);
}

TEST_F(SdlRendererTest, TexturesOfDestroyedPicturesAreGivenBack) {
    MakeCamera(Color::Black());
    SpriteRenderer* shown = MakeSprite({0, 0, 0});
    shown->SetPicture(Quadrants(), {Side, Side});
    Draw();
    EXPECT_EQ(drawing->TextureCount(), 1u);
    shown->SetPicture(nullptr);
    Draw();
    drawing->ReleaseUnused();
    EXPECT_EQ(drawing->TextureCount(), 0u);
}

// Rectangles are copied from tiles of their colour, not filled by SDL: they must cover the pixels
// SDL's own fill covers, clipped at the edges, in the colour it gives them.
TEST_F(SdlRendererTest, UnturnedRectanglesCoverThePixelsOfSdlsOwnFill) {
    struct Case {
        Vector2 center, size;
        Color color;
    } cases[] = {
        {{0, 0}, {10, 10}, Color::Red()},
        {{3.3f, -7.6f}, {12.7f, 5.2f}, Color(0.2f, 0.6f, 0.4f)},
        {{-30, 20}, {30, 30}, Color::Blue()},                 // over the left and top edges
        {{0, 0}, {300, 200}, Color(0.9f, 0.8f, 0.1f)},        // larger than the screen and a tile
        {{5.5f, 5.5f}, {20.4f, 3.3f}, Color(1, 1, 1, 0.4f)},  // translucent
        {{-8, -8}, {40, 40}, Color(0.1f, 0.2f, 0.9f, 0.7f)},
    };
    const Color background(0.3f, 0.1f, 0.2f);
    for (const Case& c : cases) {
        Camera* camera = MakeCamera(background);
        SpriteRenderer* s = MakeSprite({0, 0, 0});
        s->AddShape(Shape::Rect(c.center, c.size, c.color));
        Draw();
        const std::vector<uint32_t> ours = pixels;

        SDL_SetRenderTarget(renderer, screen);
        SDL_SetRenderDrawColor(renderer, 77, 26, 51, 255);
        SDL_RenderClear(renderer);
        const SDL_FRect rect{Side / 2.0f + c.center.x - c.size.x / 2, Side / 2.0f - c.center.y - c.size.y / 2,
                             c.size.x, c.size.y};
        SDL_SetRenderDrawBlendMode(renderer, c.color.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(
            renderer, static_cast<Uint8>(c.color.r * 255 + 0.5f), static_cast<Uint8>(c.color.g * 255 + 0.5f),
            static_cast<Uint8>(c.color.b * 255 + 0.5f), static_cast<Uint8>(c.color.a * 255 + 0.5f));
        SDL_RenderFillRectF(renderer, &rect);
        std::vector<uint32_t> theirs(Side * Side, 0);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, theirs.data(), Side * 4),
                  0);
        int differ = 0;
        for (size_t i = 0; i < theirs.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int d =
                    static_cast<int>((ours[i] >> shift) & 255) - static_cast<int>((theirs[i] >> shift) & 255);
                differ += std::abs(d) > 2 ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << c.center.x << ", " << c.center.y << " " << c.size.x << " x " << c.size.y;
        s->Owner().SetActive(false);
        camera->Owner().SetActive(false);
    }
}

// Pictures drawn unturned at their own size are copied pixel for pixel; one a multiple of four
// pixels wide is uploaded with a spare column, which a copy leaves out and a larger drawing does
// not stretch over.
TEST_F(SdlRendererTest, PicturesAtTheirOwnSizeAreCopiedPixelForPixel) {
    // Four stripes two pixels wide, the top right pixel black.
    auto stripes = std::make_shared<Texture>("Stripes", 8, 4);
    const Color columns[] = {Color::Red(), Color::Green(), Color::Blue(), Color::White()};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            stripes->SetPixel(x, y, x == 7 && y == 3 ? Color::Black() : columns[x / 2]);
    }
    const Color grey(0.5f, 0.5f, 0.5f);
    MakeCamera(grey);
    SpriteRenderer* small = MakeSprite({-10.3f, 0.4f, 0});
    small->SetPicture(stripes, {8, 4});
    SpriteRenderer* large = MakeSprite({16, 16, 0});
    large->SetPicture(stripes, {32, 16});
    Draw();
    // The copy's left edge at 17.7 rounds to pixel 18, its bottom at 30.4 to row 30.
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(Near(At(18 + x, 30), columns[x / 2], 0.01f)) << x;
        EXPECT_TRUE(Near(At(18 + x, 33), x == 7 ? Color::Black() : columns[x / 2], 0.01f)) << x;
    }
    for (int y : {29, 34})
        EXPECT_TRUE(Near(At(20, y), grey, 0.01f)) << y;
    for (int x : {17, 26})
        EXPECT_TRUE(Near(At(x, 31), grey, 0.01f)) << x;
    // Drawn four times as large: the stripes in order, the last one at the right edge.
    const int stripeMiddles[] = {36, 44, 52, 62};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Near(At(stripeMiddles[k], 42), columns[k], 0.15f)) << k;
}

// The software renderer lights the world on the pixels themselves rather than through SDL's blending:
// the light map's bleed and blur passes and the light map multiplied over the world must give what
// SDL's own blending gives, on a target and on the window, with the map upright or mirrored, opaque
// or not, and leave what is drawn above the light map as it is.
TEST_F(SdlRendererTest, LightMapsAreSmearedAndMultipliedAsSdlWouldBlendThem) {
    struct Case {
        const char* name;
        bool toWindow;
        bool mirrored;
        float mapAlpha;
    } cases[] = {
        {"target", false, false, 1},
        {"window", true, false, 1},
        {"mirrored", false, true, 1},
        {"translucent map", false, false, 0.6f},
    };
    // The world: a picture whose every pixel differs, under the light map, and a white square above it.
    auto world = std::make_shared<Texture>("World", Side, Side);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x)
            world->SetPixel(x, y, Color(0.3f + x / 100.0f, 0.2f + y / 90.0f, 0.9f - (x + y) / 150.0f));
    }
    const Color ambient(0.25f, 0.3f, 0.45f), glow(0.6f, 0.5f, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The light map: the ambient light, and a light over the lower left quarter added to it.
        auto map = std::make_shared<RenderTexture>(16, 16);
        Camera* lights = MakeCamera(Color(ambient.r, ambient.g, ambient.b, c.mapAlpha), map, -1);
        lights->SetCullingMask(1 << 3);
        auto* smear = lights->Owner().AddComponent<Smear>();
        smear->map = map;
        smear->temporary = std::make_shared<RenderTexture>(16, 16);
        SpriteRenderer* light = MakeSprite({-16, -16, 0}, 0, 3);
        light->AddShape(Shape::Rect({0, 0}, {32, 32}, glow));
        light->SetSharedMaterial(std::make_shared<Material>(std::string(shaders::LightsAdditive)));
        Camera* eye = MakeCamera(Color::Black());
        eye->SetCullingMask(1 << 0);
        SpriteRenderer* below = MakeSprite({0, 0, 0});
        below->SetPicture(world, {Side, Side});
        SpriteRenderer* overlay = MakeSprite({0, 0, 0}, 10);
        overlay->SetPicture(map, {Side, Side});
        overlay->SetFlipY(c.mirrored);
        overlay->SetSharedMaterial(std::make_shared<Material>(std::string(shaders::LightsMultiply)));
        SpriteRenderer* above = MakeSprite({20, 20, 0}, 20);
        above->AddShape(Shape::Rect({0, 0}, {6, 6}, Color::White()));

        auto drawn = [&](bool ours) {
            drawing->UseCpuLighting(ours);
            Frames(1);
            SDL_Texture* to = c.toWindow ? nullptr : screen;
            drawing->DrawFrame(system, to);
            std::vector<uint32_t> out(Side * Side, 0);
            SDL_SetRenderTarget(renderer, to);
            EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), Side * 4),
                      0);
            return out;
        };
        const std::vector<uint32_t> theirs = drawn(false);
        pixels = drawn(true);
        for (Object* o : {&lights->Owner(), &eye->Owner(), &light->Owner(), &below->Owner(),
                          &overlay->Owner(), &above->Owner()})
            o->SetActive(false);
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((pixels[i] >> shift) & 255) -
                                                 static_cast<int>((theirs[i] >> shift) & 255)));
        }
        EXPECT_LE(worst, 2);
        EXPECT_TRUE(Near(At(52, 52), Color::White(), 0.01f))
            << "what is drawn above the light map is lit too";
        // Inside the lit quarter and away from it an opaque map's light is even, whatever the passes
        // smeared (a translucent one loses a little to each pass).
        if (c.mapAlpha < 1) continue;
        const int litY = c.mirrored ? 52 : 12;
        const Color w1 = world->GetPixel(12, litY), w2 = world->GetPixel(48, 48);
        const Color both(ambient.r + glow.r, ambient.g + glow.g, ambient.b + glow.b);
        EXPECT_TRUE(Near(At(12, litY), Color(w1.r * both.r, w1.g * both.g, w1.b * both.b), 0.02f));
        EXPECT_TRUE(Near(At(48, 48), Color(w2.r * ambient.r, w2.g * ambient.g, w2.b * ambient.b), 0.02f));
    }
}

// A light is a fan of triangles added into the light map: where two of them meet on a pixel's centre
// (here along every spoke and the middle) the pixel gets the light once, not twice.
TEST_F(SdlRendererTest, ALightsTrianglesAddTheirLightOncePerPixel) {
    MakeCamera(Color::Black());
    Object* o = Make("Light");
    o->SetPosition({0.5f, 0.5f, 0});
    auto* fan = o->AddComponent<MeshRenderer>();
    fan->SetSharedMaterial(std::make_shared<Material>(std::string(shaders::LightsAdditive)));
    fan->SetColor(Color(0.25f, 0.25f, 0.25f));
    std::vector<Vector3> corners{{0, 0, 0}};
    std::vector<int> triangles;
    for (int k = 0; k < 8; ++k) {
        const float x = k == 0 || k >= 6 ? 20.0f : k >= 2 && k <= 4 ? -20.0f : 0.0f;
        const float y = k <= 2 ? 20.0f : k >= 4 && k <= 6 ? -20.0f : 0.0f;
        corners.push_back({x, y, 0});
        triangles.insert(triangles.end(), {0, k + 1, k == 7 ? 1 : k + 2});
    }
    fan->GetMesh().SetVertices(corners);
    fan->GetMesh().SetTriangles(triangles);
    Draw();
    int lit = 0, twice = 0;
    for (uint32_t p : pixels) {
        const uint32_t g = (p >> 8) & 255;
        lit += g > 0 ? 1 : 0;
        twice += g > 70 ? 1 : 0;
    }
    EXPECT_EQ(twice, 0);
    EXPECT_NEAR(lit, 40 * 40, 80);
}

}  // namespace
