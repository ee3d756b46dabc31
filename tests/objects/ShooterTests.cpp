/*
 * Checks the rhythm of a shooter as plain arithmetic and then the life of its fireballs in a map.
 * With the rhythm used here a beat falls every 1.5 s and the shot leaves a third of a second
 * later, at about 1.83 s and 3.33 s; the waits are chosen around those moments. A spent fireball
 * normally returns to its shooter as an idle one, while a parried one changes its source and is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "BlocksFixture.h"

using engine::Vector3;
using game::ArrowSource;
using game::Coord;

namespace {

TEST(ShooterRhythmTest, TheNextShotFallsOnTheRunningSumsOfTheGapsWithinEachCycle) {
    struct Case {
        std::vector<float> period;
        float offset;
        float now;
        float next;
    };
    // Gaps of 0.4 and 0.8 make a cycle of 1.2 with shots at 0.4, 1.2, 1.6 and 2.4. The answer is
    // strictly later than now, so asking at 0.4 gives 1.2. An offset of 1.0 shifts the shots to
    // 1.4 and 2.2, and one cycle back from 1.4 is 0.2. No gaps, or gaps that sum to zero, give the
    // largest float.
    const Case cases[] = {
        {{1.5f}, 0, 0, 1.5f},
        {{1.5f}, 0, 1.5f, 3.0f},
        {{1.5f}, 0, 4.4f, 4.5f},
        {{1.5f}, 0.2f, 0, 0.2f},
        {{0.4f, 0.8f}, 0, 0, 0.4f},
        {{0.4f, 0.8f}, 0, 0.4f, 1.2f},
        {{0.4f, 0.8f}, 0, 1.2f, 1.6f},
        {{0.4f, 0.8f}, 0, 2.0f, 2.4f},
        {{0.4f, 0.8f}, 1.0f, 0, 0.2f},  // the cycle before the offset
        {{}, 0, 5, std::numeric_limits<float>::max()},
        {{0.0f}, 0, 5, std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ArrowSource::NextShotAfter(c.period, c.offset, c.now), c.next, 1e-4f)
            << c.period.size() << " gaps, offset " << c.offset << ", now " << c.now;
    }
}

class ShooterTest : public blockstest::BlocksTest {};

TEST_F(ShooterTest, AShotLeavesAThirdOfASecondAfterTheBeatAndItsFireballComesBackForTheNext) {
    game::TileMap* s = Build({"#Ao..X#", "#ooooo#"});
    auto* shooter = At<ArrowSource>({s->Index, 1, 0});
    game::WorldObject* beside = At({s->Index, 2, 0});
    Seconds(1.75f);
    EXPECT_TRUE(Fireballs().empty()) << "winding up since 1.5 s";
    Seconds(0.15f);
    ASSERT_EQ(Fireballs().size(), 1u);
    engine::Ref<game::Fireball> first = Fireballs().front();
    EXPECT_TRUE(beside->Broken()) << "the block right beside the shooter is struck";
    EXPECT_EQ(At({s->Index, 1, 0}), shooter) << "the shooter stays in the grid";
    Seconds(0.8f);
    EXPECT_EQ(shooter->IdleFireballs(), 1);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    Seconds(0.7f);  // the next shot, at 3 s + 1/3
    ASSERT_EQ(Fireballs().size(), 1u) << "the idle one flies again";
    EXPECT_EQ(Fireballs().front(), first.Get());
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(shooter->IdleFireballs(), 0);
}

TEST_F(ShooterTest, AnEmptyRhythmNeverFiresNorDoesAShooterBrokenWhileWindingUp) {
    game::TileMap* s = Build({"#A...X#", "#A...X#", "#ooooo#"});
    auto* silent = At<ArrowSource>({s->Index, 1, 0});
    auto* broken = At<ArrowSource>({s->Index, 1, 1});
    silent->Period.clear();
    // The next shot time was worked out from the old rhythm, so it has to be computed again once
    // the gaps are cleared.
    silent->CalcNextTime();
    Seconds(1.6f);
    // 1.6 s lies between the beat at 1.5 s and the shot at about 1.83 s, so the shooter breaks
    // during its wind-up.
    broken->OnHit(Vector3::Down(), nullptr, nullptr);
    Seconds(4);
    EXPECT_TRUE(Fireballs().empty());
}

TEST_F(ShooterTest, AParriedFireballFliesBackAndIsDestroyedAfterItExplodes) {
    struct Case {
        Vector3 direction;
        bool counts;
    };
    // Both strikes make the character the fireball's source, but only the sideways one reports a
    // mission.
    for (const Case& c : {Case{Vector3::Left(), true}, Case{Vector3::Down(), false}}) {
        missions.clear();
        game::TileMap* s = Build({"#.....#", "#A...o#", "#ooooo#"});
        auto* shooter = At<ArrowSource>({s->Index, 1, 1});
        game::Digger* d = Spawn({s->Index, 5, 0});
        Seconds(2.2f);
        ASSERT_EQ(Fireballs(s).size(), 1u);
        engine::Ref<game::Fireball> fireball = Fireballs(s).front();
        ASSERT_FALSE(fireball->Broken()) << "still flying";
        fireball->OnHit(c.direction, d, nullptr);
        EXPECT_EQ(fireball->source.Get(), d);
        EXPECT_EQ(missions.size(), c.counts ? 1u : 0u);
        Seconds(2.5f);
        EXPECT_FALSE(fireball) << "destroyed, not pooled";
        EXPECT_EQ(shooter->IdleFireballs(), 0);
    }
}

TEST_F(ShooterTest, AFireballBrokenByAnyHitterGoesBackToItsShooter) {
    game::TileMap* s = Build({"#A....X#", "#oooooo#"});
    auto* shooter = At<ArrowSource>({s->Index, 1, 0});
    Seconds(2.2f);
    ASSERT_EQ(Fireballs().size(), 1u);
    game::Fireball* fireball = Fireballs().front();
    fireball->OnHit(Vector3::Left(), At({s->Index, 0, 0}), nullptr);
    EXPECT_TRUE(fireball->Broken());
    // This is 3.0 s in, before the second shot at about 3.33 s would take the idle fireball out
    // again.
    Seconds(0.8f);
    EXPECT_EQ(shooter->IdleFireballs(), 1);
}

TEST_F(ShooterTest, AFireballSetsAPushBlockOnFireAndPushesItInItsOwnName) {
    game::TileMap* s = Build({"#A.p..X#", "#oooooo#"});
    auto* push = At<game::PushCube>({s->Index, 3, 0});
    engine::Object* fire = Make("Fire", &push->Owner());
    fire->SetActive(false);
    push->Breakable->FireEffect.emplace_back(fire);
    // Only the first shot has left by 3.2 s, so a single hit accounts for both the fire and the
    // slide to column 5.
    Seconds(3.2f);
    EXPECT_FALSE(push->Broken());
    EXPECT_EQ(push->Coord, Coord(s->Index, 5, 0));
    EXPECT_NE(dynamic_cast<game::Fireball*>(push->Pusher()), nullptr);
    EXPECT_TRUE(fire->ActiveSelf()) << "it burns";
}

}  // namespace
