/*
 * Checks how an orthographic Camera converts between world, screen and viewport space, and which
 * camera Main() returns. Expected values are worked out by hand from camera position, size and
 * aspect, then conversions are run backwards to confirm that they undo each other. The fixture
 * resets SystemInfo around each test, because pixel results depend on the screen size.
 */
#include <gtest/gtest.h>

#include "engine/core/SystemInfo.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public testsupport::EngineTest {
protected:
    CameraTest() { SystemInfo::ResetForTests(); }  // a 720 x 1280 portrait screen
    ~CameraTest() override { SystemInfo::ResetForTests(); }

    // Size is half the view height in world units: 5 shows 10 units from bottom to top, and the
    // width follows from the aspect.
    Camera* MakeCamera(Vector3 position, float size) {
        Object* o = Make("Camera");
        o->SetPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(size);
        return c;
    }
};

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    Camera* cam = MakeCamera({2, -3, -10}, 5);
    ASSERT_FLOAT_EQ(cam->Aspect(), 720.0f / 1280.0f);

    // The view centre and the top-right corner land where an orthographic view puts them.
    ExpectNear(cam->WorldToScreenPoint({2, -3, 0}), {360, 640, 10});
    // Half the width is 5 * 0.5625 = 2.8125, the top edge is -3 + 5 = 2, and depth is 4 - (-10) =
    // 14.
    ExpectNear(cam->WorldToScreenPoint({2 + 5 * 0.5625f, 2, 4}), {720, 1280, 14});
    ExpectNear(cam->WorldToViewportPoint({2 - 5 * 0.5625f, -8, 0}), {0, 0, 10});

    const Vector3 points[] = {{0, 0, 0}, {-7.5f, 12.25f, 3}, {2.8f, -3.1f, -9}};
    for (const auto& p : points) {
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
    }

    // A target gives its own pixel size and aspect.
    cam->SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_EQ(cam->PixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    // At aspect 2 half the width is 5 * 2 = 10, so the right edge is at 2 + 10 = 12.
    ExpectNear(cam->WorldToScreenPoint({12, 2, 0}), {200, 100, 10});
    cam->SetAspect(1.0f);  // an aspect set by code wins over the target's
    // Half the width shrinks to 5, moving the edge to x = 7, while the pixel width stays 200.
    ExpectNear(cam->WorldToScreenPoint({7, 2, 0}), {200, 100, 10});
}

TEST_F(CameraTest, TurnedCameraMapsScreenAxesToWorldAxes) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    cam->Owner().SetEulerAngles({0, 0, 90});  // screen right now points along world up
    Vector3 right = cam->ScreenToWorldPoint({720, 640, 10});
    ExpectNear(right, {0, 5 * 0.5625f, 0});
    ExpectNear(cam->WorldToScreenPoint(right), {720, 640, 10});
}

TEST_F(CameraTest, RayThroughScreenPointStartsOnNearPlaneAndLooksForward) {
    Camera* cam = MakeCamera({1, 1, -10}, 4);
    cam->SetNearClipPlane(0.5f);
    Ray ray = cam->ScreenPointToRay({180, 960, 0});
    ExpectNear(ray.Direction, {0, 0, 1});
    ExpectNear(ray.Origin, cam->ScreenToWorldPoint({180, 960, 0.5f}));
    // Every point of the ray projects back onto the same pixel.
    Vector3 far = cam->WorldToScreenPoint(ray.GetPoint(25));
    EXPECT_NEAR(far.x, 180, 1e-3f);
    EXPECT_NEAR(far.y, 960, 1e-3f);
    // The origin is already 0.5 deep, so 25 units along the ray give 25.5.
    EXPECT_NEAR(far.z, 25.5f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // Made first but left untagged, so creation order alone can't make it the main camera.
    Camera* gui = MakeCamera({}, 5);
    Camera* first = MakeCamera({}, 5);
    Camera* second = MakeCamera({}, 5);
    first->Owner().SetTag("MainCamera");
    second->Owner().SetTag("MainCamera");
    Frames(1);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->Owner().SetActive(false);
    // The untagged camera is still enabled, yet it is no fallback.
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)gui;
}

}  // namespace
