// Input shaping: the guide corridor and angle limit of the input limiter, and the joystick-to-
// direction scaling of the angle limiter with its log lines.

#include <gtest/gtest.h>

#include <cmath>

#include "game/behaviours/vector_angle_limiter.h"
#include "game/behaviours/zivo_input_limiter.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;

// Sine and cosine of 45 degrees, about 0.7071: each part of a unit vector halfway between two
// axes.
const float kS45 = std::sqrt(0.5f);

// Unit direction on the ground plane at `degrees` from +z toward +x; Turned(90) is (1, 0, 0) up to
// rounding.
Vec3 Turned(float degrees) { return Vec3(std::sin(degrees * math::kDeg2Rad), 0, std::cos(degrees * math::kDeg2Rad)); }

// One call of LimitInput. The guide line starts at the origin and runs along `dir`; `tangent` is
// the sideways axis and `pos` decides whether the call counts as inside the corridor.
struct LimitCase {
  const char* what;
  Vec3 dir, tangent, input, pos;
  float maxAngle;
  Vec3 expected;
};

class InputLimit : public KitTest, public ::testing::WithParamInterface<LimitCase> {};

// The distance argument is 2, so the rows with pos.x of 0 or 1 lie inside and those with 3
// outside. The event is expected exactly once with the returned value, also when the result is
// only the fallback to the guide direction.
TEST_P(InputLimit, LimitsTheInput) {
  const LimitCase& c = GetParam();
  ZIVOInputLimiter& l = Add<ZIVOInputLimiter>("Limiter");
  Recorder<Vec3> raised(l.OnLimitedInput);
  const Vec3 result = l.LimitInput(Vec3(0), c.dir, c.tangent, c.input, c.pos, 2, c.maxAngle);
  ExpectVec(result, c.expected);
  ASSERT_EQ(raised.count(), 1u);
  EXPECT_EQ(raised.last(), result);
}

// Only the part of the input along the tangent survives: (1, 0, 1) becomes (1, 0, 0), which is 90
// degrees off the guide. A limit of 90 keeps it, a limit of 45 turns it to (0.707, 0, 0.707).
// Where nothing survives, or the input leads further out from x = 3, the guide direction is
// returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLimit,
    ::testing::Values(
        LimitCase{"zero input: the guide direction", {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 45, {0, 0, 1}},
        LimitCase{"input along the guide, tangent across: nothing left", {0, 0, 1}, {1, 0, 0}, {0, 0, 3}, {0, 0, 0}, 45, {0, 0, 1}},
        LimitCase{"zero guide and tangent: forward and right", {0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 0, 0}, 90, {1, 0, 0}},
        LimitCase{"inside the corridor the tangent part is limited to 45", {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {1, 0, 0}, 45, {kS45, 0, kS45}},
        LimitCase{"within the angle it stays", {0, 0, 1}, {1, 0, 0}, {-1, 0, 1}, {0, 0, 0}, 90, {-1, 0, 0}},
        LimitCase{"outside, leading away: the guide direction", {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, 90, {0, 0, 1}},
        LimitCase{"outside, leading back: kept, then limited", {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {3, 0, 0}, 45, {-kS45, 0, kS45}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Uses the component's starting guide, width and angle limit. The distance of 3 is measured
// sideways from the guide, so z = 5 does not count, and currentAngle holds the angle after
// limiting: the raw input is 90 degrees off.
TEST_F(KitTest, InputLimiterAppliesItsOwnFieldsEveryFrame) {
  ZIVOInputLimiter& l = Add<ZIVOInputLimiter>("Limiter");
  l.input = Vec3(-1, 0, 0);
  l.pos = Vec3(3, 0, 5);
  Steps(1);
  ExpectVec(l.resultDir, Vec3(-kS45, 0, kS45));
  EXPECT_NEAR(l.currentDist, 3, 1e-5f);
  EXPECT_NEAR(l.currentAngle, 45, 1e-3f);
}

struct ConvertCase {
  const char* what;
  Vec2 input;
  bool invert;
  float turn;  // degrees from (0, 1) toward -x
};

class JoystickConvert : public KitTest, public ::testing::WithParamInterface<ConvertCase> {};

// The output is a unit vector turned from (0, 1); a positive turn gives a negative x, hence the
// minus sign before the sine.
TEST_P(JoystickConvert, ScalesTheStickAngle) {
  const ConvertCase& c = GetParam();
  VectorAngleLimiter& l = Add<VectorAngleLimiter>("Limiter");
  l.invertLeftRight = c.invert;
  Recorder<Vec2> raised(l.OnConvertedVec2);
  const Vec2 out = l.Convert(c.input);
  const float r = c.turn * math::kDeg2Rad;
  ExpectVec(out, Vec2(-std::sin(r), std::cos(r)));
  EXPECT_EQ(raised.last(), out);
}

// The angle is that of (x, 1), and a sixth of it is kept: x = 1 gives 45 and so 7.5 degrees, x = 5
// gives 78.69 and so about 13.1. The stick's y plays no part, as the row with y = 0.5 shows.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickConvert,
                         ::testing::Values(ConvertCase{"centre", {0, 0}, false, 0},
                                           ConvertCase{"full right turns toward -x", {1, 0.5f}, false, 7.5f},
                                           ConvertCase{"full left", {-1, 0}, false, -7.5f},
                                           ConvertCase{"inverted", {1, 0}, true, -7.5f},
                                           ConvertCase{"beyond 1 is not clamped", {5, 0}, false, 78.690068f / 6}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Compares the texts literally, so the number format is fixed as well: vector parts with two
// decimals, angles without trailing zeros.
TEST_F(KitTest, JoystickConversionLogsItsSteps) {
  VectorAngleLimiter& l = Add<VectorAngleLimiter>("Limiter");
  l.Convert(Vec2(1, 0));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Input Vector2: (1.00, 0.00) Signed Angle: 45, Scaled: 7.5"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Converted Vector2: (-0.13, 0.99)"));
}

struct Convert3Case {
  const char* what;
  Vec3 input;
  float turn;  // degrees from baseForward toward +x
};

class DirectionConvert : public KitTest, public ::testing::WithParamInterface<Convert3Case> {};

// The turn runs toward +x for input to the right, the opposite side from the 2D conversion.
TEST_P(DirectionConvert, ScalesTheAngleAboutUp) {
  VectorAngleLimiter& l = Add<VectorAngleLimiter>("Limiter");
  Recorder<Vec3> raised(l.OnConvertedVec3);
  const Vec3 out = l.Convert(GetParam().input);
  ExpectVec(out, Turned(GetParam().turn));
  EXPECT_EQ(raised.last(), out);
}

// Again a sixth of the angle: 90 gives 15, 180 gives 30, 45 gives 7.5. The length of the input
// does not matter, as (2, 0, 0) shows.
INSTANTIATE_TEST_SUITE_P(Cases, DirectionConvert,
                         ::testing::Values(Convert3Case{"right", {2, 0, 0}, 15},
                                           Convert3Case{"left", {-1, 0, 0}, -15},
                                           Convert3Case{"behind: positive", {0, 0, -1}, 30},
                                           Convert3Case{"half right", {1, 0, 1}, 7.5f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The four fixed outputs reach listeners through the same two events as the conversions, in call
// order and without a log line.
TEST_F(KitTest, AngleLimiterFixedOutputs) {
  VectorAngleLimiter& l = Add<VectorAngleLimiter>("Limiter");
  Recorder<Vec2> two(l.OnConvertedVec2);
  Recorder<Vec3> three(l.OnConvertedVec3);
  l.Vector2Forward();
  l.Vector2Zero();
  l.Vector3Forward();
  l.Vector3Zero();
  EXPECT_EQ(two.values, (std::vector<Vec2>{Vec2(0, 1), Vec2(0, 0)}));
  EXPECT_EQ(three.values, (std::vector<Vec3>{Vec3(0, 0, 1), Vec3(0)}));
  EXPECT_TRUE(log.entries().empty());  // only the 2D conversion logs
}

}  // namespace
}  // namespace kit_test
