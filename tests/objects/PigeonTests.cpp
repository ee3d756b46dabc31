/*
 * Checks when a pigeon takes fright and which events it reports. The fixture's host hands out the
 * noise event and collects mission reports, so a test invokes a noise or a hit and reads the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Object.h"
#include "game/MissionType.h"
#include "game/Noise.h"
#include "objects/Dragon.h"
#include "objects/Pigeon.h"
#include "support/EngineFixture.h"
#include "world/WorldHost.h"

namespace {

class PigeonTest : public testsupport::EngineTest {
protected:
    PigeonTest() {
        host = Make("Host")->AddComponent<game::WorldHost>();
        // Both callbacks capture the fixture, and they are in place before the pigeon is created.
        host->NoiseEvent = [this] { return &noise; };
        host->UpdateProgress = [this](game::MissionType type) { reports.push_back(type); };
        pigeon = Make("Pigeon")->AddComponent<game::Pigeon>();
    }
    engine::Event<const game::Noise&> noise;
    std::vector<game::MissionType> reports;
    game::WorldHost* host = nullptr;
    game::Pigeon* pigeon = nullptr;
};

TEST_F(PigeonTest, ANoiseCloseByScaresItOnce) {
    noise.Invoke(game::Noise({2.1f, 0, 0}));
    EXPECT_FALSE(pigeon->awake) << "2.1 units away is out of hearing";
    noise.Invoke(game::Noise({1.9f, 0, 0}));
    EXPECT_TRUE(pigeon->awake);
    // A second noise within range must not add another report, so the list still holds one entry.
    noise.Invoke(game::Noise({0.5f, 0, 0}));
    EXPECT_EQ(reports, std::vector<game::MissionType>{game::MissionType::ScarePidgeon});
}

TEST_F(PigeonTest, ItHearsNothingWhileSwitchedOff) {
    pigeon->Owner().SetActive(false);
    // Switching the object off removes its subscription, and switching it on adds exactly one
    // back; a leftover would make the count 2.
    EXPECT_TRUE(noise.Empty());
    noise.Invoke(game::Noise({0, 0, 0}));
    EXPECT_FALSE(pigeon->awake);
    pigeon->Owner().SetActive(true);
    EXPECT_EQ(noise.Count(), 1u);
}

TEST_F(PigeonTest, OnlyTheChasingDragonsBlowCountsAsTheDragonsKill) {
    auto* dragon = Make("Dragon")->AddComponent<game::Dragon>();
    auto* other = Make("Block")->AddComponent<game::WorldObject>();
    // An ordinary object as the hitter reports nothing, so the next check sees the dragon's blow
    // alone.
    pigeon->OnHit({0, -1, 0}, other, nullptr);
    EXPECT_TRUE(reports.empty());
    pigeon->OnHit({0, -1, 0}, dragon, nullptr);
    EXPECT_EQ(reports, std::vector<game::MissionType>{game::MissionType::DragonKillPigeon});
}

}  // namespace
