// Engine steps in the frame loop: their place among the behaviours' callbacks, their owners, and
// per-world extension state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

// Tracer behaviours and the frame steps write to one list, so its order shows where each step runs
// among the behaviour passes. The list belongs to the fixture, and g_trace lets Tracer reach it
// while a test runs. The last test is separate and checks that extension state is held per world.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public engine::Behaviour {
  SKATE_TYPE(Tracer, engine::Behaviour)
 protected:
  void OnUpdate() override { g_trace->push_back("update"); }
  void OnLateUpdate() override { g_trace->push_back("late"); }
};

}  // namespace

SKATE_REGISTER_TYPE(Tracer)

namespace {

using engine::FramePhase;
using skate::testing::WorldTest;

class FrameStepTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    g_trace = &trace;
  }
  void TearDown() override {
    // The base tears down first, while g_trace still points at a live vector.
    WorldTest::TearDown();
    g_trace = nullptr;
  }
  std::vector<std::string> trace;
};

TEST_F(FrameStepTest, StepsRunBetweenTheBehaviourPhasesWhileTheirOwnerLives) {
  // With no owner, this step is tied to no object's life and still runs after owner is destroyed
  // below.
  engine::SceneObject& owner = Make("Owner");
  // Added in reverse order of their phases: the phase decides, not the order of adding.
  world().AddFrameStep(FramePhase::Render, nullptr, [this] { trace.push_back("render"); });
  world().AddFrameStep(FramePhase::AfterLateUpdate, &owner, [this] { trace.push_back("after-late"); });
  world().AddFrameStep(FramePhase::AfterUpdate, &owner, [this] { trace.push_back("after-update"); });
  Make("T").AddComponent<Tracer>();
  Frames(1);
  trace.clear();
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "after-update", "late", "after-late", "render"}));

  // Takes both steps owned by this object with it. The trace is cleared after one more frame, so
  // only a whole frame without them is compared.
  world().Destroy(&owner);
  Frames(1);
  trace.clear();
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "late", "render"}));
}

TEST_F(FrameStepTest, StepsAddedOrRemovedDuringAPhaseAndFailuresAreSafe) {
  engine::SceneObject& owner = Make("Owner");
  // Zero stands for not added yet, so the first step adds the second one once and not in each
  // frame.
  engine::FrameStepId second = 0;
  engine::FrameStepId first = world().AddFrameStep(FramePhase::AfterUpdate, &owner, [&] {
    trace.push_back("first");
    if (second == 0) second = world().AddFrameStep(FramePhase::AfterUpdate, &owner, [&] { trace.push_back("second"); });
  });
  // Registered between the other two, so "second" in the next frame's trace shows that the phase
  // goes on after an exception.
  world().AddFrameStep(FramePhase::AfterUpdate, &owner, [] { throw std::runtime_error("boom"); });
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"first"}));  // the new step waits for the next frame
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  Frames(1);
  // Frame one left "first", and frame two added "first" and "second".
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "first", "second"}));
  world().RemoveFrameStep(first);
  Frames(1);
  EXPECT_EQ(trace.back(), "second");
  // Three entries from before plus one "second"; the removed step added nothing.
  EXPECT_EQ(trace.size(), 4u);
}

struct Counter : engine::WorldExtension {
  int value = 0;
};

TEST(WorldExtension, EachWorldHasItsOwn) {
  engine::World a;
  // The first request makes the extension, and the next one returns the same object, so the 5 is
  // still there.
  a.extension<Counter>().value = 5;
  EXPECT_EQ(a.extension<Counter>().value, 5);
  engine::World b;
  EXPECT_EQ(b.extension<Counter>().value, 0);
}

}  // namespace
