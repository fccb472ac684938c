#pragma once
// Vector and rotation expectations with a tolerance, naming the component that is off.

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace skate::testing {

inline void ExpectVec(const engine::Vec3& actual, const engine::Vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}
inline void ExpectVec(const engine::Vec2& actual, const engine::Vec2& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
}
// Same rotation (either sign of the quaternion).
inline void ExpectRotation(const engine::Quat& actual, const engine::Quat& expected, float degrees = 0.05f) {
  EXPECT_LE(engine::math::Angle(actual, expected), degrees)
      << engine::math::ToString(actual) << " vs " << engine::math::ToString(expected);
}

}  // namespace skate::testing
