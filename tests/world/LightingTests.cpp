/*
 * Covers the lights from their outline to the finished light map. LightCircle tests build lights
 * and boxes by hand and read the outline points, the ray count and the fan mesh, or count rebuilds
 * by clearing the points before each frame. LightPassTest adds a host, a day cycle and a light
 * camera with its post-processor, then reads the frame's blits as short strings. Both fixtures
 * share the system information, which is reset before and after each test because some tests
 * change the number of render targets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SystemInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Layer.h"
#include "game/ProjectLayers.h"
#include "support/EngineFixture.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"
#include "world/lights/LightCircle.h"
#include "world/lights/LightsCameraCustomizer.h"
#include "world/lights/LightsPostProcessor.h"

namespace {

using engine::Vector2;
using game::LightCircle;

class LightingTest : public testsupport::EngineTest {
protected:
    LightingTest() : render(engine::RenderSystem::Install(engine)) {
        game::DefineProjectLayers();
        engine::SystemInfo::ResetForTests();
    }
    ~LightingTest() override { engine::SystemInfo::ResetForTests(); }

    LightCircle* Light(Vector2 at, int mask) {
        engine::Object* o = Make("Light");
        o->SetPosition({at.x, at.y, 0});
        auto* light = o->AddComponent<LightCircle>();
        // The mask selects the collider layers that cast shadows for this light. Box puts its
        // colliders on layer 9 by default, so 1 << 9 sees them and 0 sees none.
        light->staticMask = mask;
        return light;
    }
    engine::BoxCollider* Box(Vector2 center, Vector2 size, int layer = 9) {
        engine::Object* o = Make("Box");
        o->SetLayer(layer);
        o->SetPosition({center.x, center.y, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->Size = {size.x, size.y, 1};
        return box;
    }
    // Gives the angle counter-clockwise from straight up. A point to the left has atan2 180, which
    // becomes 90, and a point to the right has 0, which becomes -90 and then 270.
    static float Degrees(Vector2 from, Vector2 to) {
        float a = std::atan2(to.y - from.y, to.x - from.x) * engine::Mathf::Rad2Deg - 90;
        while (a < 0)
            a += 360;
        return a;
    }

    engine::RenderSystem& render;
};

TEST_F(LightingTest, ALightWithNothingInReachIsASixteenGonTurnedBy365Sixteenths) {
    // A mask of 0 and a mask that finds no collider must give the same plain outline without
    // casting a ray.
    for (int mask : {0, 1 << 9}) {
        LightCircle* light = Light({3, -2}, mask);
        Frames(1);
        light->Rebuild();
        ASSERT_EQ(light->points.size(), 16u) << "mask " << mask;
        std::vector<float> angles;
        for (const auto& [key, p] : light->points) {
            // The outline points are in world space, so the light's position is subtracted to
            // measure the radius.
            EXPECT_NEAR((p - Vector2{3, -2}).Magnitude(), 6, 1e-4f);
            angles.push_back(Degrees({3, -2}, p));
        }
        // Sorted because the test relies neither on the order of the points nor on their keys.
        std::sort(angles.begin(), angles.end());
        EXPECT_NEAR(angles.front(), 0, 1e-3f) << "the first corner points straight up";
        // The step is 365 / 16 = 22.8125 degrees, so the sixteenth corner lies at 15 * 22.8125 =
        // 342.1875.
        EXPECT_NEAR(angles.back(), 342.1875f, 1e-3f);
        EXPECT_EQ(light->raysCasted, 0);

        // The fan: the centre, one vertex per point, and a closing triangle.
        const engine::Mesh& mesh = *light->mesh;
        EXPECT_EQ(mesh.VertexCount(), 17);
        // Unlike the points, the mesh is relative to the light: its centre is the origin although
        // the light stands at (3, -2).
        EXPECT_EQ(mesh.Vertices()[0], engine::Vector3(0, 0, 0));
        const std::vector<int>& t = mesh.Triangles();
        // The index list has a fixed length of 900. Fifteen triangles fill entries 0 to 44, the
        // closing one takes 45 to 47, and the rest are zeros, which draw nothing.
        ASSERT_EQ(t.size(), 900u);
        EXPECT_EQ((std::vector<int>(t.begin() + 45, t.begin() + 48)), (std::vector<int>{0, 16, 1}));
        EXPECT_TRUE(std::all_of(t.begin() + 48, t.end(), [](int i) { return i == 0; }));
        // Switched off so that the first light takes no part in the next round.
        light->Owner().SetActive(false);
    }
}

TEST_F(LightingTest, ABoxBesideTheLightCastsAShadowThroughTwoRaysAtEachCorner) {
    // The box stands to the light's left, level with it.
    Box({-2, 0}, {1, 1});
    LightCircle* light = Light({0, 0}, 1 << 9);
    Frames(1);
    light->Rebuild();
    // Two rays at each of the box's four corners account for the 8.
    EXPECT_EQ(light->raysCasted, 8 + 4);
    // Some outline point lies on the box's right face, and none lies beyond it on the left.
    bool onFace = false;
    // The box spans x from -2.5 to -1.5 and y from -0.5 to 0.5. The shadow check stops at 0.45,
    // which leaves out the rays that just pass the corners.
    for (const auto& [key, p] : light->points) {
        if (std::fabs(p.x + 1.5f) < 1e-3f && std::fabs(p.y) <= 0.5f) onFace = true;
        EXPECT_FALSE(p.x < -1.5f - 1e-3f && std::fabs(p.y) < 0.45f) << p.x << "," << p.y;
    }
    EXPECT_TRUE(onFace);
}

TEST_F(LightingTest, PointsOnOneLineCollapseToTheirEnds) {
    struct Case {
        std::vector<Vector2> in;
        size_t left;
    };
    // A run collapses only when its points share one x or one y. The diagonal keeps its three
    // points although they lie on a line, and so does the right-angled corner.
    for (const Case& c : {Case{{{0, 1}, {1, 1}, {2, 1}}, 2}, Case{{{1, 0}, {1, 1}, {1, 2}, {1, 3}}, 2},
                          Case{{{0, 0}, {1, 1}, {2, 2}}, 3}, Case{{{0, 1}, {1, 1}, {1, 2}}, 3}}) {
        std::vector<std::pair<float, Vector2>> points;
        for (Vector2 p : c.in)
            points.push_back({0, p});
        // Works in place on pairs of key and point. The keys play no part here, so they are all 0.
        LightCircle::RemoveAligned(points);
        EXPECT_EQ(points.size(), c.left);
        EXPECT_EQ(points.front().second, c.in.front());
        EXPECT_EQ(points.back().second, c.in.back());
    }
}

TEST_F(LightingTest, LightsRebuildEveryTenthFrameAtTheirOwnPhase) {
    LightCircle* light = Light({0, 0}, 0);
    Frames(1);
    int rebuilt = 0;
    for (int i = 0; i < 30; ++i) {
        // Cleared points that are filled again after the frame are the sign of a rebuild.
        light->points.clear();
        Frames(1);
        rebuilt += light->points.empty() ? 0 : 1;
    }
    // 30 frames hold three full periods of ten, so the count is 3 whatever phase the light was
    // given.
    EXPECT_EQ(rebuilt, 3);
    EXPECT_GE(light->updateFrame, 0);
    EXPECT_LT(light->updateFrame, 10);
}

// Out of the game camera's view a light is left as it is; it is rebuilt in the first frame its reach
// comes near the view, not at its next phase.
TEST_F(LightingTest, ALightOutOfViewIsRebuiltOnlyOnceItComesNearTheView) {
    auto* host = Make("Host")->AddComponent<game::WorldHost>();
    engine::Object* eye = Make("GameCamera");
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    // Half the view's height is 8, and an aspect of 0.5 makes half its width 4. The distances
    // below are built from these numbers.
    camera->SetOrthographicSize(8);
    camera->SetAspect(0.5f);
    host->GameCamera = [camera] { return camera; };
    // Its reach (6 units) ends a unit beyond the margin below the view's bottom edge.
    LightCircle* light = Light({0, -8 - 6 - LightCircle::ViewMargin - 1}, 0);
    // The light's position above uses the number 6, so the test makes no sense with another range.
    ASSERT_EQ(light->maxRange, 6);
    Frames(1);
    const auto rebuiltIn = [&](int frames) {
        int rebuilt = 0;
        for (int i = 0; i < frames; ++i) {
            light->points.clear();
            Frames(1);
            rebuilt += light->points.empty() ? 0 : 1;
        }
        return rebuilt;
    };
    // 30 frames contain the light's phase three times, so 0 means it was skipped and not merely
    // between two turns.
    EXPECT_EQ(rebuiltIn(30), 0);
    // Moving the view down by 1.5 closes the gap of 1, so the reach now overlaps the margin by
    // half a unit.
    eye->SetPosition({0, -1.5f, -10});
    EXPECT_EQ(rebuiltIn(1), 1);
    EXPECT_EQ(rebuiltIn(30), 3);
    // Sideways the same, by the view's width.
    eye->SetPosition({-4 - light->maxRange - LightCircle::ViewMargin - 1, light->Owner().Position().y, -10});
    EXPECT_EQ(rebuiltIn(30), 0);
}

class LightPassTest : public LightingTest {
protected:
    LightPassTest() {
        host = Make("Host")->AddComponent<game::WorldHost>();
        day = Make("Day")->AddComponent<game::WorldCustomizer>();
        day->LightMap = std::make_shared<engine::RenderTexture>(
            32, 32, 24, engine::RenderTextureFormat::ARGB32, "LightMap");
        day->LightDirMap = std::make_shared<engine::RenderTexture>(
            32, 32, 0, engine::RenderTextureFormat::ARGB32, "LightDirMap");
        // The host has to answer with the cycle that owns both maps before the light camera is
        // customized, so this comes ahead of the component added last.
        host->Customizer = testsupport::Answer<game::WorldCustomizer>(day);
        engine::Object* eye = Make("LightCamera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetCullingMask(1 << game::Layer::Lights());
        post = eye->AddComponent<game::LightsPostProcessor>();
        post->BleedMaterial = std::make_shared<engine::Material>("Hidden/LightBleed", "Bleed");
        post->BlurMaterial = std::make_shared<engine::Material>("Hidden/LightBlur", "Blur");
        host->PostProcessor = testsupport::Answer<game::LightsPostProcessor>(post);
        eye->AddComponent<game::LightsCameraCustomizer>();
    }
    // The blits of the frame as "source>target:material".
    std::vector<std::string> Blits() const {
        std::vector<std::string> out;
        for (int i = 0; i < render.PassCount(); ++i) {
            const engine::DrawList& pass = render.Pass(i);
            if (pass.Kind != engine::PassKind::Blit) continue;
            auto name = [](const std::shared_ptr<engine::Texture>& t) {
                return !t                                                        ? std::string("screen")
                       : (t->Name() == "LightMap" || t->Name() == "LightDirMap") ? t->Name()
                                                                                 : std::string("temp");
            };
            out.push_back(name(pass.BlitSource) + ">" + name(pass.Target()) + ":" +
                          (pass.HasBlitMaterial ? pass.BlitMaterial.Name() : std::string("copy")));
        }
        return out;
    }
    game::WorldHost* host = nullptr;
    game::WorldCustomizer* day = nullptr;
    engine::Camera* camera = nullptr;
    game::LightsPostProcessor* post = nullptr;
};

TEST_F(LightPassTest, BleedsThenBlursBackAndForthAndAnOddCountEndsWithACopy) {
    engine::SystemInfo::SetSupportedRenderTargetCount(1);
    post->BleedPasses = 2;
    post->BlurPass = 1;
    Frames(2);
    EXPECT_EQ(camera->TargetTexture(), day->LightMap);
    EXPECT_EQ(camera->ColorTargets().size(), 1u) << "one target on a machine without several";
    // Passes alternate between the map and a temporary texture. Two bleeds and one blur make
    // three, which leaves the result in the temporary one, so a plain copy brings it back.
    EXPECT_EQ(Blits(), (std::vector<std::string>{"LightMap>temp:Bleed", "temp>LightMap:Bleed",
                                                 "LightMap>temp:Blur", "temp>LightMap:copy"}));
}

TEST_F(LightPassTest, WithSeveralTargetsBothMapsAreDrawnAndTheDirectionMapOnlyBleeds) {
    engine::SystemInfo::SetSupportedRenderTargetCount(8);
    post->BleedPasses = 1;
    post->BlurPass = 1;
    // Applied again now that the machine counts differently.
    camera->Owner().SetActive(false);
    camera->Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(camera->ColorTargets(),
              (std::vector<std::shared_ptr<engine::RenderTexture>>{day->LightMap, day->LightDirMap}));
    // The direction map gets one bleed, an odd count, and needs the copy. The light map gets a
    // bleed and a blur, an even count, and ends in place.
    EXPECT_EQ(Blits(), (std::vector<std::string>{"LightDirMap>temp:Bleed", "temp>LightDirMap:copy",
                                                 "LightMap>temp:Bleed", "temp>LightMap:Blur"}));
}

TEST_F(LightPassTest, RenderersOfTheLightPassWearTheLightMaterialOnlyWhileTheLightCameraDraws) {
    engine::Object* o = Make("Lantern");
    o->SetLayer(9);
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->AddShape(engine::Shape::Rect({0, 0}, {1, 1}, engine::Color::White()));
    auto own = std::make_shared<engine::Material>("Default", "Own");
    sprite->SetSharedMaterial(own);
    auto* joiner = o->AddComponent<game::RenderOnLights>();
    joiner->Material = std::make_shared<engine::Material>("Lights/Additive", "Glow");
    // Adding the component is enough to join the post-processor's list; no frame has to run first.
    ASSERT_EQ(post->RenderOnLights.size(), 1u);
    Frames(1);
    const engine::DrawList* pass = render.LastPassOf(*camera);
    ASSERT_NE(pass, nullptr);
    EXPECT_FALSE(pass->CommandsOf(o->InstanceId()).empty()) << "drawn on the Lights layer";
    // After the frame the sprite must have its own material and layer back, since other cameras
    // draw it with those.
    EXPECT_EQ(sprite->SharedMaterial(), own);
    EXPECT_EQ(o->Layer(), 9);

    o->SetActive(false);
    EXPECT_TRUE(post->RenderOnLights.empty());
    // The mode is asked for when the object is switched on, so the answer has to change before
    // that.
    host->LowPerformance = [] { return true; };
    o->SetActive(true);
    EXPECT_TRUE(post->RenderOnLights.empty()) << "none join in low-performance mode";
}

}  // namespace
