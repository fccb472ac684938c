// Pointer follow: the object eases toward the pointer's point on its plane, on the followed axes.

#include "game/foundation/body_aim/smooth_follow_mouse.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "tests/support/world_test.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

class PointerFollowTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Screen::SetResolution(1000, 1000);
    // Looking straight down from 10 m: the screen's centre is the ground's origin.
    engine::SceneObject& cam = Make("Camera");
    cam.setTag(engine::Camera::kMainCameraTag);
    cam.transform().SetPositionAndRotation({0, 10, 0}, math::Euler(90, 0, 0));
    camera = cam.AddComponent<engine::Camera>();
    engine::SceneObject& o = Make("Cursor");
    o.transform().setPosition({0, 1, 0});
    follower = o.AddComponent<skate::SmoothFollowMouse>();
  }
  // The screen point above a point of the plane y = 1.
  engine::Vec2 ScreenAbove(const Vec3& p) {
    Vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  engine::Camera* camera = nullptr;
  skate::SmoothFollowMouse* follower = nullptr;
};

TEST_F(PointerFollowTest, EasesTowardThePointersPointOnThePlaneThroughItsStart) {
  engine::Input::MouseMove(ScreenAbove({3, 1, -2}));
  Frames(1);
  EXPECT_NEAR(follower->targetPosition().x, 3, 1e-3f);
  EXPECT_NEAR(follower->targetPosition().y, 1, 1e-3f);
  EXPECT_NEAR(follower->targetPosition().z, -2, 1e-3f);
  // One twelfth of the way at 60 frames per second and a speed of 5.
  EXPECT_NEAR(follower->transform().position().x, 3.0f / 12, 1e-3f);
  Frames(120);
  EXPECT_NEAR(follower->transform().position().x, 3, 1e-3f);
  EXPECT_NEAR(follower->transform().position().z, -2, 1e-3f);
}

TEST_F(PointerFollowTest, UnfollowedAxesKeepTheirStartingValue) {
  follower->planeNormal = {0, 0, 1};  // an upright plane through the start
  follower->followY = false;
  camera->transform().SetPositionAndRotation({0, 1, -10}, math::kIdentity);
  engine::Input::MouseMove(ScreenAbove({2, 4, 0}));
  Frames(1, 0.25f);  // 5 x 0.25 s: it jumps to the target
  EXPECT_NEAR(follower->transform().position().x, 2, 1e-3f);
  EXPECT_NEAR(follower->transform().position().y, 1, 1e-3f);
}

TEST_F(PointerFollowTest, APlaneSeenEdgeOnOrBehindTheCameraIsNotFollowed) {
  follower->planeNormal = {1, 0, 0};  // the camera looks along the plane
  follower->transform().setPosition({0, 1, 0});
  engine::Input::MouseMove({500, 500});
  Frames(5);
  EXPECT_EQ(follower->transform().position(), Vec3(0, 1, 0));

  follower->planeNormal = {0, 1, 0};
  camera->transform().setRotation(math::Euler(-90, 0, 0));  // looking up, away from the plane
  engine::Input::MouseMove({600, 400});
  Frames(5);
  EXPECT_EQ(follower->transform().position(), Vec3(0, 1, 0));
}

}  // namespace
