/*
 * Checks the text form of GUIDs and that new ones do not depend on the seeded game generator.
 */
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace engine {
namespace {

// 8-4-4-4-12 lower-case hex, version digit 4, variant digit 8, 9, a or b.
bool HasGuidForm(const std::string& text) {
    // Checking the length first keeps the fixed positions 14 and 19 below within the text.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = text[i];
        if (dash != (c == '-')) return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

TEST(GuidTest, TextIsVersion4LowerCaseHex) {
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    std::array<uint8_t, 16> bytes{};
    // Multiples of 17 repeat one hex digit (10 * 17 = 0xaa), so the printed text shows the byte
    // order directly.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(Guid(bytes).ToString(), "00112233-4455-6677-8899-aabbccddeeff");

    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string text = Guid::NewGuid().ToString();
        EXPECT_TRUE(HasGuidForm(text)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, IndependentOfTheGameGenerator) {
    // The generator's state is shared, so it is saved here and put back at the end.
    RandomState saved = Random::GetState();
    Random::InitState(42);
    Guid first = Guid::NewGuid();
    Random::InitState(42);
    EXPECT_NE(Guid::NewGuid(), first);
    // Creating a GUID must draw nothing from the game's sequence, or the state would have moved on
    // from the fresh seed.
    EXPECT_EQ(Random::GetState(), RandomState::FromSeed(42));
    Random::SetState(saved);
}

}  // namespace
}  // namespace engine
