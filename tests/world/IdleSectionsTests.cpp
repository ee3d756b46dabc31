#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // Every object of the copies that will not be kept, to see them go a piece at a time.
    std::vector<engine::Ref<engine::Object>> doomed;
    const std::function<void(engine::Object&)> list = [&](engine::Object& o) {
        doomed.emplace_back(&o);
        for (engine::Object* child : o.Children())
            list(*child);
    };
    for (int i = 0; i < extra; ++i)
        list(*copies[i]);
    for (const auto& copy : copies) {
        ASSERT_TRUE(copy);
        world->ReleaseSection(copy.Get());
    }
    EXPECT_EQ(world->IdleSectionCount(), kept);
    const auto alive = [&] {
        return std::count_if(doomed.begin(), doomed.end(),
                             [](const auto& r) { return static_cast<bool>(r); });
    };
    for (int frame = 0; frame < 1000 && world->ReleasesPending(); ++frame) {
        const auto before = alive();
        Frames(1);
        EXPECT_LE(before - alive(), game::World::ReleaseWorkPerFrame) << "frame " << frame;
    }
    ASSERT_FALSE(world->ReleasesPending());
    EXPECT_EQ(alive(), 0);
    for (int i = 0; i < kept + extra; ++i)
        EXPECT_EQ(static_cast<bool>(copies[i]), i >= extra) << "copy " << i;
    EXPECT_EQ(world->TakeSectionCopy(kinds[extra]), copies[extra].Get()) << "a kept copy is reused";
    EXPECT_EQ(world->IdleSectionCount(), kept - 1);
}

}  // namespace
