/*
 * Moves projectiles through small sections built from text rows and checks speed, cell ownership
 * and stopping. Move takes an acceleration and a starting velocity, and each frame advances the
 * shot by a sixtieth of a second. A shot keeps its cell until it passes the centre; there it
 * claims the next cell or comes to rest. The Shot class records each occupant it was offered,
 * which shows when the next cell was asked for.
 */
#include <gtest/gtest.h>

#include "player/DiggerFixture.h"
#include "world/Projectile.h"

using engine::Vector3;
using game::Coord;

namespace {

// A straight-line mover that answers OnMoveTo as told and remembers what it was offered.
class Shot : public game::WorldObject {
public:
    bool answer = false;
    std::vector<game::WorldObject*> offered;
    bool OnMoveTo(const Vector3& direction, game::WorldObject* wo) override {
        offered.push_back(wo);
        return answer;
    }
};

class ProjectileTest : public playertest::DiggerWorldTest {
protected:
    // A shot in a cell of the section, with its projectile.
    Shot* MakeShot(game::TileMap* s, Coord c) {
        // The parent is the section's tile container, so the shot belongs to the section whose
        // grid it occupies.
        engine::Object* o = Make("Shot", s->TilesParent.Get());
        o->AddComponent<engine::BoxCollider2D>();
        auto* shot = o->AddComponent<Shot>();
        shot->Projectile = o->AddComponent<game::Projectile>();
        // The position and the grid entry are set separately and must name the same cell, or the
        // distance to the centre would be wrong from the start.
        o->SetPosition(world->GetPositionFromCoord(c));
        shot->MoveCoord(c);
        return shot;
    }
};

TEST_F(ProjectileTest, AccelerationReachesTheSpeedCapAtTheEighthStepAndKeepsIt) {
    // An open shaft 40 rows deep, so that nothing stops the fall within the ten steps.
    game::TileMap* s = Build(std::vector<std::string>(40, "#.#"));
    Shot* shot = MakeShot(s, {s->Index, 1, 0});
    Frames(1);
    shot->Projectile->Move(Vector3::Down() * 160, Vector3::Zero());
    for (int step = 1; step <= 10; ++step) {
        Frames(1);
        // Each step adds 160 / 60, about 2.67. Step 7 reaches 18.67, and step 8 would reach 21.33
        // but is held at 20.
        const float expected = std::min(160.0f * step / 60.0f, 20.0f);
        EXPECT_NEAR(shot->Projectile->Velocity().Magnitude(), expected, 1e-4) << "step " << step;
    }
    EXPECT_TRUE(shot->Projectile->Moving());
    EXPECT_GT(shot->Coord.y, 1) << "it took cells on its way down";
    EXPECT_EQ(At(shot->Coord), shot);
}

TEST_F(ProjectileTest, KeepsItsCellUntilPastTheCentreThenClaimsOrIsRefused) {
    struct Case {
        char ahead;       // what lies in the next cell
        bool answer;      // the shot's own answer when that cell is taken
        bool entersCell;  // it moves on into the next cell
    };
    const Case cases[] = {
        {'.', false, true},
        {'o', false, false},
        // Even when the shot lets the move go on, the occupant it found still stops it at the centre.
        {'o', true, false},
    };
    std::vector<std::string> rows;
    // One row per case, with the shot in column 1 and the cell in question in column 2.
    for (const Case& c : cases)
        rows.push_back(std::string("#.") + c.ahead + ".#");
    game::TileMap* s = Build(rows);
    std::vector<Shot*> shots;
    for (int r = 0; r < 3; ++r) {
        Shot* shot = MakeShot(s, {s->Index, 1, r});
        shot->answer = cases[r].answer;
        // Starts 0.45 to the left of the centre, still inside column 1, so there is a stretch in
        // which the shot must not ask for the next cell.
        shot->Owner().SetPosition(shot->Owner().Position() + Vector3(-0.45f, 0, 0));
        shots.push_back(shot);
    }
    Frames(1);
    for (Shot* shot : shots)
        shot->Projectile->Move(Vector3::Zero(), Vector3::Right() * 3);

    Frames(5);  // 0.25 of the 0.45 units to the centre
    for (Shot* shot : shots) {
        EXPECT_EQ(shot->Coord.x, 1);
        EXPECT_TRUE(shot->offered.empty()) << "the next cell is not asked for before the centre";
        // At speed 3 a frame covers 0.05, so five frames lead from -0.45 to -0.2.
        EXPECT_NEAR(shot->Owner().Position().x - world->GetPositionFromCoord(shot->Coord).x, -0.2f, 1e-4);
    }
    // Ten more frames would carry a free shot 0.3 past the centre, so each case has been decided
    // by now.
    Frames(10);
    for (int r = 0; r < 3; ++r) {
        const Case& c = cases[r];
        Shot* shot = shots[r];
        const Vector3 centre = world->GetPositionFromCoord({s->Index, 1, r});
        if (c.entersCell) {
            EXPECT_EQ(shot->Coord, Coord(s->Index, 2, r)) << r;
            EXPECT_EQ(At(shot->Coord), shot);
            EXPECT_EQ(At(Coord(s->Index, 1, r)), nullptr) << "it left its old cell";
            EXPECT_TRUE(shot->Projectile->Moving());
            EXPECT_TRUE(shot->offered.empty());
        } else {
            EXPECT_EQ(shot->Coord, Coord(s->Index, 1, r)) << r;
            EXPECT_FALSE(shot->Projectile->Moving()) << r;
            EXPECT_EQ(shot->Owner().Position(), centre) << "rests at its cell centre";
            // The occupant is offered exactly once, even to the shot that answers true and is
            // stopped all the same.
            ASSERT_EQ(shot->offered.size(), 1u) << r;
            EXPECT_EQ(shot->offered[0], At(Coord(s->Index, 2, r)));
        }
    }
}

TEST_F(ProjectileTest, StaysPutInACellThatIsNotValidAndStopsAtTheGridEdge) {
    game::TileMap* s = Build({"...", "..."});
    Shot* lost = MakeShot(s, {s->Index, 1, 0});
    lost->Coord = {s->Index + 5, 1, 0};  // a section that does not exist
    // Column 2 is the last one, so a move to the right leaves the columns.
    Shot* edge = MakeShot(s, {s->Index, 2, 1});
    Frames(1);
    const Vector3 before = lost->Owner().Position();
    // Both an acceleration and a velocity are given, so a projectile that ignored the invalid cell
    // would show it in its position.
    lost->Projectile->Move(Vector3::Right() * 100, Vector3::Right());
    edge->Projectile->Move(Vector3::Zero(), Vector3::Right() * 3);
    Frames(10);
    EXPECT_EQ(lost->Owner().Position(), before);
    EXPECT_TRUE(lost->Projectile->Moving()) << "not even its speed changes";
    EXPECT_FALSE(edge->Projectile->Moving()) << "beside the columns there is no cell to enter";
    EXPECT_EQ(edge->Coord, Coord(s->Index, 2, 1));
}

}  // namespace
