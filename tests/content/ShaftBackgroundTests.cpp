/*
 * Moves a camera to several depths and checks after one frame that the background's tiled layers
 * still cover the whole view. The fixture hangs one background on a camera. The tests read back
 * tile positions from the layer objects, found by name, and compare them with the periods and
 * parallax that the class publishes. A frame has to run after each camera move before the tiles
 * are read. A second test covers a background that was given no camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/looks/ShaftBackground.h"
#include "content/looks/SortingLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using game::ShaftBackground;

class ShaftBackgroundTest : public testsupport::EngineTest {
protected:
    ShaftBackgroundTest() {
        eye = Make("Camera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        // The orthographic size is half the view's height, so the view reaches 8 units above and
        // below the camera.
        camera->SetOrthographicSize(8);
        camera->SetAspect(0.5625f);
        background = game::AddShaftBackground(nullptr, camera);
    }
    // World y of the bottoms of the active tiles of one layer.
    std::vector<float> TileBottoms(const char* layer) {
        std::vector<float> out;
        engine::Object* holder = background->Owner().Find(layer);
        EXPECT_NE(holder, nullptr) << layer;
        // The expectation above records the failure but does not stop the function, so a missing
        // layer has to return here before it is dereferenced.
        if (!holder) return out;
        for (engine::Object* tile : holder->Children()) {
            if (tile->ActiveSelf()) out.push_back(tile->Position().y);
        }
        return out;
    }
    // Distance from value to the nearest multiple of period, on either side. With period 8, both
    // 7.9 and -0.1 give 0.1: fmod keeps the sign, so -0.1 is first lifted to 7.9, and then the
    // shorter way round is taken. Comparing a plain remainder with 0 would fail for values just
    // below a multiple.
    static float Wrapped(float value, float period) {
        float r = std::fmod(value, period);
        if (r < 0) r += period;
        return std::min(r, period - r);
    }

    engine::Object* eye = nullptr;
    engine::Camera* camera = nullptr;
    ShaftBackground* background = nullptr;
};

TEST_F(ShaftBackgroundTest, CoversTheViewAtAnyDepthAndMovesWithTheWorldAsItShould) {
    for (float depth : {0.0f, -3.3f, -123.4f, -2000.7f, 15.0f}) {
        eye->SetPosition({0, depth, -10});
        Frames(1);
        const float bottom = depth - 8, top = depth + 8;
        struct Layer {
            const char* name;
            float period;
            float parallax;
        } layers[] = {{"FarWall", ShaftBackground::FarPeriod, ShaftBackground::FarParallax},
                      {"RockLeft", ShaftBackground::SidePeriod, 1},
                      {"RockRight", ShaftBackground::SidePeriod, 1}};
        for (const Layer& layer : layers) {
            std::vector<float> tiles = TileBottoms(layer.name);
            ASSERT_FALSE(tiles.empty()) << layer.name;
            // Sorting makes front the lowest tile and puts neighbours next to each other, whatever
            // order the children are in. The gap check needs that, as a gap or overlap shows up as
            // a step other than one period.
            std::sort(tiles.begin(), tiles.end());
            EXPECT_LE(tiles.front(), bottom) << layer.name << " at " << depth;
            // A position is a tile's bottom edge, so the highest tile reaches one period further
            // up.
            EXPECT_GE(tiles.back() + layer.period, top) << layer.name << " at " << depth;
            for (size_t i = 1; i < tiles.size(); ++i)
                EXPECT_NEAR(tiles[i] - tiles[i - 1], layer.period, 1e-3f) << layer.name;
            // The pattern's origin moves by (1 - parallax) of the camera's motion: the rock beside the
            // shaft sticks to the world, the far wall lags behind.
            EXPECT_NEAR(Wrapped(tiles.front() - depth * (1 - layer.parallax), layer.period), 0, 2e-3f)
                << layer.name << " at " << depth;
        }
        EXPECT_NEAR(background->Owner().Find("RockLeft")->Position().x, -background->FallbackHalfWidth,
                    1e-4f);
        EXPECT_NEAR(background->Owner().Find("RockRight")->Position().x, background->FallbackHalfWidth,
                    1e-4f);
    }
    for (const auto* sprite : background->Owner().GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_EQ(sprite->SortingLayer(), game::sorting::Backdrop);
}

TEST_F(ShaftBackgroundTest, WithoutACameraItWaits) {
    engine::Object* lone = Make("Lone");
    auto* other = game::AddShaftBackground(lone);
    // The new background got no camera, and the fixture's camera loses its tag here, before the
    // first frame runs. The layer object must still exist, but without tiles.
    eye->SetTag("Untagged");
    Frames(1);
    EXPECT_TRUE(other->Owner().Find("FarWall")->Children().empty());
    EXPECT_EQ(other->Owner().Parent(), lone);
}

}  // namespace
