/*
 * Checks the table that links layer numbers with names, the bit masks built from those names, and
 * the set of known tags. Lookups of unknown entries give -1 or an empty name, while refused layer
 * definitions return false and log an error. The fixture captures the log so that the tests can
 * count those errors.
 */
#include "engine/core/Layers.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The tables are process-wide: these tests use layer numbers nobody else names and clear them after.
class LayersTest : public ::testing::Test {
protected:
    static constexpr int Spare = 30;
    static constexpr int OtherSpare = 31;
    // Defining a layer with an empty name clears it.
    void TearDown() override {
        Layers::Define(Spare, "");
        Layers::Define(OtherSpare, "");
    }
    LogCapture log;
};

TEST_F(LayersTest, BuiltInLayers) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Water"), 4);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::LayerToName(4), "Water");
    // Layer 3 is a valid number without a name, and it reads the same as a number out of range.
    EXPECT_EQ(Layers::LayerToName(3), "");
}

TEST_F(LayersTest, UnknownNamesAndNumbers) {
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::NameToLayer("water"), -1);  // names are case-sensitive
    EXPECT_EQ(Layers::NameToLayer(""), -1);       // unnamed layers are not found by the empty name
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
}

TEST_F(LayersTest, DefineNamesClearsAndRefuses) {
    EXPECT_TRUE(Layers::Define(Spare, "Spare"));
    EXPECT_TRUE(Layers::Define(Spare, "Spare"));  // again: nothing changes, nothing logged
    EXPECT_EQ(Layers::NameToLayer("Spare"), Spare);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

    // The refusal must also leave the second layer unnamed.
    EXPECT_FALSE(Layers::Define(OtherSpare, "Spare"));  // a name belongs to one layer
    EXPECT_EQ(Layers::LayerToName(OtherSpare), "");
    EXPECT_FALSE(Layers::Define(32, "TooHigh"));
    EXPECT_FALSE(Layers::Define(-1, "TooLow"));
    EXPECT_EQ(Layers::NameToLayer("TooHigh"), -1);
    // One error for the duplicate name and one for each number outside 0 to 31.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    EXPECT_TRUE(Layers::Define(Spare, ""));
    EXPECT_EQ(Layers::NameToLayer("Spare"), -1);
}

TEST_F(LayersTest, GetMaskSetsTheBitsOfKnownNames) {
    Layers::Define(OtherSpare, "Top");
    EXPECT_EQ(Layers::GetMask("Water"), 1 << 4);
    // An unknown name adds no bit; its lookup result of -1 must not be used as a shift count. The
    // result is 1 + 32 = 33.
    EXPECT_EQ(Layers::GetMask("Default", "UI", "NoSuchLayer"), 1 | 1 << 5);
    // Bit 31 is the sign bit of an int, so this mask is negative; the shift is done unsigned to
    // build the expected value.
    EXPECT_EQ(Layers::GetMask("Top"), static_cast<int>(1u << 31));
    EXPECT_EQ(Layers::GetMask(), 0);
}

TEST_F(LayersTest, Tags) {
    for (const char* tag :
         {"Untagged", "Player", "MainCamera", "Respawn", "Finish", "EditorOnly", "GameController"})
        EXPECT_TRUE(Tags::IsDefined(tag)) << tag;
    EXPECT_FALSE(Tags::IsDefined("LayersTestTag"));
    EXPECT_TRUE(Tags::Define("LayersTestTag"));
    // Defining a known tag again succeeds, as with layers.
    EXPECT_TRUE(Tags::Define("LayersTestTag"));
    EXPECT_TRUE(Tags::IsDefined("LayersTestTag"));
    EXPECT_FALSE(Tags::Define(""));
    EXPECT_FALSE(Tags::IsDefined(""));
}

}  // namespace
}  // namespace engine
