// Fixed steps against the scaled clock, and deterministic headless stepping.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

// The tests step a headless world by chosen frame times and count, through StepCounter, how many
// fixed steps and updates run. Fixed steps follow the scaled clock, while updates run once per
// frame whatever the scale.
class StepCounter : public engine::Behaviour {
  SKATE_TYPE(StepCounter, engine::Behaviour)
 public:
  int fixed = 0;
  int frames = 0;
  float lastFixedDelta = 0;

 protected:
  void OnFixedStep() override {
    ++fixed;
    // Inside a fixed step the delta is the step's length, not the frame's.
    lastFixedDelta = engine::Time::deltaTime();
  }
  void OnUpdate() override { ++frames; }
};

}  // namespace

SKATE_REGISTER_TYPE(StepCounter)

namespace {

using skate::testing::WorldTest;

struct FixedCase {
  float timeScale;
  float frameTime;
  int frames;
  int expectedFixed;
};

class FixedStepTest : public WorldTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, RunsAsManyFixedStepsAsScaledTimeCallsFor) {
  const FixedCase c = GetParam();
  StepCounter& s = *Make("S").AddComponent<StepCounter>();
  engine::Time::setTimeScale(c.timeScale);
  Frames(c.frames, c.frameTime);
  EXPECT_EQ(s.fixed, c.expectedFixed);
  EXPECT_EQ(s.frames, c.frames);
  // With the clock paused no step runs and the recorded delta keeps its initial 0.
  if (s.fixed > 0) {
    EXPECT_FLOAT_EQ(s.lastFixedDelta, 0.02f);
  }
}

// The count is frames × frame time × scale / 0.02, so 100 × 0.02 × 0.5 / 0.02 = 50. The last row
// would give 150 unbounded; 50 means each frame counts for about a third of a second.
INSTANTIATE_TEST_SUITE_P(Scales, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f, 0.02f, 50, 50},     // one per frame
                                           FixedCase{1.0f, 0.01f, 100, 50},    // every other frame
                                           FixedCase{0.5f, 0.02f, 100, 50},    // slow motion
                                           FixedCase{2.0f, 0.02f, 50, 100},    // fast forward
                                           FixedCase{0.0f, 0.02f, 50, 0},      // paused
                                           FixedCase{1.0f, 1.0f, 3, 50}));     // long frames are bounded

TEST_F(WorldTest, TimeScaleChangeMidRunCountsFixedStepsFromScaledTime) {
  StepCounter& s = *Make("S").AddComponent<StepCounter>();
  Frames(10, 0.02f);
  engine::Time::setTimeScale(0);
  Frames(10, 0.02f);
  engine::Time::setTimeScale(0.5f);
  Frames(10, 0.02f);
  // 10 steps at full speed, none while paused and 5 at half speed. Scaled time is 0.2 + 0 + 0.1,
  // while real time runs on through all 30 frames.
  EXPECT_EQ(s.fixed, 15);
  EXPECT_NEAR(engine::Time::time(), 0.3f, 1e-5);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 0.6f, 1e-5);
  EXPECT_EQ(engine::Time::frameCount(), 30);
}

}  // namespace
