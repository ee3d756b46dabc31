/*
 * Releases three more section copies than the world's idle store may hold, each from its own
 * template, and checks which ones survive and can be taken again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamFixture.h"

namespace {

class IdleSectionsTest : public streamtest::StreamTest {};

// Released copies of more templates than the store keeps: the oldest go, the rest stay reusable.
TEST_F(IdleSectionsTest, TheStoreKeepsTheLatestCopiesAndDestroysTheOldest) {
    OneKindOfLevel(PlainSection("Plain5"), 20);
    MoveTo(-4);
    ASSERT_TRUE(UntilReady());
    ASSERT_EQ(world->IdleSectionCount(), 0);
    const int kept = game::World::maxIdleSections;
    const int extra = 3;
    std::vector<engine::PrefabRef> kinds;
    std::vector<engine::Ref<engine::Object>> copies;
    for (int i = 0; i < kept + extra; ++i) {
        kinds.push_back(PlainSection("Kind" + std::to_string(i)));
        copies.emplace_back(world->TakeSectionCopy(kinds.back()));
    }
    // Release order decides age, so copies 0, 1 and 2 are the oldest and must go.
    for (const auto& copy : copies) {
        ASSERT_TRUE(copy);
        world->ReleaseSection(copy.Get());
    }
    Frames(1);
    EXPECT_EQ(world->IdleSectionCount(), kept);
    for (int i = 0; i < kept + extra; ++i)
        EXPECT_EQ(static_cast<bool>(copies[i]), i >= extra) << "copy " << i;
    // Index 3 is the oldest survivor. Getting the same object back proves reuse, and taking it
    // leaves the store one short.
    EXPECT_EQ(world->TakeSectionCopy(kinds[extra]), copies[extra].Get()) << "a kept copy is reused";
    EXPECT_EQ(world->IdleSectionCount(), kept - 1);
}

}  // namespace
