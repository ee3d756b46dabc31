#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The default screen of 720 x 1280 pixels through a camera 10 units high: 128 pixels a unit, the
// origin at pixel (360, 640).
class ShapeCacheTest : public testsupport::EngineTest {
protected:
    ShapeCacheTest() : system(RenderSystem::Install(engine)) {
        SystemInfo::ResetForTests();
        Object* eye = Make("Camera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
    }
    ~ShapeCacheTest() override { SystemInfo::ResetForTests(); }

    // A red unit square with a blue quarter in its top right corner.
    SpriteRenderer* MakeLook(Vector3 position = {}) {
        Object* o = Make("Look");
        o->SetPosition(position);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->AddShape(Shape::Rect({0, 0}, {1, 1}, Color::Red()));
        s->AddShape(Shape::Rect({0.25f, 0.25f}, {0.5f, 0.5f}, Color::Blue()));
        s->SetStaticShapes(true);
        return s;
    }
    std::vector<const DrawCommand*> Drawn(const SpriteRenderer* s) {
        const DrawList* pass = system.LastPassOf(*camera);
        return pass ? pass->CommandsOf(s->Owner().InstanceId()) : std::vector<const DrawCommand*>{};
    }
    // The one picture the sprite was drawn from, or none.
    std::shared_ptr<Texture> PictureOf(const SpriteRenderer* s) {
        const auto commands = Drawn(s);
        if (commands.size() != 1 || commands[0]->Source != DrawSource::Texture) return nullptr;
        return commands[0]->Picture;
    }

    // Frames after which a look standing still has its picture.
    static constexpr int Steady = ShapeCache::SteadyFrames;

    RenderSystem& system;
    Camera* camera = nullptr;
};

TEST_F(ShapeCacheTest, AStaticLookIsOneCopyOfAPictureOfItsShapes) {
    SpriteRenderer* look = MakeLook();
    SpriteRenderer* twin = MakeLook({2, 0, 0});
    // Until the size was asked for on a few frames in a row, the shapes are drawn; then the
    // picture is made.
    Frames(ShapeCache::SteadyFrames - 1);
    EXPECT_EQ(Drawn(look).size(), 2u);
    EXPECT_EQ(PictureOf(look), nullptr);
    Frames(1);
    const std::shared_ptr<Texture> picture = PictureOf(look);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PictureOf(twin), picture);
    EXPECT_EQ(system.CachedShapes().PictureCount(), 1u);

    ASSERT_EQ(picture->Width(), 128);
    ASSERT_EQ(picture->Height(), 128);
    EXPECT_EQ(picture->GetPixel(32, 32), Color::Red());
    EXPECT_EQ(picture->GetPixel(96, 32), Color::Red());
    EXPECT_EQ(picture->GetPixel(96, 96), Color::Blue());
    EXPECT_EQ(picture->GetPixel(0, 127), Color::Red());
    // The copy covers the square's pixels exactly.
    const DrawList& pass = *system.LastPassOf(*camera);
    const DrawCommand& copy = *Drawn(look)[0];
    ASSERT_EQ(copy.VertexCount, 4u);
    for (uint32_t i = copy.FirstVertex; i < copy.FirstVertex + 4; ++i) {
        const Vector2 p = pass.Vertices[i].Position;
        EXPECT_NEAR(std::abs(p.x - 360), 64, 1e-3) << i;
        EXPECT_NEAR(std::abs(p.y - 640), 64, 1e-3) << i;
    }
}

TEST_F(ShapeCacheTest, LooksAreDrawnShapeByShapeWhereAPictureWouldNotShowThem) {
    struct Case {
        const char* what;
        void (*apply)(SpriteRenderer&, Camera&, RenderSystem&);
    } cases[] = {
        {"turned", [](SpriteRenderer& s, Camera&,
                      RenderSystem&) { s.Owner().SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"tinted", [](SpriteRenderer& s, Camera&, RenderSystem&) { s.SetColor(Color(1, 1, 1, 0.5f)); }},
        {"flashing",
         [](SpriteRenderer& s, Camera&, RenderSystem&) {
             s.PropertyBlock().SetTexture("_LightRamp", std::make_shared<Texture>("Ramp", 1, 1));
         }},
        {"mirrored by its scale",
         [](SpriteRenderer& s, Camera&, RenderSystem&) {
             s.Owner().SetLocalScale({-1, 1, 1});
         }},
        {"not static", [](SpriteRenderer& s, Camera&, RenderSystem&) { s.SetStaticShapes(false); }},
        {"caching off",
         [](SpriteRenderer&, Camera&, RenderSystem& r) { r.CachedShapes().SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SpriteRenderer* look = MakeLook();
        c.apply(*look, *camera, system);
        Frames(Steady);
        EXPECT_EQ(PictureOf(look), nullptr) << c.what;
        EXPECT_EQ(Drawn(look).size(), 2u) << c.what;
        system.CachedShapes().SetEnabled(true);
        look->Owner().SetActive(false);
    }
}

TEST_F(ShapeCacheTest, AZoomingCameraMakesNoPictureUntilItSettles) {
    SpriteRenderer* look = MakeLook();
    // Zooming on every frame, then settling with the size changing ever less often.
    float size = 5;
    for (int i = 0; i < 30; ++i) {
        camera->SetOrthographicSize(size += 0.05f);
        Frames(1);
        EXPECT_EQ(PictureOf(look), nullptr) << i;
    }
    for (int hold = 2; hold < ShapeCache::SteadyFrames; ++hold) {
        camera->SetOrthographicSize(size += 0.05f);
        Frames(hold);
        EXPECT_EQ(PictureOf(look), nullptr) << hold;
    }
    EXPECT_EQ(system.CachedShapes().PictureCount(), 0u);
    Frames(Steady);
    EXPECT_NE(PictureOf(look), nullptr);
    EXPECT_EQ(system.CachedShapes().PictureCount(), 1u);
}

TEST_F(ShapeCacheTest, WhileANearSizeWaitsForItsPictureTheLastOneStandsIn) {
    SpriteRenderer* look = MakeLook({0.5f, 0.5f, 0});
    Frames(Steady);
    const std::shared_ptr<Texture> first = PictureOf(look);
    ASSERT_NE(first, nullptr);
    // 128 -> 127.4 pixels a unit, the square then 0.6 pixels smaller: the first picture at its own
    // size, around the square's middle at the new size.
    camera->SetOrthographicSize(5.025f);
    Frames(1);
    ASSERT_EQ(PictureOf(look), first);
    const DrawList& pass = *system.LastPassOf(*camera);
    const DrawCommand& copy = *Drawn(look)[0];
    const float middle = 0.5f * 640 / 5.025f;
    for (uint32_t i = copy.FirstVertex; i < copy.FirstVertex + 4; ++i) {
        EXPECT_NEAR(std::abs(pass.Vertices[i].Position.x - 360 - middle), 64, 1e-2) << i;
        EXPECT_NEAR(std::abs(pass.Vertices[i].Position.y - 640 - middle), 64, 1e-2) << i;
    }
    // Its own picture once the size held for longer.
    Frames(ShapeCache::SteadyBehindStandIn - 2);
    EXPECT_EQ(PictureOf(look), first);
    Frames(1);
    ASSERT_NE(PictureOf(look), nullptr);
    EXPECT_NE(PictureOf(look), first);
    // Too far from any picture made: shape by shape meanwhile.
    camera->SetOrthographicSize(5.1f);
    Frames(1);
    EXPECT_EQ(PictureOf(look), nullptr);
    EXPECT_EQ(Drawn(look).size(), 2u);
}

TEST_F(ShapeCacheTest, PicturesComeABudgetAFrameAndOneLargerThanItAlone) {
    // Twenty looks of a 32 x 32 picture each, then one too large for a frame's budget.
    std::vector<SpriteRenderer*> small;
    for (int i = 0; i < 20; ++i) {
        Object* o = Make("Small");
        o->SetPosition({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->AddShape(Shape::Rect({0, 0}, {0.25f, 0.25f}, Color(0.01f * static_cast<float>(i), 0, 0, 1)));
        s->SetStaticShapes(true);
        small.push_back(s);
    }
    SpriteRenderer* large = MakeLook();
    large->Owner().SetLocalScale({1.5f, 1.5f, 1});
    Frames(Steady);
    const ShapeCache& cache = system.CachedShapes();
    int frames = 0;
    while (cache.PictureCount() < 21 && frames < 40) {
        const long long pixels = cache.PixelCount();
        const size_t pictures = cache.PictureCount();
        Frames(1);
        ++frames;
        EXPECT_TRUE(cache.PixelCount() - pixels <= ShapeCache::FrameBudget ||
                    cache.PictureCount() == pictures + 1)
            << frames;
    }
    EXPECT_EQ(system.CachedShapes().PictureCount(), 21u);
    EXPECT_GE(frames, 20 * 32 * 32 / static_cast<int>(ShapeCache::FrameBudget));
    EXPECT_NE(PictureOf(large), nullptr);
    for (const SpriteRenderer* s : small)
        EXPECT_NE(PictureOf(s), nullptr);
}

TEST_F(ShapeCacheTest, AChangedLookGetsAPictureOfItsNewShapes) {
    SpriteRenderer* look = MakeLook();
    // Kept from before the look was first drawn, so the change goes unannounced.
    std::vector<Shape>& shapes = look->Shapes();
    Frames(Steady);
    ASSERT_NE(PictureOf(look), nullptr);
    shapes[0].Fill = Color::Green();
    Frames(1);
    // Drawn as it is now right away, from a picture again soon after.
    ASSERT_EQ(Drawn(look).size(), 2u);
    EXPECT_EQ(Drawn(look)[0]->Tint, Color::Green());
    Frames(Steady);
    const std::shared_ptr<Texture> picture = PictureOf(look);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPixel(32, 32), Color::Green());

    look->SetShapes({Shape::Circle({0, 0}, 0.5f, Color::White())});
    Frames(Steady);
    ASSERT_NE(PictureOf(look), nullptr);
    EXPECT_EQ(PictureOf(look)->GetPixel(64, 64), Color::White());
    EXPECT_EQ(PictureOf(look)->GetPixel(0, 0).a, 0);
}

TEST_F(ShapeCacheTest, PicturesOfASizeNoLongerDrawnAreDropped) {
    MakeLook();
    Frames(Steady);
    ASSERT_EQ(system.CachedShapes().PictureCount(), 1u);
    camera->SetOrthographicSize(4);
    Frames(Steady);
    EXPECT_EQ(system.CachedShapes().PictureCount(), 2u);
    Frames(static_cast<int>(ShapeCache::KeepFrames) * 2);
    EXPECT_EQ(system.CachedShapes().PictureCount(), 1u);
    EXPECT_EQ(system.CachedShapes().PixelCount(), 160 * 160);
}

TEST_F(ShapeCacheTest, PicturesOutlastFramesThatDrawNothing) {
    SpriteRenderer* look = MakeLook();
    Frames(Steady);
    const std::shared_ptr<Texture> picture = PictureOf(look);
    ASSERT_NE(picture, nullptr);
    // The game hidden behind a full-screen view for a long while.
    camera->SetEnabled(false);
    Frames(static_cast<int>(ShapeCache::KeepFrames) * 3);
    camera->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(PictureOf(look), picture);
}

}  // namespace
