/*
 * Checks two creatures that don't walk on ordinary legs: a flyer that patrols through the air and
 * a spider that crawls over floors, walls and ceilings. The fixture registers a simple prefab for
 * each, and its helpers fetch one from the grid and set its heading, so a test starts from a known
 * state. Tests then advance single physics steps and watch cell, direction and position, since
 * turns and corner swings are visible only while they happen. The last test uses the game's
 * registered spider instead, because it needs an animator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/EnemyKinds.h"
#include "engine/anim/Animator.h"
#include "objects/EnemyFire.h"
#include "objects/EnemySpider.h"
#include "objects/Flyer.h"
#include "player/DiggerFixture.h"

using engine::Vector3;
using game::Coord;

namespace {

engine::PrefabRef FlyingPrefab() {
    return engine::MakePrefab("Flying", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Flying", parent);
        o->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1};
        auto* e = o->AddComponent<game::EnemyFire>();
        // The creature decides where to go and the flyer component does the moving, so the two are
        // linked by hand here.
        e->Flyer = o->AddComponent<game::Flyer>();
        e->Flyer->MoveSpeed = 3;
        e->Breakable = o->AddComponent<game::Breakable>();
        e->MoveOnAttack = 1;  // it would lunge, were the target beside it
        e->MoveOnAttackTime = 0.1f;
        return o;
    });
}

engine::PrefabRef SpiderPrefab() {
    return engine::MakePrefab("Crawler", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Crawler", parent);
        o->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1};
        // No walker or flyer is added: the spider moves itself along the surfaces it clings to.
        auto* e = o->AddComponent<game::EnemySpider>();
        e->Breakable = o->AddComponent<game::Breakable>();
        return o;
    });
}

class CreatureTest : public playertest::DiggerWorldTest {
protected:
    CreatureTest() {
        legend['F'] = FlyingPrefab();
        legend['S'] = SpiderPrefab();
    }
    game::EnemyFire* Flying(game::TileMap* s, int x, int y) {
        auto* e = At<game::EnemyFire>({s->Index, x, y});
        // One step runs first, so that the heading and start time set below are not replaced by
        // the creature's own start. A start time of 0 is already past, so it sets off at once.
        Frames(1);
        e->direction = Vector3::Right();
        e->startTime = 0;
        return e;
    }
    game::EnemySpider* Spider(game::TileMap* s, int x, int y) {
        auto* e = At<game::EnemySpider>({s->Index, x, y});
        e->direction = Vector3::Right();
        // Up points away from the surface the spider clings to: Up on a floor, Right on a wall to
        // its left, Down on a ceiling.
        e->up = Vector3::Up();
        return e;
    }
    Vector3 Centre(game::TileMap* s, int x, int y) const {
        return world->GetPositionFromCoord({s->Index, x, y});
    }
    // Physics steps until the spider has finished a move that changed its up, or its cell.
    void UntilMoved(game::EnemySpider* e) {
        const Coord from = e->Coord;
        const Vector3 up = e->up;
        // Waits both for a change and for the move to end, as the cell is taken when a move
        // begins. After 120 steps it gives up silently and leaves the failure to the caller's
        // checks.
        for (int i = 0; i < 120 && (e->moving || (e->Coord == from && e->up == up)); ++i)
            Frames(1);
    }
};

TEST_F(CreatureTest, TheFlyerStrikesDiagonallyBelowAheadButNeverTheCharacterBesideIt) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x, y;  // the character
        bool dies;
    };
    const Case cases[] = {
        {"beside", {"#.F.....#", "#ooooooo#"}, 3, 0, false},
        {"below ahead", {"#.F.....#", "#.......#", "#ooooooo#"}, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TileMap* s = Build(c.rows);
        game::EnemyFire* e = Flying(s, 2, 0);
        game::Digger* d = Spawn({s->Index, c.x, c.y});
        d->SavedTime = -10;  // past the character's first grace
        bool turned = false;
        for (int i = 0; i < 120 && !d->IsDead; ++i) {
            Frames(1);
            // Remembered, since the flyer may have turned back to the right at the wall by the
            // time the loop ends.
            turned = turned || e->direction == Vector3::Left();
            if (!c.dies) {
                ASSERT_LE(e->Coord.x, 2) << "never into the character's cell";
            }
        }
        EXPECT_EQ(d->IsDead, c.dies);
        if (c.dies) {
            EXPECT_EQ(d->Killer.Get(), e);
            // The prefab allows a lunge of one cell, but a target diagonally below must not set it
            // off, so the flyer stays centred on column 2.
            EXPECT_NEAR(e->Owner().Position().x, Centre(s, 2, 0).x, 1e-4f) << "no lunge sideways";
        } else {
            EXPECT_TRUE(turned) << "it turned away";
        }
    }
}

TEST_F(CreatureTest, TheFlyerBrakesIntoItsCellBeforeTurningAndEatsACoinInsteadOfTurning) {
    // In the top row, stones in columns 1 and 6 leave columns 2 to 5 free. The flyer starts in
    // column 3 heading right, so it turns in column 5 and then in column 2. In row 2 a coin lies
    // in column 5.
    game::TileMap* s = Build({"#X.F..X#", "#ooooo.#", "#X.F.$X#", "#ooooo.#"});
    game::EnemyFire* walled = Flying(s, 3, 0);
    game::EnemyFire* hungry = Flying(s, 3, 2);
    game::WorldObject* pickup = At({s->Index, 5, 2});
    std::vector<float> turnedAt;
    Vector3 last = walled->direction;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        // The direction is compared with the step before, so position and speed are read in the
        // very step in which it turns.
        if (!(walled->direction == last)) {
            turnedAt.push_back(walled->Owner().Position().x);
            EXPECT_FLOAT_EQ(walled->Flyer->Velocity.x, 0) << "at rest when it turns";
            last = walled->direction;
        }
    }
    ASSERT_GE(turnedAt.size(), 2u);
    EXPECT_NEAR(turnedAt[0], Centre(s, 5, 0).x, 1e-3f);
    EXPECT_NEAR(turnedAt[1], Centre(s, 2, 0).x, 1e-3f);
    EXPECT_TRUE(pickup->Broken());
    EXPECT_EQ(hungry->Coins, 1);
}

TEST_F(CreatureTest, AFlyerMovingAwayFromItsCentreWhenBlockedStopsThenEasesBack) {
    game::TileMap* s = Build({"#..FX#", "#oooo#"});
    game::EnemyFire* e = Flying(s, 3, 0);
    // A start time far ahead keeps the creature from steering, so the single Move below is the
    // only order the flyer gets.
    e->startTime = 1e9f;  // the flyer alone
    game::Flyer* flyer = e->Flyer.Get();
    const float centre = Centre(s, 3, 0).x;
    // Placed 0.3 right of the centre and still moving right, it has to lose its speed before it
    // can go back.
    e->SetPosition(e->Owner().Position() + Vector3{0.3f, 0, 0});
    flyer->Velocity = {2, 0, 0};
    flyer->Move(Vector3::Right());  // onto the stone
    Frames(1);
    EXPECT_LE(flyer->Velocity.x, 0) << "first its speed away goes";
    Seconds(1);
    EXPECT_NEAR(e->Owner().Position().x, centre, 1e-3f);
    EXPECT_EQ(e->Coord, Coord(s->Index, 3, 0));
}

TEST_F(CreatureTest, ASpiderTurnsIntoInnerCornersAndRoundOuterEdges) {
    // Off the top of a lone block: one swing round its corner onto its right face.
    game::TileMap* top = Build({"#.....#", "#..S..#", "#..o..#", "#.....#", "#ooooo#"});
    game::EnemySpider* rounder = Spider(top, 3, 1);
    const Vector3 block = Centre(top, 3, 2);
    Frames(1);
    ASSERT_TRUE(rounder->moving);
    EXPECT_EQ(rounder->Coord, Coord(top->Index, 4, 2)) << "the cell is taken at once";
    // The starting values lie on the wrong side of the expected radius of 1, so the first sample
    // replaces both.
    float furthest = 0, nearest = 10;
    while (rounder->moving) {
        const float r = Vector3::Distance(rounder->Owner().Position(), block);
        furthest = std::max(furthest, r);
        nearest = std::min(nearest, r);
        Frames(1);
    }
    EXPECT_NEAR(furthest, 1, 0.02f);
    EXPECT_NEAR(nearest, 1, 0.02f) << "a quarter circle about the block";
    // Heading and up turn together by a quarter: right becomes down, and up becomes right.
    EXPECT_EQ(rounder->up, Vector3::Right());
    EXPECT_EQ(rounder->direction, Vector3::Down());

    // Along the floor to a wall, a quarter turn in place, then up the wall.
    game::TileMap* s = Build({"#....X#", "#....X#", "#S...X#", "#ooooo#"});
    game::EnemySpider* climber = Spider(s, 1, 2);
    // The cell alone is not enough, because the spider reaches column 4 still upright and only
    // then turns in place to face up the wall.
    for (int i = 0; i < 300 && !(climber->Coord == Coord(s->Index, 4, 2) && climber->up == Vector3::Left());
         ++i)
        Frames(1);
    EXPECT_EQ(climber->Coord, Coord(s->Index, 4, 2));
    EXPECT_EQ(climber->up, Vector3::Left());
    EXPECT_EQ(climber->direction, Vector3::Up());
    UntilMoved(climber);
    EXPECT_EQ(climber->Coord, Coord(s->Index, 4, 1));
    EXPECT_EQ(climber->up, Vector3::Left());
}

TEST_F(CreatureTest, ASpiderWhoseBlockBreaksDropsOrStandsUpright) {
    game::TileMap* s = Build({"#.S.#", "#.o.#", "#...#", "#...#", "#S.X#", "#ooo#"});
    game::EnemySpider* falling = Spider(s, 2, 0);
    game::EnemySpider* clinging = Spider(s, 1, 4);
    // Set by hand because the helper stands a spider on the floor.
    clinging->up = Vector3::Right();  // on the side wall, which goes
    clinging->direction = Vector3::Up();
    At({s->Index, 2, 1})->Breakable->Break(Vector3::Down(), nullptr);
    // The wall cube is taken off the grid without being broken; the spider only needs its support
    // gone.
    At({s->Index, 0, 4})->RemoveCoord();
    UntilMoved(falling);  // the two take as long
    // The spider drops into the cell the broken block held and keeps its heading, though there is
    // more empty space below.
    EXPECT_EQ(falling->Coord, Coord(s->Index, 2, 1)) << "one cell down";
    EXPECT_EQ(falling->up, Vector3::Up());
    EXPECT_EQ(falling->direction, Vector3::Right());
    EXPECT_EQ(clinging->Coord, Coord(s->Index, 1, 4)) << "the floor holds it";
    EXPECT_EQ(clinging->up, Vector3::Up());
    EXPECT_EQ(clinging->direction, Vector3::Right());
}

TEST_F(CreatureTest, ASpiderOnTheCeilingHeadingRightPreparesItsLeftAttack) {
    // The kinds must be registered before the lookup on the next line can find the spider.
    game::RegisterEnemyKinds();
    legend['s'] = game::ObjectKinds::Find("Spider");
    game::TileMap* s = Build({"#ooooo#", "#.s...#", "#ooooo#"});
    auto* spider = At<game::EnemySpider>({s->Index, 2, 1});
    spider->up = Vector3::Down();
    spider->direction = Vector3::Right();
    // Hanging upside down turns its own axes by half a circle, so right in the world is left for
    // the spider. The clip is chosen by this local side.
    EXPECT_LT(spider->LocalDirection().x, 0) << "toward its own left";
    game::Digger* d = Spawn({s->Index, 3, 1});
    d->SavedTime = -10;  // past the character's first grace
    for (int i = 0; i < 30 && !spider->Attacking(); ++i)
        Frames(1);
    ASSERT_TRUE(spider->Attacking());
    // The attack has only just begun, and the animator gets one more step to enter its state.
    Frames(1);
    EXPECT_TRUE(spider->Animator->IsInState("PrepareLeft"));
    Seconds(1.5f);
    EXPECT_TRUE(d->IsDead) << "the bite lands once the clip reaches its wait";
}

}  // namespace
