/*
 * Tests how the game camera chooses its position and size, and the small components that copy a
 * transform or a camera's shape. The base fixture builds a camera rig with fixed settings, and its
 * tests ask FindTarget or ActualSize directly, without running frames. The derived fixture adds a
 * game and a character with a collider, so that moving the character and running frames sets or
 * clears the camera's frame through trigger areas. The expected numbers depend on the fixture's
 * aspect of 0.5625 and default size of 8.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "flow/CameraTarget.h"
#include "flow/Game.h"
#include "game/CopyCameraAspect.h"
#include "game/Follow.h"
#include "game/GameCamera.h"
#include "player/Digger.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"

namespace {

class GameCameraTest : public testsupport::EngineTest {
protected:
    GameCameraTest() {
        engine::Object* rig = Make("GameCamera");
        camera = rig->AddComponent<game::GameCamera>();
        lens = Make("Camera", rig)->AddComponent<engine::Camera>();
        lens->SetAspect(0.5625f);
        camera->Camera = lens;
        camera->StartOffset = 0;
        camera->DefaultSize = 8;
    }
    // Objects are destroyed before the services host is reset, so anything they do on the way out
    // happens ahead of the reset.
    ~GameCameraTest() override {
        engine.Scenes().DestroyAll();
        game::ServicesHost::Reset();
    }

    // Size is the full width and height around the centre, so {10, 6} reaches 5 sideways and 3 up
    // and down.
    engine::BoxCollider2D* Frame(engine::Vector3 centre, engine::Vector2 size) {
        engine::Object* o = Make("Frame");
        o->SetPosition(centre);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->Size = size;
        box->IsTrigger = true;
        return box;
    }

    game::GameCamera* camera = nullptr;
    engine::Camera* lens = nullptr;
};

TEST_F(GameCameraTest, TheLookAheadGrowsWithDepthUpToItsFullOffset) {
    struct Case {
        float y;
        float target;
    };
    engine::Object* character = Make("Character");
    // The camera looks 6 below a character at -10 and 12 below one at both -20 and -40, so the
    // offset has stopped growing by depth 20. At or above 0 there is no offset.
    for (const Case& c : {Case{-10, -16}, Case{-40, -52}, Case{3, 3}, Case{0, 0}, Case{-20, -32}}) {
        character->SetPosition({2, c.y, 0});
        engine::Vector3 position;
        float size = 0;
        camera->FindTarget(character, position, size);
        EXPECT_FLOAT_EQ(position.y, c.target) << "character at " << c.y;
        EXPECT_FLOAT_EQ(position.x, 0) << "the shaft is centred";
    }
}

TEST_F(GameCameraTest, TheViewIsNeverNarrowerThanTwiceMinWidthSize) {
    // Sizes are half heights, so size times aspect is the half width. As 4.5 falls short of 4.8,
    // the size is raised to 4.8 / 0.5625 = 8.5333.
    EXPECT_NEAR(camera->ActualSize(), 8.5333f, 1e-4f) << "8 x 0.5625 = 4.5 is not above 4.8";
    lens->SetAspect(0.75f);
    EXPECT_FLOAT_EQ(camera->ActualSize(), 8) << "8 x 0.75 = 6 is wide enough";
}

TEST_F(GameCameraTest, AFrameIsCentredAndFitsInWidthOrHeight) {
    camera->TargetFrame = Frame({1, -7, 0}, {10, 6});
    engine::Object* character = Make("Character");
    // Placed far below the frame: the expected y of -7 shows that the frame's centre replaces both
    // the character's position and the look-ahead.
    character->SetPosition({0, -30, 0});
    engine::Vector3 position;
    float size = 0;
    camera->FindTarget(character, position, size);
    EXPECT_FLOAT_EQ(position.x, 1);
    EXPECT_FLOAT_EQ(position.y, -7);
    // Fitting the half width of 5 needs 5 / 0.5625 = 8.8889, more than the half height of 3, so
    // the width decides.
    EXPECT_NEAR(size, 8.8889f, 1e-4f) << "max(5 / 0.5625, 3)";
}

TEST_F(GameCameraTest, ComponentsCopyTransformsAndCameraShapes) {
    // The follower finds its target by name within its own hierarchy, once.
    engine::Object* rig = Make("Rig");
    Make("Target", Make("Arm", rig))->SetPosition({3, 4, 5});
    engine::Object* follower = Make("Follower", rig);
    follower->AddComponent<game::Follow>()->TargetName = "Target";
    Make("Target")->SetPosition({9, 9, 9});  // another hierarchy: not searched
    auto* lost = Make("Lost")->AddComponent<game::Follow>();
    lost->TargetName = "Nowhere";
    auto* copy = Make("Copy")->AddComponent<game::CopyCameraAspect>();
    auto* other = Make("Other")->AddComponent<engine::Camera>();
    copy->Source = lens;
    copy->Target = other;
    lens->SetOrthographicSize(7);
    // More than one frame is run so that a search repeated on each frame would log the error more
    // than once.
    Frames(3);
    EXPECT_EQ(follower->Position(), (engine::Vector3{3, 4, 5}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Follow can't find TargetName Nowhere"), 1)
        << "searched once";
    EXPECT_FLOAT_EQ(other->Aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(other->OrthographicSize(), 7);
}

// The camera frames and the character: a frame set on entering is cleared on leaving any frame.
class CameraFrameTest : public GameCameraTest {
protected:
    CameraFrameTest() {
        engine::Object* o = Make("Game");
        game = o->AddComponent<game::Game>();
        // Nothing loads: the game object only binds the character here.
        game::ServicesHost::Instance().NoInternet = [] { return true; };
        game->GameCamera = camera;
        engine::Object* body = Make("Digger");
        body->AddComponent<engine::BoxCollider>()->Size = {0.8f, 1, 1};
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where a test puts it, so areas are entered
        // and left through SetPosition alone.
        rb->IsKinematic = true;
        rb->UseGravity = false;
        game->BindPlayer(body->AddComponent<game::Digger>());
        character = body;
        // Starts far from the areas the tests create around the origin, so none is entered before
        // a test moves the character.
        character->SetPosition({50, 50, 0});
    }
    // One object carries two boxes of the same width and height: the 2D one is the frame handed to
    // the camera, and the 3D trigger is what the character's 3D collider can touch.
    game::CameraTarget* Area(engine::Vector3 centre, engine::Vector2 size) {
        engine::BoxCollider2D* frame = Frame(centre, size);
        auto* box = frame->Owner().AddComponent<engine::BoxCollider>();
        box->IsTrigger = true;
        box->Size = {size.x, size.y, 1};
        auto* target = frame->Owner().AddComponent<game::CameraTarget>();
        target->Frame = frame;
        return target;
    }
    game::Game* game = nullptr;
    engine::Object* character = nullptr;
};

TEST_F(CameraFrameTest, LeavingOneOfTwoOverlappingFramesClearsTheFrame) {
    game::CameraTarget* wide = Area({0, 0, 0}, {10, 10});
    game::CameraTarget* small = Area({2, 0, 0}, {4, 4});
    // The wide area spans x from -5 to 5 and the small one from 0 to 4. The character, 0.8 wide,
    // is inside just the wide one at -3 and inside both at 2, so going back to -3 leaves the small
    // one alone.
    character->SetPosition({-3, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(camera->TargetFrame.Get(), wide->Frame.Get());
    character->SetPosition({2, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(camera->TargetFrame.Get(), small->Frame.Get());
    character->SetPosition({-3, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(camera->TargetFrame.Get(), nullptr) << "still inside the wide frame, but the frame is gone";
}

TEST_F(CameraFrameTest, FocusSnapsToTheCharacterAndEndsTheShake) {
    engine::Object* shake = Make("Shake", &camera->Owner());
    shake->SetLocalPosition({1, 1, 0});
    camera->ShakeReference = shake;
    camera->Shake(0.5f);
    character->SetPosition({0, -10, 0});
    camera->Focus();
    EXPECT_FLOAT_EQ(camera->Owner().Position().y, -16);
    EXPECT_NEAR(lens->OrthographicSize(), 8.5333f, 1e-4f);
    // Ticked by hand straight after Focus: a shake still running could move the camera off x = 0
    // here.
    camera->OnTick();
    EXPECT_FLOAT_EQ(camera->Owner().Position().x, 0) << "no shake offset after Focus";
    EXPECT_TRUE(camera->Stable());
}

}  // namespace
