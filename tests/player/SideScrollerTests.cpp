/*
 * Drives a runner by touch: drags go through the input feed to the controller, which steps the
 * mover sideways, while the mover handles falling, landing and jumping by itself. The tests step
 * frames and then read the mover's velocity and the body's transform. The project layers are
 * defined before the objects are made, because ground is marked by a layer name.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"
#include "game/ProjectLayers.h"
#include "player/PlayerController.h"
#include "player/SideScrollMover.h"
#include "support/EngineFixture.h"

namespace {

using game::PlayerController;
using game::SideScrollMover;

class SideScrollerTest : public testsupport::EngineTest {
protected:
    SideScrollerTest() {
        game::DefineProjectLayers();
        body = Make("Runner");
        auto* rb = body->AddComponent<engine::Rigidbody2D>();
        // Gravity does not move a kinematic body, so the fall comes from the mover's own velocity.
        rb->BodyType = engine::RigidbodyType2D::Kinematic;
        mover = body->AddComponent<SideScrollMover>();
        controller = body->AddComponent<PlayerController>();
    }

    // Leaves the finger down, so a test can carry on the same drag by moving touch 1. It must end
    // that touch before it starts another drag.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        feed.TouchBegan(1, from);
        Frames(1);
        feed.TouchMoved(1, to);
        Frames(1);
    }

    engine::InputFeed& feed = engine::InputSystem::Install(engine).Feed();
    engine::Object* body = nullptr;
    SideScrollMover* mover = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(SideScrollerTest, AHorizontalDragPastTheThresholdStepsTheMoverAndRestartsTheSwipe) {
    struct Case {
        float dx, dy;
        float velocity;
    };
    for (const Case& c : {Case{25, 0, 5}, Case{-25, 3, -5}, Case{15, 0, 0}, Case{10, 30, 0}}) {
        // Keeps the speed of one case, such as the -5 of the second, from counting in the next,
        // which expects 0.
        mover->velocity = {};
        Drag({100, 100}, {100 + c.dx, 100 + c.dy});
        EXPECT_FLOAT_EQ(mover->velocity.x, c.velocity) << c.dx << "," << c.dy;
        // A swipe on either axis makes the two finger points equal. The drag of {10, 30} leaves x
        // velocity at 0 but still counts, as 30 is over 20; {15, 0} is too short and its points
        // stay apart.
        const bool swiped = c.velocity != 0 || c.dy > 20;
        EXPECT_EQ(controller->fingerUpPos == controller->fingerDownPos, swiped) << c.dx << "," << c.dy;
        feed.TouchEnded(1, {100 + c.dx, 100 + c.dy});
        Frames(1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Vertical Swipe Detected!"), 1);
}

TEST_F(SideScrollerTest, TheObjectFacesTheDragUntilASwipeResetsTheTravel) {
    Drag({100, 100}, {110, 100});
    EXPECT_EQ(body->LocalScale().x, 1);
    // Now 30 from the start, so this is a swipe and the travel drops to zero, which faces -1. The
    // next move, to 125, is then measured from 130 and gives -5, so the facing stays.
    feed.TouchMoved(1, {130, 100});
    Frames(1);
    EXPECT_EQ(body->LocalScale().x, -1) << "the travel was just reset";
    feed.TouchMoved(1, {125, 100});
    Frames(1);
    EXPECT_EQ(body->LocalScale().x, -1);
}

TEST_F(SideScrollerTest, FallsWithinTheLimitsAndJumpsOnlyFromTheGround) {
    mover->Jump();
    EXPECT_EQ(mover->velocity.y, 0) << "no jump in the air";
    Frames(30);
    EXPECT_FALSE(mover->IsGrounded);
    // Fall speeds are negative, so the slowest fall is the larger number and the upper bound here.
    EXPECT_LE(mover->velocity.y, mover->MinFallVelocity);
    EXPECT_GE(mover->velocity.y, mover->MaxFallVelocity);
    EXPECT_LT(body->Position().y, -1.5f) << "the body falls at least at the slowest fall speed";

    mover->AirControl = true;
    // A fast fall set by hand, so that the next frame shows air control putting its own speed in
    // its place.
    mover->velocity.y = -19;
    Frames(1);
    EXPECT_FLOAT_EQ(mover->velocity.y, mover->AirControlFallVelocity);

    engine::Object* ground = Make("Ground");
    ground->SetLayer(engine::Layers::NameToLayer(SideScrollMover::GroundLayer));
    // The box is 0.9 high, so its top is 0.45 above its centre and 0.05 below the body's position.
    ground->SetPosition({0, body->Position().y - 0.5f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->Size = {10, 0.9f};
    Frames(2);
    EXPECT_TRUE(mover->IsGrounded);
    const float y = body->Position().y;
    Frames(10);
    EXPECT_FLOAT_EQ(body->Position().y, y);
    mover->Jump();
    // Read without a frame in between: the jump clears the ground flag and sets the speed at once.
    EXPECT_FALSE(mover->IsGrounded);
    EXPECT_EQ(mover->velocity.y, mover->jumpForce);
}

}  // namespace
