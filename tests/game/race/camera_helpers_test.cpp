// Camera helpers: placing and aiming a rig, the easing table, transitions (half-way, exact end,
// restart from the pose reached, no duration) and the warnings for missing pieces.

#include <gtest/gtest.h>

#include "game/race/camera/camera_man.h"
#include "game/race/camera/camera_target_controller.h"
#include "tests/support/component_test.h"
#include "tests/support/expect_math.h"

namespace skate::testing {
namespace {

namespace math = engine::math;
using engine::Quat;
using engine::Vec3;
using Easing = CameraTargetController::EasingType;

TEST_F(ComponentTest, CameraManPlacesAndAimsItsObjectAndKeepsItsAimForNoDirection) {
  auto& man = Add<CameraMan>("Camera Rig");
  man.MoveTo(Vec3(1, 2, 3));
  ExpectVec(man.transform().position(), Vec3(1, 2, 3));
  // The length of 10 shows that only the direction matters: the forward vector still comes out as
  // a unit vector.
  man.LookDirection(Vec3(10, 0, 0));
  ExpectVec(man.transform().forward(), Vec3(1, 0, 0));
  const Quat aim = man.transform().rotation();
  man.LookDirection(Vec3(0.0f));
  // The tolerance is zero because a zero direction must leave the rotation untouched, not merely
  // close.
  ExpectRotation(man.transform().rotation(), aim, 0);
  man.LookDirection(Vec3(0, 5, 0));  // straight up: the engine's defined look, no NaN
  ExpectVec(man.transform().forward(), Vec3(0, 1, 0));
}

struct EaseCase {
  Easing type;
  float t;
  float value;
};

class EasingTable : public ComponentTest, public ::testing::WithParamInterface<EaseCase> {};

// Calls the easing directly, without running a transition, so a wrong curve shows up here apart
// from any timing error.
TEST_P(EasingTable, Values) {
  auto& c = Add<CameraTargetController>("Camera Switch");
  c.easingType = GetParam().type;
  EXPECT_NEAR(c.ApplyEasing(GetParam().t), GetParam().value, 1e-6f);
}

// The curves are cubic. EaseIn at 0.5 is 0.5^3 = 0.125 and EaseOut mirrors it, 1 - 0.125 = 0.875.
// EaseInOut joins two halves: 4 * 0.25^3 = 0.0625 at 0.25, and 1 - 0.0625 = 0.9375 at 0.75. The
// casts to 7 and -1 lie outside the named kinds and must return t unchanged, as Linear does.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EasingTable,
    ::testing::Values(EaseCase{Easing::Linear, 0.3f, 0.3f}, EaseCase{Easing::EaseIn, 0.5f, 0.125f},
                      EaseCase{Easing::EaseOut, 0.5f, 0.875f}, EaseCase{Easing::EaseInOut, 0.25f, 0.0625f},
                      EaseCase{Easing::EaseInOut, 0.5f, 0.5f}, EaseCase{Easing::EaseInOut, 0.75f, 0.9375f},
                      EaseCase{Easing::Spring, 0, 0}, EaseCase{static_cast<Easing>(7), 0.4f, 0.4f},
                      EaseCase{static_cast<Easing>(-1), 0.4f, 0.4f}));

// A camera at the origin and two target poses that differ from it and from each other, so each
// test can tell from the position which target was reached. Target a is also turned by 90 degrees,
// which makes the blending of rotation visible; b keeps the default rotation.
class TransitionTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    camera = &Make("Main Camera");
    a = &Make("Race View");
    a->transform().SetPositionAndRotation(Vec3(0, 0, 10), math::Euler(0, 90, 0));
    b = &Make("Finish View");
    b->transform().setPosition(Vec3(-4, 2, 0));
    c = &Add<CameraTargetController>("Camera Switch");
    c->targetA = a;
    c->targetB = b;
    c->mainObject = camera;
    Frame();  // so that the first step, made in the call, has a frame time
  }
  engine::SceneObject *camera = nullptr, *a = nullptr, *b = nullptr;
  CameraTargetController* c = nullptr;
};

TEST_F(TransitionTest, HalfWayAtHalfTimeAndExactlyOnTheTargetAtTheEnd) {
  c->TargetA();
  // Half of a 1.5 s transition is 0.75 s, less the one frame already spent inside TargetA. Halfway
  // from the origin to z = 10 is z = 5, and halfway to 90 degrees is 45.
  Seconds(0.75f - kFrame);  // the first step ran in the call
  ExpectVec(camera->transform().position(), Vec3(0, 0, 5), 1e-3f);
  ExpectRotation(camera->transform().rotation(), math::Euler(0, 45, 0), 0.1f);
  Seconds(0.8f);
  // Compared without a tolerance: after about 1.55 s the camera must hold the target position
  // itself, not a value blended almost up to it.
  EXPECT_EQ(camera->transform().position(), Vec3(0, 0, 10));
  EXPECT_FALSE(c->IsTransitioning());
}

TEST_F(TransitionTest, ANewTransitionStartsFromThePoseReached) {
  c->TargetA();
  Seconds(0.75f - kFrame);
  const Vec3 reached = camera->transform().position();
  c->TargetB();
  // TargetB also makes its first step in the call, so the camera may already have moved slightly;
  // the tolerance of 0.05 allows for that.
  ExpectVec(camera->transform().position(), reached, 0.05f);  // no jump back to the first start
  Seconds(1.6f);
  EXPECT_EQ(camera->transform().position(), Vec3(-4, 2, 0));
}

TEST_F(TransitionTest, NoDurationMeansTheTargetPoseAtOnce) {
  c->transitionDuration = 0;
  // No frame runs between the call and the checks, so the pose must be set within MoveToTarget
  // itself.
  c->MoveToTarget(a);
  EXPECT_EQ(camera->transform().position(), Vec3(0, 0, 10));
  ExpectRotation(camera->transform().rotation(), math::Euler(0, 90, 0), 0);
}

TEST_F(TransitionTest, ASpringEndsExactlyOnTheTargetToo) {
  c->easingType = Easing::Spring;
  c->TargetB();
  Seconds(0.3f);
  const Vec3 p = camera->transform().position();
  // The target lies at x = -4 and the camera starts at 0, so an overshoot would show as x below
  // -4.
  EXPECT_GE(p.x, -4.0f);  // the position never overshoots: the curve is clamped for it
  Seconds(1.3f);
  EXPECT_EQ(camera->transform().position(), Vec3(-4, 2, 0));
}

TEST_F(TransitionTest, MissingTargetsAndMainObjectOnlyWarn) {
  c->targetA = nullptr;
  c->TargetA();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "targetA chưa được gán!"));
  c->targetB = nullptr;
  c->TargetB();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "targetB chưa được gán!"));
  c->mainObject = nullptr;
  // Target a still exists, so the missing main object is the only reason left to refuse the move.
  c->MoveToTarget(a);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "mainObject chưa được gán!"));
  EXPECT_FALSE(c->IsTransitioning());
  EXPECT_EQ(camera->transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace skate::testing
