// The distance enabler: front and back distances with their gaps, the front/behind gap, checks ten
// times a second, and the end of the checks when it is disabled.

#include "game/foundation/optimization/auto_enable_by_distance.h"

#include <gtest/gtest.h>

#include "tests/game/foundation/optimization/render_fixture.h"

namespace {

using engine::Vec3;
using skate::AutoEnableByDistance;

class DistanceEnablerTest : public skate::testing::RenderSceneTest {
 protected:
  void SetUp() override {
    RenderSceneTest::SetUp();
    camera = &MainCamera().transform();
  }
  // An enabler at `at` with one child as its visual.
  AutoEnableByDistance& Enabler(const Vec3& at) {
    engine::SceneObject& o = Make("Prop");
    o.transform().setPosition(at);
    visual = &Make("Visual", &o);
    return *o.AddComponent<AutoEnableByDistance>();
  }
  void MoveTo(AutoEnableByDistance& e, const Vec3& at) { e.transform().setPosition(at); }
  // A little over one check interval at 60 frames per second.
  void NextCheck() { Frames(7); }

  engine::Transform* camera = nullptr;
  engine::SceneObject* visual = nullptr;
};

TEST_F(DistanceEnablerTest, InFrontTheGapBetween590And600KeepsTheLastState) {
  auto& e = Enabler({0, 0, 595});
  Frames(1);
  EXPECT_TRUE(visual->activeSelf());  // found on, kept on inside the gap

  MoveTo(e, {0, 0, 601});
  NextCheck();
  EXPECT_FALSE(visual->activeSelf());
  MoveTo(e, {0, 0, 595});
  NextCheck();
  EXPECT_FALSE(visual->activeSelf());
  MoveTo(e, {0, 0, 589});
  NextCheck();
  EXPECT_TRUE(visual->activeSelf());
}

TEST_F(DistanceEnablerTest, BehindTheTargetTheBackDistancesApply) {
  auto& e = Enabler({0, 0, -38});
  Frames(1);
  EXPECT_TRUE(visual->activeSelf());  // 38 m: inside the gap, stays on
  MoveTo(e, {0, 0, -41});
  NextCheck();
  EXPECT_FALSE(visual->activeSelf());
  MoveTo(e, {0, 0, -38});
  NextCheck();
  EXPECT_FALSE(visual->activeSelf());  // and a hidden one stays off
  MoveTo(e, {0, 0, -34});
  NextCheck();
  EXPECT_TRUE(visual->activeSelf());
}

TEST_F(DistanceEnablerTest, TurningBehindNeedsACosineOfMinusPointThreeAndBackInFrontPointThree) {
  auto& e = Enabler({0, 0, 100});
  Frames(1);
  ASSERT_TRUE(visual->activeSelf());
  // 100 m away: on in front (below 590), off behind (beyond 40). Only the decision changes.
  auto at = [](float cosine) { return 100.0f * Vec3(std::sqrt(1 - cosine * cosine), 0, cosine); };
  const struct {
    float cosine;
    bool visible;
  } steps[] = {{-0.29f, true}, {-0.31f, false}, {0.29f, false}, {0.31f, true}, {0.0f, true}};
  for (const auto& s : steps) {
    MoveTo(e, at(s.cosine));
    NextCheck();
    EXPECT_EQ(visual->activeSelf(), s.visible) << s.cosine;
  }
}

TEST_F(DistanceEnablerTest, DisableWhenBehindSwitchesOffAtAnyDistance) {
  auto& e = Enabler({0, 0, -1});
  e.disableWhenBehind = true;
  Frames(1);
  EXPECT_FALSE(visual->activeSelf());
  MoveTo(e, {0, 0, 1});
  NextCheck();
  EXPECT_TRUE(visual->activeSelf());
}

TEST_F(DistanceEnablerTest, ChecksRunTenTimesASecondNotEveryFrame) {
  auto& e = Enabler({0, 0, 10});
  Frames(1);  // first frame: a check, and the loop's first check
  MoveTo(e, {0, 0, 700});
  Frames(4);  // 4/60 s: before the next check
  EXPECT_TRUE(visual->activeSelf());
  Frames(3);  // past 0.1 s
  EXPECT_FALSE(visual->activeSelf());

  // A brief excursion between two checks goes unseen.
  MoveTo(e, {0, 0, 10});
  NextCheck();
  ASSERT_TRUE(visual->activeSelf());
  Frames(1);
  MoveTo(e, {0, 0, 700});
  Frames(2);
  MoveTo(e, {0, 0, 10});
  Frames(12);
  EXPECT_TRUE(visual->activeSelf());
}

TEST_F(DistanceEnablerTest, WithoutChildrenItSwitchesItsOwnObjectAndThenStaysOff) {
  engine::SceneObject& o = Make("Lonely");
  o.transform().setPosition({0, 0, 700});
  o.AddComponent<AutoEnableByDistance>();
  Frames(1);
  EXPECT_FALSE(o.activeSelf());
  o.SetActive(true);
  o.transform().setPosition({0, 0, 800});
  Frames(30);
  EXPECT_TRUE(o.activeSelf());  // its checks ended when it switched itself off
}

TEST_F(DistanceEnablerTest, DisablingEndsTheChecksForGood) {
  auto& e = Enabler({0, 0, 10});
  Frames(1);
  e.setEnabled(false);
  e.setEnabled(true);
  MoveTo(e, {0, 0, 700});
  Frames(30);
  EXPECT_TRUE(visual->activeSelf());
}

TEST_F(DistanceEnablerTest, WithoutATargetNothingIsSwitched) {
  world().DestroyImmediate(&camera->sceneObject());
  Enabler({0, 0, 5000});
  Frames(30);
  EXPECT_TRUE(visual->activeSelf());
}

}  // namespace
