// Rotation about a local axis with damping, and the counter-move settings, which move nothing.

#include <gtest/gtest.h>

#include "game/behaviours/zivo_counter_move.h"
#include "game/behaviours/zivo_rotate.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;

class RotateTest : public KitTest {};

TEST_F(RotateTest, SpinsAboutItsOwnAxisAtItsSpeed) {
  ZIVORotate& r = Add<ZIVORotate>("Spinner");
  r.transform().setRotation(math::Euler(90, 0, 0));  // its own y axis now points along world -z
  Recorder<Vec3> rotations(r.onRotateRotation), directions(r.onRotateDirection);
  r.rotate(90, Vec3(0, 2, 0));
  Steps(10);  // 1.8 degrees a frame
  ExpectRotation(r.transform().rotation(), math::Euler(90, 0, 0) * math::AngleAxis(18, math::kUp));
  EXPECT_EQ(directions.last(), Vec3(0, 2, 0));  // as stored
  ExpectRotation(math::Euler(rotations.last()), r.transform().rotation());

  r.rotate(Vec2(0, 45));  // axis (0, 0, 1), 45 degrees a second
  EXPECT_EQ(r.speed, 45.0f);
  ExpectVec(r.direction, Vec3(0, 0, 1));
}

TEST_F(RotateTest, ZeroSpeedRaisesNothingAndDampingStopsTheCallbacks) {
  ZIVORotate& r = Add<ZIVORotate>("Spinner");
  Recorder<float> speeds(r.onRotateSpeed);
  Steps(2);
  EXPECT_EQ(speeds.count(), 0u);
  r.speed = 20;
  r.damping = 600;  // 12 per 0.02 s frame
  Steps(4);
  EXPECT_EQ(speeds.values, (std::vector<float>{20, 8}));  // reported before damping; none once at 0
  EXPECT_EQ(r.speed, 0.0f);
}

TEST_F(RotateTest, NoAxisOrALockedAxisTurnsNothingButStillReports) {
  ZIVORotate& r = Add<ZIVORotate>("Spinner");
  Recorder<float> speeds(r.onRotateSpeed);
  r.rotate(30, Vec3(0));
  Steps(2);
  r.rotate(30, Vec3(0, 1, 0));
  r.lockY = true;
  Steps(2);
  EXPECT_EQ(speeds.count(), 4u);
  EXPECT_EQ(r.transform().rotation(), math::kIdentity);
}

TEST_F(RotateTest, CounterMoveSmoothsTowardTheCounteredInputAndMovesNothing) {
  ZIVOCounterMove& c = Add<ZIVOCounterMove>("Counter", Vec3(1, 2, 3));
  ZIVOCounterMove& inverse = Add<ZIVOCounterMove>("Inverse");
  inverse.inverseX = true;
  for (ZIVOCounterMove* m : {&c, &inverse}) {
    m->setXChanged(2);
    m->setYChanged(-1);
    m->setAngleChanged(30);
  }
  Steps(3);
  EXPECT_EQ(c.inputAngle(), 30.0f);
  EXPECT_LT(c.smoothVelocityX(), 0.0f);  // toward -2
  EXPECT_GT(c.smoothVelocityY(), 0.0f);  // toward +1
  EXPECT_GT(inverse.smoothVelocityX(), 0.0f);
  EXPECT_EQ(c.smoothVelocityAngle(), 0.0f);  // the angle is not smoothed
  EXPECT_EQ(c.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(c.transform().rotation(), math::kIdentity);
}

}  // namespace
}  // namespace kit_test
