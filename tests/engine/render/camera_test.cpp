// Camera conversions and view-volume tests against hand-computed cases.
//
// The standard camera: at the origin looking along +z, vertical field of view 90 degrees (so at depth
// d the view spans y in [-d, d]) on a 200 x 100 screen (aspect 2: x in [-2d, 2d]).

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::SetResolution(200, 100);
    cam = Make("Camera").AddComponent<Camera>();
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 100;
  }
  Camera* cam = nullptr;
};

struct ProjectionCase {
  const char* what;
  Vec3 world;
  Vec3 viewport;
  Vec3 screen;
};

class CameraProjection : public CameraTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjection, WorldToViewportAndScreenAndBack) {
  const ProjectionCase& c = GetParam();
  ExpectVec(cam->WorldToViewportPoint(c.world), c.viewport);
  ExpectVec(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f);
  ExpectVec(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
  ExpectVec(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
  ExpectVec(cam->ScreenToViewportPoint(c.screen), c.viewport);
}

INSTANTIATE_TEST_SUITE_P(
    HandComputed, CameraProjection,
    ::testing::Values(ProjectionCase{"centre", {0, 0, 10}, {0.5f, 0.5f, 10}, {100, 50, 10}},
                      ProjectionCase{"upper right quarter", {10, 5, 10}, {0.75f, 0.75f, 10}, {150, 75, 10}},
                      ProjectionCase{"bottom left corner", {-20, -10, 10}, {0, 0, 10}, {0, 0, 10}},
                      ProjectionCase{"top right corner, far", {80, 40, 40}, {1, 1, 40}, {200, 100, 40}},
                      // Behind the camera the depth is negative and the picture mirrored.
                      ProjectionCase{"behind", {10, 5, -10}, {0.25f, 0.25f, -10}, {50, 25, -10}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) if (ch == ' ' || ch == ',') ch = '_';
      return n;
    });

TEST_F(CameraTest, MovedAndTurnedCameraSeesAlongItsOwnAxes) {
  // Turned 90 degrees to the right it looks along +x; its right is then -z.
  cam->transform().SetPositionAndRotation({1, 2, 3}, math::Euler(0, 90, 0));
  ExpectVec(cam->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
  ExpectVec(cam->WorldToViewportPoint({11, 2, -2}), {0.625f, 0.5f, 10});  // 5 m right at 10 m: x = 0.5 + 0.5 * 5/20
  ExpectVec(cam->WorldToViewportPoint({11, 7, 3}), {0.5f, 0.75f, 10});
  ExpectVec(cam->ViewportToWorldPoint({0.625f, 0.75f, 10}), {11, 7, -2}, 1e-3f);
}

TEST_F(CameraTest, ViewportRectSetsAspectAndScreenPlacement) {
  cam->rect = {0.5f, 0, 0.5f, 1};  // the right half: 100 x 100 pixels
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  EXPECT_EQ(cam->pixelWidth(), 100);
  ExpectVec(cam->WorldToScreenPoint({0, 0, 10}), {150, 50, 10}, 1e-3f);
  ExpectVec(cam->WorldToViewportPoint({10, 0, 10}), {1, 0.5f, 10});  // aspect 1: x spans [-d, d]
  cam->setAspect(2);
  ExpectVec(cam->WorldToViewportPoint({10, 0, 10}), {0.75f, 0.5f, 10});
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneThroughThePoint) {
  Ray centre = cam->ScreenPointToRay({100, 50, 0});
  ExpectVec(centre.origin, {0, 0, 0.5f});
  ExpectVec(centre.direction, {0, 0, 1});
  // The bottom left corner at depth 1 is (-2, -1, 1).
  Ray corner = cam->ScreenPointToRay({0, 0, 0});
  ExpectVec(corner.origin, {-1, -0.5f, 0.5f});
  ExpectVec(corner.direction, math::Normalized(Vec3(-2, -1, 1)));
  // Any point of the ray projects back onto the same pixel.
  ExpectVec(cam->WorldToScreenPoint(corner.GetPoint(30)), {0, 0, corner.GetPoint(30).z}, 1e-3f);
}

TEST_F(CameraTest, ProjectionMatrixMapsNearAndFarToClipDepthEnds) {
  auto clip = [&](const Vec3& p) {
    Vec4 c = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vec4(p, 1);
    return Vec3(c) / c.w;
  };
  ExpectVec(clip({0, 0, 0.5f}), {0, 0, -1});
  ExpectVec(clip({0, 0, 100}), {0, 0, 1});
  ExpectVec(clip({20, 10, 10}), {1, 1, clip({0, 0, 10}).z});
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
  Camera* second = Make("Second").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);  // none tagged
  second->sceneObject().setTag("MainCamera");
  cam->sceneObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), cam);  // enabled first
  cam->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  cam->setEnabled(true);
  EXPECT_EQ(Camera::main(), second);  // re-enabled, it now comes after
  second->sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(), cam);
  cam->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

struct CullCase {
  const char* what;
  Vec3 centre;
  Vec3 size;
  bool visible;
};

class FrustumCulling : public CameraTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(FrustumCulling, BoxAgainstTheViewVolume) {
  const CullCase& c = GetParam();
  EXPECT_EQ(cam->IsVisible(Bounds(c.centre, c.size)), c.visible);
}

// At depth z the view spans x in [-2z, 2z] and y in [-z, z]; near 0.5, far 100. A box reaches as far
// as its deepest face, where the view is widest.
INSTANTIATE_TEST_SUITE_P(
    HandComputed, FrustumCulling,
    ::testing::Values(CullCase{"ahead", {0, 0, 50}, {1, 1, 1}, true},
                      CullCase{"behind", {0, 0, -5}, {1, 1, 1}, false},
                      CullCase{"beyond_far", {0, 0, 101}, {1, 1, 1}, false},
                      CullCase{"across_far", {0, 0, 100.4f}, {1, 1, 1}, true},
                      CullCase{"before_near", {0, 0, 0.2f}, {0.2f, 0.2f, 0.2f}, false},
                      CullCase{"left_of_view", {-104, 0, 50}, {2, 2, 2}, false},
                      CullCase{"across_left_edge", {-100.5f, 0, 50}, {2, 2, 2}, true},
                      CullCase{"above_view", {0, 53, 50}, {2, 2, 2}, false},
                      CullCase{"across_top_edge", {0, 50.5f, 50}, {2, 2, 2}, true},
                      CullCase{"around_camera", {0, 0, 0}, {10, 10, 10}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CameraTest, FrustumFollowsTheCameraPose) {
  cam->transform().SetPositionAndRotation({0, 0, 0}, math::Euler(0, 180, 0));  // looking along -z
  EXPECT_TRUE(cam->IsVisible(Bounds({0, 0, -50}, {1, 1, 1})));
  EXPECT_FALSE(cam->IsVisible(Bounds({0, 0, 50}, {1, 1, 1})));
  Frustum f = cam->CalculateFrustum();
  EXPECT_TRUE(f.Contains({0, 0, -10}));
  EXPECT_NEAR(f.planes[Frustum::kNear].GetDistanceToPoint({0, 0, -10}), 9.5f, 1e-4f);
  EXPECT_NEAR(f.planes[Frustum::kFar].GetDistanceToPoint({0, 0, -10}), 90.0f, 1e-4f);
}

}  // namespace
