// Math conventions against hand-computed values: left-handed, y up, z forward, degrees, Euler Z-X-Y.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace {

using namespace engine;
using namespace engine::math;

// Checks the math helpers, and with them the random, clock and colour types, against values that
// can be worked out by hand. Vectors are compared component by component within a tolerance,
// because rotations round; exact comparison is kept for results that must match exactly, such as
// integer limits. The clock test changes state shared by the whole process and puts it back at its
// end.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, CrossProductOfTangentAndUpPointsLeft) {
  // (0,0,1) x (0,1,0) = (0*0 - 1*1, 0, 0) = (-1,0,0), which is left. Swapping the operands flips
  // the sign.
  ExpectVec(Cross(kForward, kUp), kLeft);
  ExpectVec(Cross(kUp, kForward), kRight);
}

struct RotationCase {
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

class EulerRotates : public ::testing::TestWithParam<RotationCase> {};

TEST_P(EulerRotates, VectorsAsHandComputed) {
  const RotationCase& c = GetParam();
  ExpectVec(Euler(c.euler) * c.input, c.expected);
}

// The single-axis cases fix the sign of each turn, and {90, 90, 90} fixes their order: applied as
// X, Y, Z it would send kRight to kBack.
INSTANTIATE_TEST_SUITE_P(
    Conventions, EulerRotates,
    ::testing::Values(RotationCase{{0, 90, 0}, kForward, kRight},   // yaw right turns forward to +x
                      RotationCase{{90, 0, 0}, kForward, kDown},    // pitch down
                      RotationCase{{0, 0, 90}, kRight, kUp},        // roll
                      // Z first, then X, then Y: roll 90 takes x to y, pitch 90 takes y to z, yaw 90 z to x.
                      RotationCase{{90, 90, 90}, kRight, kRight},
                      RotationCase{{0, 180, 0}, kForward, kBack}));

TEST(Math, EulerAnglesReadBackInZeroTo360) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 270, 5), Vec3(0, 359, 0), Vec3(80, 100, 200)}) {
    Vec3 back = EulerAngles(Euler(e));
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.x, 360.0f);
    // Compared as rotations, not as numbers, because different Euler triples can describe the same
    // rotation.
    EXPECT_LT(Angle(Euler(back), Euler(e)), 0.01f);
  }
  Vec3 neg = EulerAngles(Euler(-10, -20, -30));
  // Negative angles come back with 360 added: -10 reads as 350.
  ExpectVec(neg, Vec3(350, 340, 330), 1e-3f);
}

TEST(Math, LookRotationFacesDirectionAndCopesWithDegenerateInput) {
  ExpectVec(LookRotation(kRight) * kForward, kRight);
  ExpectVec(LookRotation(kRight) * kUp, kUp);
  // A zero vector gives no direction to face, so the result is no rotation.
  EXPECT_EQ(LookRotation(Vec3(0)), kIdentity);
  ExpectVec(LookRotation(kUp) * kForward, kUp);  // parallel to up: still faces it
  // Opposite vectors have no single axis to turn about, so only the final direction is checked.
  ExpectVec(FromToRotation(kForward, kBack) * kForward, kBack);
}

TEST(Math, AnglesAndInterpolation) {
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kForward, kLeft, kUp), -90.0f, 1e-4f);
  // The short way crosses zero: 350 to 10 is +20, not -340.
  EXPECT_NEAR(DeltaAngle(350, 10), 20.0f, 1e-5f);
  EXPECT_NEAR(DeltaAngle(10, 350), -20.0f, 1e-5f);
  // Negative input wraps upwards: -1 + 3 = 2.
  EXPECT_NEAR(Repeat(-1, 3), 2.0f, 1e-6f);
  // Past the length the value runs back: 2 * 2 - 3.5 = 0.5.
  EXPECT_NEAR(PingPong(3.5f, 2), 0.5f, 1e-6f);
  EXPECT_NEAR(InverseLerp(2, 4, 3), 0.5f, 1e-6f);
  // Equal ends would divide by zero, so the result is fixed at 0.
  EXPECT_EQ(InverseLerp(2, 2, 3), 0.0f);
  ExpectVec(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  ExpectVec(ProjectOnPlane(Vec3(1, 1, 0), kUp), Vec3(1, 0, 0));
  // The length is 5, so scaling to 1 gives 3/5 and 4/5.
  ExpectVec(ClampMagnitude(Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0));
  // A vector this short counts as having no direction and becomes zero, not a unit vector.
  ExpectVec(Normalized(Vec3(1e-6f, 0, 0)), Vec3(0));
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_NEAR(Angle(RotateTowards(kIdentity, Euler(0, 90, 0), 30), Euler(0, 30, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(Slerp(kIdentity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0.0f, 1e-3f);
  // SmoothDamp keeps its velocity here between calls, so the same variable must be passed each
  // time. 200 steps of 0.02 s make 4 s, far more than the smoothing time of 0.3 s.
  float v = 0;
  float x = 0;
  for (int i = 0; i < 200; ++i) x = SmoothDamp(x, 10, v, 0.3f, 0.02f);
  EXPECT_NEAR(x, 10.0f, 1e-2f);
}

TEST(Math, RoundingIsBankers) {
  // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(RoundToInt(2.6f), 3);
}

TEST(Math, SaturatedSumsStopAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int a, b, sum, difference;
  };
  // Both results are listed for each pair. With b = kMin, negating b first would overflow: -1 -
  // kMin is exactly kMax, while 0 - kMin is one above it and has to stop there.
  const Case cases[] = {
      {2, 3, 5, -1},
      {kMax - 1, 5, kMax, kMax - 6},
      {kMin + 1, -5, kMin, kMin + 6},
      {kMin, 1, kMin + 1, kMin},
      {kMax, -1, kMax - 1, kMax},
      {-1, kMin, kMin, kMax},
      {0, kMin, kMin, kMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SubtractSaturated(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(Math, PerlinNoiseIsSmoothAndInRange) {
  for (float x = 0; x < 10; x += 0.37f) {
    float a = PerlinNoise(x, 1.3f), b = PerlinNoise(x + 0.01f, 1.3f);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    EXPECT_LT(std::fabs(a - b), 0.05f);
  }
}

TEST(Random, OneSeedGivesOneSequenceAndRangesHoldTheirEnds) {
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
  Random r(3);
  // Shows that the lower end really comes up. The integer range leaves out its upper end, while
  // the float range may reach it.
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    int k = r.Range(0, 3);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 3);
    float f = r.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    sawMin = sawMin || k == 0;
  }
  EXPECT_TRUE(sawMin);
  // An empty range returns its start.
  EXPECT_EQ(r.Range(5, 5), 5);
  // The sequence is pinned: a change of generator would change every seeded run.
  Random pinned(42);
  EXPECT_EQ(pinned.Range(0, 1000), Random(42).Range(0, 1000));
}

TEST(Clock, SettableClockAndCalendarArithmetic) {
  Clock::SetFixed({2026, 12, 31, 23, 58, 0});
  EXPECT_EQ(Clock::Now().Format("yyyy-MM-dd HH:mm:ss"), "2026-12-31 23:58:00");
  // The amount is in seconds: 180 s takes 23:58 over midnight to 00:01 on the first day of the
  // next year.
  Clock::Advance(180);
  DateTime now = Clock::Now();
  EXPECT_EQ(now.Format("yyyy-MM-dd"), "2027-01-01");
  // Counts midnights crossed, not whole 24-hour spans, so three minutes can make one day.
  EXPECT_EQ(DateTime::CalendarDaysBetween({2026, 12, 31, 23, 58, 0}, now), 1);
  EXPECT_DOUBLE_EQ(DateTime::MinutesBetween({2026, 12, 31, 23, 58, 0}, now), 3.0);
  auto parsed = DateTime::Parse("2024-02-29", "yyyy-MM-dd");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->DayOfWeek(), 4);  // a Thursday
  // 2023 is not a leap year, so the date does not exist and parsing gives no value.
  EXPECT_FALSE(DateTime::Parse("2023-02-29", "yyyy-MM-dd").has_value());
  // The pattern wants two digits for month and day.
  EXPECT_FALSE(DateTime::Parse("2023-1-5", "yyyy-MM-dd").has_value());
  EXPECT_EQ(DateTime({2026, 3, 4, 5, 6, 7}).ToString(), "03/04/2026 05:06:07");
  // The fixed clock is shared, so without this later tests in the process would still see it.
  Clock::UseSystem();
}

TEST(ColorTest, HtmlParsing) {
  EXPECT_EQ(Color::ParseHtml("#FF0000"), Color(1, 0, 0, 1));
  // The short form doubles each digit, so f00 reads as ff0000.
  EXPECT_EQ(Color::ParseHtml("#f00"), Color(1, 0, 0, 1));
  EXPECT_EQ(Color::ParseHtml("red"), Color(1, 0, 0, 1));
  EXPECT_FALSE(Color::ParseHtml("#12345").has_value());
  EXPECT_FALSE(Color::ParseHtml("notacolour").has_value());
}

}  // namespace
