/*
 * Checks that the game's layer numbers and masks agree with the engine's table of named layers,
 * and that defining the project layers is repeatable. The masks are single bits derived from the
 * numbers, including numbers outside 0 to 31.
 */
#include "game/Layer.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/ProjectLayers.h"

namespace game {
namespace {

TEST(Layer, ReadsTheProjectLayersFromTheEngineTable) {
    struct Case {
        const char* name;
        int number;
        int mask;
    };
    const Case cases[] = {
        {"Digger", Layer::Digger(), Layer::DiggerMask()},
        {"Cube", Layer::Cube(), Layer::CubeMask()},
        {"Enemy", Layer::Enemy(), Layer::EnemyMask()},
        {"Coin", Layer::Coin(), Layer::CoinMask()},
    };
    // Collects the numbers to prove them distinct: four from the table plus Lights make 5, and a
    // shared number would make the set smaller.
    std::set<int> numbers;
    for (const auto& c : cases) {
        EXPECT_EQ(c.number, engine::Layers::NameToLayer(c.name)) << c.name;
        EXPECT_GE(c.number, 0) << c.name;
        EXPECT_EQ(c.mask, 1 << c.number) << c.name;
        EXPECT_EQ(c.mask, engine::Layers::GetMask(c.name)) << c.name;
        numbers.insert(c.number);
    }
    EXPECT_EQ(Layer::Lights(), engine::Layers::NameToLayer("Lights"));
    numbers.insert(Layer::Lights());
    EXPECT_EQ(numbers.size(), 5u);
    EXPECT_GE(engine::Layers::NameToLayer("Ragdoll"), 0);
    EXPECT_GE(engine::Layers::NameToLayer("Gui"), 0);
}

TEST(Layer, AnUndefinedLayerMasksTheTopBit) {
    int undefined = engine::Layers::NameToLayer("NotAProjectLayer");
    EXPECT_EQ(undefined, -1);
    // Only the low five bits of the number count: -1 becomes 31, and bit 31 alone is INT_MIN.
    EXPECT_EQ(Layer::MaskOf(undefined), INT_MIN);
    EXPECT_EQ(Layer::MaskOf(31), INT_MIN);
    EXPECT_EQ(Layer::MaskOf(33), 1 << 1);  // the number wraps at 32, like the shift it stands for
}

TEST(Layer, DefiningTheProjectLayersAgainChangesNothing) {
    // Makes sure the layers exist before the log capture begins, so only the repeated call is
    // observed.
    DefineProjectLayers();
    engine::LogCapture log;
    int lights = engine::Layers::NameToLayer("Lights");
    DefineProjectLayers();
    EXPECT_EQ(engine::Layers::NameToLayer("Lights"), lights);
    EXPECT_EQ(log.Entries().size(), 0u);
}

}  // namespace
}  // namespace game
