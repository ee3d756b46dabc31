/*
 * Checks three walking enemies: one that patrols, one that dashes through a block and one that
 * sleeps until the character is level with it or lower. A single template builds their prefabs,
 * differing in the enemy type and in whether the walker stops at an edge. Heading clears away the
 * random start so that a run can be repeated, and Standing places the character and runs two
 * steps. Loops over steps have a limit, so an enemy that never acts fails the checks instead of
 * hanging the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/EnemyDash.h"
#include "objects/EnemyFollow.h"
#include "objects/EnemyPatrol.h"
#include "player/DiggerFixture.h"

using engine::Vector3;
using game::Coord;
using game::MissionType;

namespace {

// A walking enemy as the game's are built, set off to the right at once.
template <typename T>
engine::PrefabRef Ground(const std::string& name, bool stopBeforeFall) {
    // Name and flag are captured by value because the builder is used after this function has
    // returned.
    return engine::MakePrefab(name, [=](engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1};
        auto* e = o->AddComponent<T>();
        e->Walker = o->AddComponent<game::Walker>();
        e->Walker->StopBeforeFall = stopBeforeFall;
        e->Walker->MoveSpeed = 3;
        e->Breakable = o->AddComponent<game::Breakable>();
        return o;
    });
}

class GroundEnemyTest : public playertest::DiggerWorldTest {
protected:
    GroundEnemyTest() {
        legend['P'] = Ground<game::EnemyPatrol>("Patrol", true);
        legend['W'] = Ground<game::EnemyDash>("Dash", true);
        // The follower alone may walk off an edge, which it has to do to reach a character below
        // its platform.
        legend['H'] = Ground<game::EnemyFollow>("Follow", false);
    }
    // Past the start step's random direction and delay: heading right from now on.
    template <typename T>
    T* Heading(game::TileMap* s, int x, int y) {
        T* e = At<T>({s->Index, x, y});
        Frames(1);
        e->direction = Vector3::Right();
        e->startTime = 0;
        // Cancels a move already begun in the random direction, so the next one follows the
        // heading set here.
        e->Walker->Stop();
        return e;
    }
    game::Digger* Standing(game::TileMap* s, int x, int y) {
        game::Digger* d = Spawn({s->Index, x, y});
        Frames(2);
        return d;
    }
};

TEST_F(GroundEnemyTest, APatrolTurnsAtBlocksAndEdgesAndStrikesTheCharacterInItsWay) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int characterAt;  // column, or -1
        // A block in column 4 turns the patrol in column 3. The ledge does the same, as its floor
        // covers only columns 1 to 3.
        int turnsAt;      // the column where it turns, or -1 when it strikes
    };
    const Case cases[] = {
        {"a block", {"#P..X.#", "#ooooo#"}, -1, 3},
        {"a ledge", {"#P....#", "#ooo..#"}, -1, 3},
        {"the character", {"#P..D.#", "#ooooo#"}, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TileMap* s = Build(c.rows);
        auto* patrol = Heading<game::EnemyPatrol>(s, 1, 0);
        game::Digger* d = c.characterAt >= 0 ? Standing(s, c.characterAt, 0) : nullptr;
        int furthest = 0;
        bool turned = false;
        for (int i = 0; i < 180 && !turned && !(d && d->IsDead); ++i) {
            Frames(1);
            // Taken before the turn is looked at, so the column in which it turns is included.
            furthest = std::max(furthest, patrol->Coord.x);
            turned = patrol->direction == Vector3::Left();
            ASSERT_EQ(patrol->Coord.y, 0) << "it never falls off";
        }
        if (c.turnsAt >= 0) {
            EXPECT_TRUE(turned);
            EXPECT_EQ(furthest, c.turnsAt);
        } else {
            EXPECT_FALSE(turned);
            EXPECT_TRUE(d->IsDead);
            EXPECT_EQ(d->Killer.Get(), patrol);
            // It strikes from the neighbouring cell: a character in column 4 leaves the patrol in
            // column 3.
            EXPECT_EQ(patrol->Coord, Coord(s->Index, c.characterAt - 1, 0));
        }
    }
}

TEST_F(GroundEnemyTest, APatrolThatBitesWhoLandsOnItPausesAfterwards) {
    game::TileMap* s = Build({"#.....#", "#..o..#", "#.....#", "#..P..#", "#ooooo#"});
    auto* patrol = Heading<game::EnemyPatrol>(s, 3, 3);
    patrol->Walker->SetEnabled(false);  // hold it under the character
    patrol->IsHitBySteppedOn = false;
    // One landing must hurt the patrol without breaking it, so that its pause can still be
    // observed.
    patrol->HitResistance = 2;
    game::Digger* d = Standing(s, 3, 0);
    d->HardBoots = true;  // the bite from below is turned away
    Seconds(0.6f);
    At({s->Index, 3, 1})->Breakable->Break(Vector3::Down(), nullptr);
    // Stops at the first counted blow, so the start time is read soon after the landing, before
    // the pause can run out.
    for (int i = 0; i < 120 && patrol->HitCount() == 0; ++i)
        Frames(1);
    EXPECT_FALSE(d->IsDead);
    EXPECT_EQ(patrol->HitCount(), 1) << "bitten first, then struck";
    // A start time in the future is what keeps the patrol still; here it must lie more than half a
    // second ahead.
    EXPECT_GT(patrol->startTime, engine::Time::GameTime() + 0.5f);
    EXPECT_EQ(std::count(missions.begin(), missions.end(), MissionType::StepOnEnemy), 1);
}

TEST_F(GroundEnemyTest, ADashGoesThroughABlockToTheCharacterLeavingItsCellOnlyForAnEmptyOne) {
    game::TileMap* s = Build({"#..WXD..#", "#ooooooo#"});
    auto* dash = Heading<game::EnemyDash>(s, 3, 0);
    dash->startTime = engine::Time::GameTime() + 0.6f;  // past the character's first grace
    game::Digger* d = Standing(s, 5, 0);
    // Goes past the 0.6 s delay set above, so the dash has begun but the enemy still holds column
    // 3.
    Seconds(0.8f);
    EXPECT_TRUE(dash->Attacking());
    EXPECT_EQ(dash->Coord, Coord(s->Index, 3, 0));
    bool passedTheBlock = false;
    for (int i = 0; i < 60 && !d->IsDead; ++i) {
        Frames(1);
        const float x = dash->Owner().Position().x;
        // Samples only the steps spent within 0.3 of the block's centre, and the flag proves that
        // there was at least one.
        if (std::abs(x - world->GetPositionFromCoord({s->Index, 4, 0}).x) < 0.3f) {
            passedTheBlock = true;
            EXPECT_EQ(dash->Coord, Coord(s->Index, 3, 0)) << "the block's cell is not taken";
        }
    }
    EXPECT_TRUE(passedTheBlock);
    EXPECT_TRUE(d->IsDead);
    // The dash passes through the block without breaking it or taking its place in the grid.
    EXPECT_EQ(At({s->Index, 4, 0})->Owner().Name(), "UnbreakableCube");
    Seconds(1);
    EXPECT_FALSE(dash->Attacking());
    // Wherever the dash ends, the grid must hold the enemy at the coordinate it gives for itself.
    EXPECT_EQ(At(dash->Coord), dash);
}

TEST_F(GroundEnemyTest, AFollowerWakesOnlyOnceTheCharacterIsLevelOrBelowAndThenHuntsIt) {
    game::TileMap* s = Build({"#.D.....#", "#.o.....#", "#.....H.#", "#..ooooo#", "#.......#", "#ooooooo#"});
    auto* follower = At<game::EnemyFollow>({s->Index, 6, 2});
    game::Digger* d = Standing(s, 2, 0);
    Seconds(1);
    // The character is in row 0 and the follower in row 2, so the character is still above it and
    // must not wake it.
    EXPECT_TRUE(follower->asleep);
    EXPECT_EQ(follower->Coord, Coord(s->Index, 6, 2));

    // The character falls from row 0 to row 4, passing the follower's level, which wakes it.
    At({s->Index, 2, 1})->Breakable->Break(Vector3::Down(), nullptr);
    // The limit is generous because the follower has to cross its platform, drop off the edge and
    // reach the character.
    for (int i = 0; i < 600 && !d->IsDead; ++i)
        Frames(1);
    EXPECT_FALSE(follower->asleep);
    EXPECT_TRUE(d->IsDead);
    EXPECT_EQ(d->Killer.Get(), follower);
}

TEST_F(GroundEnemyTest, EveryUpwardBlowOfTheCharacterOnAFollowerCountsAsHittingAFallingPig) {
    game::TileMap* s = Build({"#.H.#", "#ooo#", "#...#", "#ooo#"});
    auto* follower = At<game::EnemyFollow>({s->Index, 2, 0});
    // The first blow hurts, the second kills and the third finds it dead, giving two hit reports
    // and one kill. The follower stands on blocks throughout, so the report depends on the blow's
    // direction and not on a fall.
    follower->HitResistance = 2;
    game::Digger* d = Standing(s, 2, 2);
    follower->OnHit(Vector3::Up(), d, nullptr);
    Seconds(0.6f);
    follower->OnHit(Vector3::Up(), d, nullptr);
    follower->OnHit(Vector3::Up(), d, nullptr);  // already dead: no third
    EXPECT_TRUE(follower->Broken());
    EXPECT_EQ(std::count(missions.begin(), missions.end(), MissionType::HitFallingWildPig), 2);
    EXPECT_EQ(std::count(missions.begin(), missions.end(), MissionType::KillEnemy), 1);
}

}  // namespace
