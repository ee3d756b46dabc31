/*
 * Checks the timed moves along x that a trajectory plans, first as phase lengths and then as they
 * act on an object from frame to frame. The moving cases place the mover, call Setup with a
 * target, and then read the plan or advance the clock and call Apply. Setup comes after the object
 * is placed because the distance is measured from there. A new Setup replaces the plan before it.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "world/Movable.h"
#include "world/Trajectory.h"

using game::Trajectory;

namespace {

class Mover : public game::Movable {
public:
    void Move(const engine::Vector3&) override {}
};

class TrajectoryTest : public testsupport::EngineTest {
protected:
    TrajectoryTest() { mover = Make("Mover")->AddComponent<Mover>(); }
    // Advances game time by exactly that many seconds in one frame.
    void Advance(double seconds) { Frames(1, seconds); }

    Mover* mover = nullptr;
    Trajectory trajectory;
};

TEST_F(TrajectoryTest, PlansShortAndLongMovesFromRest) {
    struct Case {
        float target;
        float accelerate, coast, decelerate;
        float covered;
    };
    const Case cases[] = {
        // 1 unit is too short to reach full speed and brake (1.25 units): the tenth halving decides.
        {1, 0.223388671875f, 0, 0.223388671875f, 0.998047f},
        {3, 0.25f, 0.35f, 0.25f, 3},
        {-3, 0.25f, 0.35f, 0.25f, -3},
    };
    for (const Case& c : cases) {
        mover->SetPosition({0, 2, 0});
        // The object is back at x = 0, so the target's x is the signed distance. For 3 units the
        // two ramps cover 1.25 together, and the other 1.75 at 5 units/s give 0.35 s of coasting.
        // For -3 the times stay positive and the covered distance carries the sign.
        trajectory.Setup(*mover, {c.target, 0, 0});
        const Trajectory::Phases plan = trajectory.Plan(mover->MoveSpeed);
        EXPECT_FLOAT_EQ(plan.Accelerate, c.accelerate) << c.target;
        EXPECT_NEAR(plan.Coast, c.coast, 1e-6) << c.target;
        EXPECT_FLOAT_EQ(plan.Decelerate, c.decelerate) << c.target;
        EXPECT_NEAR(trajectory.AccelerateCoastDecelerate(plan.Accelerate, plan.Coast, plan.Decelerate).delta,
                    c.covered, 1e-5)
            << c.target;
    }
}

TEST_F(TrajectoryTest, ApplyFollowsThePlanAndReportsTheEndAfterItsLength) {
    mover->SetPosition({0, 2, 0});
    trajectory.Setup(*mover, {1, 7, 0});
    Advance(0.25);  // past the acceleration, braking
    EXPECT_FALSE(trajectory.Apply(*mover));
    EXPECT_TRUE(trajectory.Decelerating());
    // 0.2234 s up to 4.4678 units/s, then 0.0266 s of braking.
    EXPECT_NEAR(mover->Velocity.x, 4.4677734f - 20 * 0.0266113f, 1e-4);
    EXPECT_NEAR(mover->Position().x, 0.4990254f + 4.4677734f * 0.0266113f - 10 * 0.0266113f * 0.0266113f,
                1e-4);
    EXPECT_EQ(mover->Position().y, 2) << "only x moves";

    // The clock reaches 0.446 s here and 0.447 s after the next advance, so the two calls to Apply
    // fall on either side of the plan's end.
    Advance(0.446 - 0.25);
    EXPECT_FALSE(trajectory.Apply(*mover)) << "0.44677734375 s are not over yet";
    EXPECT_NEAR(mover->Position().x, 0.998, 1e-3);
    Advance(0.001);
    EXPECT_TRUE(trajectory.Apply(*mover));

    Trajectory idle;
    EXPECT_TRUE(idle.Apply(*mover)) << "no plan runs";
    trajectory.Cancel(*mover);
    EXPECT_FALSE(trajectory.Active());
}

TEST_F(TrajectoryTest, OvershootComparesInTheDirectionOfTheMove) {
    EXPECT_TRUE(Trajectory::Overshoot(1, 1.25f));
    EXPECT_TRUE(Trajectory::Overshoot(1, 1));
    EXPECT_FALSE(Trajectory::Overshoot(1, 0.9f));
    EXPECT_TRUE(Trajectory::Overshoot(-1, -1.25f));
    EXPECT_FALSE(Trajectory::Overshoot(-1, -0.9f));
    // A move of zero length has no direction, so nothing overshoots it. For other lengths,
    // arriving exactly already counts.
    EXPECT_FALSE(Trajectory::Overshoot(0, 0));
    EXPECT_FALSE(Trajectory::Overshoot(0, -1));
}

}  // namespace
