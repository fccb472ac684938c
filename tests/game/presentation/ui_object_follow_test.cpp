// World-following UI: the manager singleton, joining the layer and going home as the target's state
// changes, the two follow modes, a lost target, and the offset left at zero.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/presentation/ui/zivo_ui_manager.h"
#include "game/presentation/ui/zivo_ui_object_follow.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

using skate::ZIVOUIManager;
using skate::ZIVOUIObjectFollow;

// Checks a UI tag that trails a moving scene object, by stepping whole frames and comparing
// parents, active flags and positions. SetUp provides one manager with two canvases, a home object
// that the tags start under, and a target at x = 10. Tag() builds a tag under that home. A first
// Frame() lets it join its layer, after which a test moves, switches off or destroys the target
// and steps again.
class FollowTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    front = &Make("Front Canvas");
    back = &Make("Back Canvas");
    AddConfigured<ZIVOUIManager>("UI Manager", [&](ZIVOUIManager& m) {
      m.frontCanvas = &front->transform();
      m.backCanvas = &back->transform();
    });
    home = &Make("Name Tags");
    target = &Make("Racer 3");
    target->transform().setPosition(Vec3(10, 0, 0));
  }
  template <class F>
  ZIVOUIObjectFollow& Tag(F configure, const Vec3& position = Vec3(10, 2, 0)) {
    engine::SceneObject& o = Make("Tag", home);
    o.transform().setPosition(position);
    // Kept inactive until the target and the test's own settings are in place, so the component
    // does not start half configured.
    o.SetActive(false);
    auto* f = o.AddComponent<ZIVOUIObjectFollow>();
    f->targetObject = &target->transform();
    configure(*f);
    o.SetActive(true);
    return *f;
  }
  ZIVOUIObjectFollow& Tag() {
    return Tag([](ZIVOUIObjectFollow&) {});
  }
  engine::SceneObject *front = nullptr, *back = nullptr, *home = nullptr, *target = nullptr;
};

TEST_F(FollowTest, ASecondManagerDestroysItsOwnObject) {
  // A Ref reads as null once its object is destroyed, where a raw pointer would dangle.
  engine::Ref<engine::SceneObject> second = &Add<ZIVOUIManager>("UI Manager 2").sceneObject();
  Frame();
  EXPECT_EQ(second, nullptr);
  ASSERT_NE(ZIVOUIManager::Instance(), nullptr);
  EXPECT_EQ(ZIVOUIManager::Instance()->frontCanvas.get(), &front->transform());
}

TEST_F(FollowTest, FollowsInTheLayerAndGoesHomeWhileTheTargetIsOff) {
  ZIVOUIObjectFollow& tag = Tag();
  Frame();
  EXPECT_EQ(tag.sceneObject().parent(), front);
  // Hiding the home does not hide the tag, which has already moved under the front canvas.
  EXPECT_FALSE(home->activeSelf());
  EXPECT_TRUE(tag.IsFollowing());
  target->transform().setPosition(Vec3(20, 0, 5));
  Frame();
  ExpectVec(tag.transform().position(), Vec3(20, 2, 5));  // on the goal with the default share 1

  target->SetActive(false);
  Frame();
  EXPECT_EQ(tag.sceneObject().parent(), home);
  EXPECT_TRUE(home->activeSelf());
  EXPECT_FALSE(tag.IsFollowing());
  target->transform().setPosition(Vec3(30, 0, 0));
  Frame();
  ExpectVec(tag.transform().position(), Vec3(20, 2, 5));  // stopped where it was

  target->SetActive(true);
  Frame();
  EXPECT_EQ(tag.sceneObject().parent(), front);
  // One frame is enough both to rejoin the layer and to catch up with the move made while the
  // target was off.
  ExpectVec(tag.transform().position(), Vec3(30, 2, 0));
}

TEST_F(FollowTest, TheBackLayerAndAFixedShareOfTheWay) {
  ZIVOUIObjectFollow& tag = Tag([](ZIVOUIObjectFollow& f) {
    f.layer = ZIVOUIObjectFollow::UILayer::Back;
    f.followPercent = 0.5f;
  });
  Frame();
  EXPECT_EQ(tag.sceneObject().parent(), back);
  target->transform().setPosition(Vec3(14, 0, 0));
  Frame();
  ExpectVec(tag.transform().position(), Vec3(12, 2, 0));  // half-way from the start to the goal
}

TEST_F(FollowTest, EasedFollowClosesASixthOfTheGapEachFrame) {
  // A share of 0 selects easing, not a standstill.
  ZIVOUIObjectFollow& tag = Tag([](ZIVOUIObjectFollow& f) { f.followPercent = 0; });
  Frame();
  target->transform().setPosition(Vec3(16, 0, 0));
  Frame();
  // The gap is 16 - 10 = 6 and a sixth of it is 1, so x reaches 11; the next frame adds a sixth of
  // the remaining 5.
  ExpectVec(tag.transform().position(), Vec3(11, 2, 0));
  Frame();
  ExpectVec(tag.transform().position(), Vec3(11 + 5.0f / 6, 2, 0));
}

TEST_F(FollowTest, ALostTargetShowsTheHomeAgainAndTheTagGoes) {
  engine::Ref<ZIVOUIObjectFollow> tag = &Tag();
  Frame();
  // Without this check the final expectation could pass on a home that was never hidden.
  ASSERT_FALSE(home->activeSelf());
  world().Destroy(target);
  Frames(2);
  EXPECT_EQ(tag, nullptr);
  EXPECT_TRUE(home->activeSelf());
}

TEST_F(FollowTest, WithoutTheAutomaticOffsetTheTagSitsOnTheTarget) {
  ZIVOUIObjectFollow& tag = Tag([](ZIVOUIObjectFollow& f) { f.autoInitOffset = false; });
  Frame();
  ExpectVec(tag.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(tag.Offset(), Vec3(0.0f));
}

TEST_F(FollowTest, ATagWithNoTargetDestroysItselfInItsFirstFrame) {
  // configure runs after Tag() has assigned the target and before activation, so the null is what
  // the component starts with.
  engine::Ref<ZIVOUIObjectFollow> tag = &Tag([](ZIVOUIObjectFollow& f) { f.targetObject = nullptr; });
  Frame();
  Frame();
  EXPECT_EQ(tag, nullptr);
}

// Built on PresentationTest directly, because FollowTest's SetUp would add a manager.
TEST_F(PresentationTest, WithoutAManagerTheTagFollowsInPlaceAndNeverHidesItsHome) {
  engine::SceneObject& home = Make("Tags");
  engine::SceneObject& target = Make("Racer");
  engine::SceneObject& o = Make("Tag", &home);
  o.SetActive(false);
  auto* f = o.AddComponent<ZIVOUIObjectFollow>();
  f->targetObject = &target.transform();
  o.SetActive(true);
  Frame();
  target.transform().setPosition(Vec3(3, 0, 0));
  Frame();
  EXPECT_EQ(o.parent(), &home);
  EXPECT_TRUE(home.activeSelf());
  ExpectVec(o.transform().position(), Vec3(3, 0, 0));
}

}  // namespace
}  // namespace presentation_test
