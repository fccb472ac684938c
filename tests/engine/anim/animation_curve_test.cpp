// Animation curves: the default ease-in-out, held ends, steps and keys out of order.

#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/animation_curve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EaseInOutFollowsSmoothStepAndHoldsPastBothEnds) {
  AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  for (auto [t, v] : {std::pair{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
                      {1.0f, 1.0f}, {1.2f, 1.0f}, {50.0f, 1.0f}})
    EXPECT_NEAR(c.Evaluate(t), v, 1e-6f) << t;
  // Scaled in time and value: 2 s from 10 to 30.
  AnimationCurve wide = AnimationCurve::EaseInOut(1, 10, 3, 30);
  EXPECT_NEAR(wide.Evaluate(1.5f), 10 + 20 * 0.15625f, 1e-4f);
  EXPECT_FLOAT_EQ(wide.Evaluate(0), 10);
}

TEST(AnimationCurve, LinearConstantStepAndEmpty) {
  EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1), 4, 1e-5f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
  float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 99), -1);  // a key already sits there
  EXPECT_EQ(c.length(), 2);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
  // Keys written straight into the list in any order (as data files may) evaluate the same.
  AnimationCurve raw;
  raw.keys = {Keyframe(1, 1), Keyframe(0, 0)};
  EXPECT_NEAR(raw.Evaluate(0.25f), 0.15625f, 1e-6f);
}

}  // namespace
