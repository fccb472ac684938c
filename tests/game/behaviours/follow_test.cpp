// Follow actions: the base rule (share of the gap, speed, ramp, reach), the sideways wave, the
// bounded follower with its out-of-box pull and its settling on a still target, and the follower that
// keeps an offset.

#include <gtest/gtest.h>

#include <cmath>

#include "game/behaviours/zivo_follow.h"
#include "game/behaviours/zivo_follow_wave.h"
#include "game/behaviours/zivo_follow_with_bound.h"
#include "game/behaviours/zivo_follow_with_offset.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

// Keeps the target's transform in the fixture, because Follower() makes the target itself and the
// bounded tests need to move it between steps.
class FollowTest : public KitTest {
 protected:
  // Joins follower and target through setTarget alone, so shares, speeds and flags keep the
  // component's own starting values until a test sets them.
  template <class T>
  T& Follower(const Vec3& from, const Vec3& to) {
    T& f = Add<T>("Follower", from);
    target = &Point("Target", to);
    f.setTarget(target);
    return f;
  }
  float X(const engine::Component& c) { return c.transform().position().x; }
  engine::Transform* target = nullptr;
};

// One row of the step table; the length of `xs` is also the number of steps run, so `reaches` must
// be counted over exactly that many steps.
struct BaseCase {
  const char* what;
  float percent;
  float globalSpeed;
  float gap;                // target on +x at this distance
  std::vector<float> xs;    // follower x after each step
  int reaches;              // reach callbacks over those steps
};

class BaseFollow : public FollowTest, public ::testing::WithParamInterface<BaseCase> {};

// Runs one step per expected x and compares after each, so an error shows at the step where it
// arises and not only in the final position.
TEST_P(BaseFollow, StepsByRule) {
  const BaseCase& c = GetParam();
  ZIVOFollow& f = Follower<ZIVOFollow>(Vec3(0), Vec3(c.gap, 0, 0));
  f.percentFollow = c.percent;
  f.globalSpeed = c.globalSpeed;
  Recorder<Vec3> positions(f.onFollowPosition), directions(f.onFollowDirection), reached(f.onReachTarget);
  Recorder<float> speeds(f.onFollowSpeed);
  for (float x : c.xs) {
    Steps(1);
    EXPECT_NEAR(X(f), x, 1e-5f);
  }
  // One position report per step, also on steps that report a reach: the row with a share of 1
  // expects three of each.
  EXPECT_EQ(positions.count(), c.xs.size());
  EXPECT_NEAR(positions.last().x, c.xs.back(), 1e-5f);
  EXPECT_EQ(speeds.last(), 1.0f);  // the setting, not the distance moved
  // Only the first direction is compared, because a follower that passes its target turns round
  // and later directions may point to -x.
  ExpectVec(directions.values.front(), Vec3(1, 0, 0));
  EXPECT_EQ(static_cast<int>(reached.count()), c.reaches);
}

// The last row shows that a speed step is not cut short at the target. Gaps before the five steps
// are 0.045, 0.025, 0.005, 0.015 and 0.005, so the third and fifth report a reach and still move
// the full 0.02. A share of 1 reports a reach even on its first step, where the gap is 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, BaseFollow,
    ::testing::Values(BaseCase{"speed mode: 1 m/s is 0.02 m a step", 0, 1, 1, {0.02f, 0.04f, 0.06f}, 0},
                      BaseCase{"a share of 0.01 still moves at speed", 0.01f, 1, 1, {0.02f, 0.04f}, 0},
                      BaseCase{"global speed scales the step", 0, 2, 1, {0.04f, 0.08f}, 0},
                      BaseCase{"half the gap per step", 0.5f, 1, 1, {0.5f, 0.75f, 0.875f}, 0},
                      BaseCase{"a share of 1 lands at once and reaches every step", 1, 1, 3, {3, 3, 3}, 3},
                      BaseCase{"reach once the gap before the step is 0.01 or less", 0, 1, 0.045f,
                               {0.02f, 0.04f, 0.06f, 0.04f, 0.06f}, 2}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The target is 5 m up but only 0.005 m away on the plane. With height ignored that is within the
// 0.01 reach distance, and the follower stays at height 0.
TEST_F(FollowTest, LockYIgnoresHeightAndCountsAsReached) {
  ZIVOFollow& f = Follower<ZIVOFollow>(Vec3(0), Vec3(0.005f, 5, 0));
  f.lockY = true;
  Recorder<Vec3> reached(f.onReachTarget);
  Steps(1);
  EXPECT_EQ(reached.count(), 1u);
  EXPECT_EQ(f.transform().position().y, 0);
}

TEST_F(FollowTest, NoTargetNoStepAndNoCallback) {
  ZIVOFollow& f = Add<ZIVOFollow>("Follower");
  Recorder<Vec3> positions(f.onFollowPosition), reached(f.onReachTarget);
  Steps(3);
  EXPECT_EQ(positions.count() + reached.count(), 0u);
}

// Each step covers a tenth of what is left to the goal of 0.8: 0.08, then 0.08 + 0.072 = 0.152,
// then 0.152 + 0.0648 = 0.2168. Easing alone would give about 0.703 on step twenty and never land
// exactly, so the jump to 0.8 is what ends the reports.
TEST_F(FollowTest, RampEasesTheShareAndSnapsOnItsTwentiethStep) {
  ZIVOFollow& f = Follower<ZIVOFollow>(Vec3(0), Vec3(100, 0, 0));
  f._enableRamp = true;
  Recorder<float> percents(f.onPercentChange);
  Steps(1);
  EXPECT_NEAR(X(f), 100 * 0.08f, 1e-3f);  // the ramped share moves this very step
  // Makes 25 steps in all, five more than the ramp needs, so a report after the snap would break
  // the count below.
  Steps(24);
  ASSERT_EQ(percents.count(), 20u);  // no more once it is there
  EXPECT_NEAR(percents.values[0], 0.08f, 1e-6f);
  EXPECT_NEAR(percents.values[1], 0.152f, 1e-6f);
  EXPECT_NEAR(percents.values[2], 0.2168f, 1e-6f);
  // The nineteenth value is 0.8 × (1 - 0.9^19), about 0.692.
  EXPECT_LT(percents.values[18], 0.7f);
  EXPECT_EQ(percents.values[19], 0.8f);
  EXPECT_EQ(f.percentFollow, 0.8f);
}

// The setters write the clamped value to the ramp goal and report that same clamped value;
// percentFollow stays at 0 here because no step runs.
TEST_F(FollowTest, PercentSettersClampTheRampGoal) {
  ZIVOFollow& f = Add<ZIVOFollow>("Follower");
  Recorder<float> percents(f.onPercentChange);
  f.setPercent(1.5f);
  EXPECT_EQ(f.targetPercent, 1.0f);
  f.setPercent(-2);
  EXPECT_EQ(f.targetPercent, 0.0f);
  EXPECT_EQ(percents.values, (std::vector<float>{1, 0}));
  EXPECT_EQ(f.percentFollow, 0.0f);  // reached only through the ramp

  Recorder<Vec3> starts(f.onStart);
  f.targetTransformPercent(&Point("T", Vec3(1, 0, 0)), 3);
  EXPECT_EQ(f.targetPercent, 1.0f);
  EXPECT_EQ(starts.count(), 1u);
  f.setTargetGameObject(nullptr);  // keeps the target
  EXPECT_NE(f.target, nullptr);
}

// Rebuilds the path by hand: a straight 0.02 m step plus a sine offset of amplitude 0.5 and
// frequency 2, with the phase advancing by 0.02 s a step. The offsets are about 0.124, 0.241 and
// 0.342, roughly 0.707 in total, less a tiny pull back toward the target.
TEST_F(FollowTest, WaveAddsASineOffsetPerStepAlongItsSideAxis) {
  ZIVOFollowWave& f = Add<ZIVOFollowWave>("Follower");
  // This and the zero angle offset below leave a wave with a known frequency and side axis; the
  // expected values depend on both.
  f.waveFrequencyRandom = 0;
  f.maxAngleOffset = 0;
  f.targetTransformSpeed(&Point("Target", Vec3(0, 0, 10)), 1);
  ExpectVec(f.waveRight(), Vec3(-1, 0, 0));  // travel × up: the left of travel
  Vec3 expected(0);
  for (int step = 1; step <= 3; ++step) {
    Steps(1);
    // The heading is taken anew from the wobbled position, so earlier side offsets bend the next
    // step slightly back toward the target.
    expected += engine::math::Normalized(Vec3(0, 0, 10) - expected) * 0.02f;  // 1 m/s toward the target
    expected.x -= 0.5f * std::sin(2 * engine::math::kPi * 2 * 0.02f * static_cast<float>(step));
    ExpectVec(f.transform().position(), expected, 1e-5f);
  }
  EXPECT_LT(expected.x, -0.7f);  // three wobbles to the left add up
}

// Unlike the base follower, which reports a position and moves even on a reach step, the wave
// follower does nothing but report the reach. Its wave time stands still too, so the wobble would
// not jump ahead while it waits.
TEST_F(FollowTest, WaveAtTheGoalOnlyReachesAndKeepsItsPhase) {
  ZIVOFollowWave& f = Add<ZIVOFollowWave>("Follower");
  f.targetTransformSpeed(&Point("Target", Vec3(0, 0, 0.005f)), 1);
  Recorder<Vec3> positions(f.onFollowPosition), reached(f.onReachTarget);
  Steps(3);
  EXPECT_EQ(reached.count(), 3u);
  EXPECT_EQ(positions.count(), 0u);
  EXPECT_EQ(f.waveTime(), 0.0f);
  EXPECT_EQ(f.transform().position(), Vec3(0));
}

// The side axis is set when following is started, not by setTarget. Started with null it stays
// zero, so the later target is followed in a straight line: two steps of 0.02 m.
TEST_F(FollowTest, WaveStartedWithoutTargetDoesNotWobble) {
  ZIVOFollowWave& f = Add<ZIVOFollowWave>("Follower");
  f.targetTransformSpeed(nullptr, 1);
  EXPECT_EQ(f.waveRight(), Vec3(0));
  f.setTarget(&Point("Target", Vec3(0, 0, 10)));
  Steps(2);
  ExpectVec(f.transform().position(), Vec3(0, 0, 0.04f), 1e-5f);
}

class BoundFollowTest : public FollowTest {
 protected:
  // The camera is made before the follower's first frame, since the bounded follower looks for it
  // only then and does not move without one.
  ZIVOFollowWithBound& Bounded(const Vec3& to, float percent) {
    MainCamera();
    ZIVOFollowWithBound& f = Follower<ZIVOFollowWithBound>(Vec3(0), to);
    f.percentFollow = percent;
    return f;
  }
};

// The second step starts at 0.2 with the target 3.0 away: the fixed 0.2 plus a pull of 5 % of that
// gap, 0.15, ends at 0.55.
TEST_F(BoundFollowTest, InsideTheBoxMovesAFixedLengthAndOutsideAddsThePull) {
  ZIVOFollowWithBound& f = Bounded(Vec3(0.3f, 0, 0), 0.2f);
  Steps(1);
  EXPECT_NEAR(X(f), 0.2f, 1e-6f);  // 0.2 m, not 20 % of the gap
  target->setPosition(Vec3(3.2f, 0, 0));
  Steps(1);
  EXPECT_NEAR(X(f), 0.2f + 0.2f + 3.0f * 0.05f, 1e-5f);  // outside the 1 m box on X
}

// With a fixed length of 0.5 the follower passes the target at 0.3, comes back by 0.5 to 0.0, then
// passes it again. The target shifts by a centimetre between steps, so the settling on a still
// target must not step in.
TEST_F(BoundFollowTest, MovingTargetIsFollowedByTheRuleOvershootIncluded) {
  ZIVOFollowWithBound& f = Bounded(Vec3(0.3f, 0, 0), 0.5f);
  Recorder<Vec3> positions(f.onFollowPosition);
  const float targetXs[] = {0.3f, 0.31f, 0.32f};
  const float followerXs[] = {0.5f, 0.0f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    target->setPosition(Vec3(targetXs[i], 0, 0));
    Steps(1);
    EXPECT_NEAR(X(f), followerXs[i], 1e-5f) << "step " << i;
  }
  EXPECT_EQ(positions.count(), 3u);
}

// The third step has only 0.01 left, less than its 0.02 length, and is cut to land on the target.
// The base rule would go on to 0.06 and swing back to 0.04.
TEST_F(BoundFollowTest, SettlesOnAStillTargetInsteadOfSwingingAcrossIt) {
  ZIVOFollowWithBound& f = Bounded(Vec3(0.05f, 0, 0), 0);  // speed mode: 0.02 m a step
  Recorder<Vec3> positions(f.onFollowPosition);
  Steps(10);
  EXPECT_FLOAT_EQ(X(f), 0.05f);
  const size_t reports = positions.count();
  EXPECT_EQ(reports, 3u);  // 0.02, 0.04, then onto the target; no report once there
  Steps(5);
  EXPECT_FLOAT_EQ(X(f), 0.05f);
  EXPECT_EQ(positions.count(), reports);
}

TEST_F(BoundFollowTest, WithoutMainCameraNeverMoves) {
  ZIVOFollowWithBound& f = Follower<ZIVOFollowWithBound>(Vec3(0), Vec3(1, 0, 0));
  Steps(2);
  MainCamera();  // too late: looked up at the first frame only
  Steps(2);
  EXPECT_EQ(X(f), 0.0f);
}

// The offset is follower minus target, captured as soon as targetTransformSpeed is called, before
// any step. The goal from then on is the target's position plus that offset.
TEST_F(FollowTest, OffsetFollowerKeepsTheOffsetCapturedAtStart) {
  ZIVOFollowWithOffset& f = Add<ZIVOFollowWithOffset>("Follower", Vec3(0, 0, -2));
  engine::Transform& t = Point("Target", Vec3(0));
  f.targetTransformSpeed(&t, 1);
  ExpectVec(f.GetCurrentOffset(), Vec3(0, 0, -2));
  EXPECT_TRUE(f.IsUsingOffset());

  Recorder<Vec3> reached(f.onReachTarget);
  Steps(2);
  EXPECT_EQ(reached.count(), 2u);  // already at target + offset
  EXPECT_EQ(f.transform().position(), Vec3(0, 0, -2));

  // The goal is now (1, 0, -2), so the speed step of 0.02 m runs purely along x and leaves z
  // alone.
  t.setPosition(Vec3(1, 0, 0));
  Steps(1);
  ExpectVec(f.transform().position(), Vec3(0.02f, 0, -2));

  f.SetUseInitialOffset(false);
  EXPECT_FALSE(f.IsUsingOffset());
  f.targetTransformPercent(&t, 1.5f);  // written unclamped into the share
  EXPECT_EQ(f.percentFollow, 1.5f);
  // A share of 1 covers the whole gap in one step, which shows the goal without the offset
  // directly.
  f.percentFollow = 1;
  Steps(1);
  ExpectVec(f.transform().position(), Vec3(1, 0, 0));  // onto the target itself
}

// Tells apart two moments of capture: setTarget leaves it to the next step, while enabling again
// captures at once, with no step between. After SetFollow(false) a moved target no longer has any
// effect.
TEST_F(FollowTest, OffsetFollowerIsRecapturedOnEnableAndStopsWhenSwitchedOff) {
  ZIVOFollowWithOffset& f = Add<ZIVOFollowWithOffset>("Follower", Vec3(0, 0, -2));
  engine::Transform& t = Point("Target", Vec3(0));
  f.setTarget(&t);
  Steps(1);  // the first step with a target captures
  ExpectVec(f.GetCurrentOffset(), Vec3(0, 0, -2));
  f.transform().setPosition(Vec3(0, 0, -5));
  f.setEnabled(false);
  f.setEnabled(true);
  ExpectVec(f.GetCurrentOffset(), Vec3(0, 0, -5));
  f.SetFollow(false);
  t.setPosition(Vec3(3, 0, 0));
  Steps(2);
  ExpectVec(f.transform().position(), Vec3(0, 0, -5));
}

}  // namespace
}  // namespace kit_test
