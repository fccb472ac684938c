// The cooldown singleton: ready before any cooldown, a cooldown of game time, a restart, lengths of
// 0 and less, a frozen time scale, and a second instance.

#include "game/services/inter_cooldown.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

class InterCooldownTest : public ServicesTest {
 protected:
  static constexpr float kQuarter = 0.25f;  // frames of an exact quarter second

  InterCooldown& Add(const std::string& name = "InterCooldown") {
    InterCooldown& c = *Make(name).AddComponent<InterCooldown>();
    Frames(1, kQuarter);
    return c;
  }
  // The frames stepped, from 1, until the cooldown has ended; -1 when it has not within `limit`.
  int FramesUntilReady(InterCooldown& c, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1, kQuarter);
      if (c.CanShow()) return i;
    }
    return -1;
  }
};

TEST_F(InterCooldownTest, ACooldownLastsUntilTheFrameTimesSinceTheCallReachItsLength) {
  InterCooldown& c = Add();
  EXPECT_TRUE(c.CanShow());
  c.StartCooldown(3);
  EXPECT_FALSE(c.CanShow());
  // Ready in the frame that brings the frame times since the call to 3 s.
  EXPECT_EQ(FramesUntilReady(c), 12);

  c.StartCooldown(3);
  Frames(7, kQuarter);  // 2 s into it
  c.StartCooldown(3);
  EXPECT_EQ(FramesUntilReady(c), 12) << "restarted from 0";
}

TEST_F(InterCooldownTest, ALengthOfZeroOrLessEndsWithinTheCall) {
  InterCooldown& c = Add();
  for (float length : {0.0f, -1.0f}) {
    SCOPED_TRACE(length);
    c.StartCooldown(3);
    Frames(2, kQuarter);
    c.StartCooldown(length);
    EXPECT_TRUE(c.CanShow()) << "and the running one is stopped";
    Frames(20, kQuarter);
    EXPECT_TRUE(c.CanShow());
  }
}

TEST_F(InterCooldownTest, ACooldownStandsStillWhileTheTimeScaleIsZero) {
  InterCooldown& c = Add();
  world().time().timeScale = 0;
  c.StartCooldown(1);
  EXPECT_EQ(FramesUntilReady(c, 200), -1);
  world().time().timeScale = 1;
  EXPECT_GT(FramesUntilReady(c), 0);
}

TEST_F(InterCooldownTest, ASecondInstanceDestroysItsOwnObject) {
  InterCooldown& first = Add();
  Add("InterCooldown (copy)");
  EXPECT_EQ(InterCooldown::Ins(), &first);
  EXPECT_EQ(world().FindObject("InterCooldown (copy)"), nullptr);
  EXPECT_EQ(first.sceneObject().scene(), &world().keptScene());
  world().Destroy(&first.sceneObject());
  Frames(1, kQuarter);
  EXPECT_EQ(InterCooldown::Ins(), nullptr);
}

}  // namespace
}  // namespace skate::testing
