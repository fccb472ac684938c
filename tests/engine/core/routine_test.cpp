// Routines: every kind of wait, nesting, and the end of a routine with its object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

// Host holds one small routine for each kind of wait and notes the frame in which it resumes. The
// tests start these routines, step the world a known number of frames and compare the notes. They
// also check what ends a routine: a stop, an exception, deactivation or destruction of its object,
// but not switching the behaviour off.
class Host : public engine::Behaviour {
  SKATE_TYPE(Host, engine::Behaviour)
 public:
  // The routines' own notes; the fixture's log, used by the tests without host(), holds the
  // engine's messages.
  std::vector<std::string> log;

  engine::Routine Steps() {
    log.push_back("begin@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame();
    log.push_back("frame@" + std::to_string(engine::Time::frameCount()));
    co_await engine::Seconds(0.5f);
    log.push_back("seconds@" + std::to_string(engine::Time::frameCount()));
    co_await engine::EndOfFrame();
    log.push_back("eof@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine Inner() {
    log.push_back("inner-begin");
    co_await engine::Frames(2);
    log.push_back("inner-end@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine Outer() {
    log.push_back("outer-begin");
    // Resumes in the same frame in which Inner ends, so both end notes carry one frame number.
    co_await Inner();
    log.push_back("outer-end@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine Quick() {
    log.push_back("quick");
    co_return;
  }
  engine::Routine OuterOfQuick() {
    co_await Quick();
    log.push_back("after-quick");
  }
  engine::Routine Forever() {
    for (;;) {
      // Counted before the wait, so starting the routine already makes one tick.
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  engine::Routine WaitFlag() {
    // The condition reads a member through this, so the wait must not outlast the host.
    co_await engine::Until([this] { return flag; });
    log.push_back("flag@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine WaitReal(float s) {
    co_await engine::RealSeconds(s);
    log.push_back("real@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine WaitFixed() {
    co_await engine::NextFixedStep();
    log.push_back(engine::Time::inFixedStep() ? "fixed-in-step" : "fixed-outside");
  }
  engine::Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("routine broke");
  }
  // Taken by value, so the coroutine keeps its own share of the operation while it is suspended; a
  // reference could be left dangling.
  engine::Routine WaitOp(std::shared_ptr<engine::AsyncOperation> op) {
    co_await engine::WaitFor(op);
    log.push_back("op-done");
  }
  int ticks = 0;
  bool flag = false;
};

}  // namespace

SKATE_REGISTER_TYPE(Host)

namespace {

class RoutineTest : public skate::testing::WorldTest {
 protected:
  Host& host() {
    // Made on first use and then kept, so all calls in a test reach the same behaviour.
    if (!host_) host_ = Make("Host").AddComponent<Host>();
    return *host_;
  }
  Host* host_ = nullptr;
};

TEST_F(RoutineTest, PartBeforeFirstWaitRunsInsideStartThenEachWaitResumesOnItsFrame) {
  Frames(1);  // frame 1
  host().StartRoutine(host().Steps());
  EXPECT_EQ(host().log, (std::vector<std::string>{"begin@1"}));
  Frames(1, 0.1f);  // frame 2: the next frame
  Frames(5, 0.1f);  // frames 3..7: 0.5 s after frame 2 is reached at frame 7
  EXPECT_EQ(host().log, (std::vector<std::string>{"begin@1", "frame@2", "seconds@7", "eof@7"}));
}

TEST_F(RoutineTest, NestedRoutineIsAwaitedAndAnAlreadyFinishedOneDoesNotSuspend) {
  Frames(1);
  host().StartRoutine(host().Outer());
  host().StartRoutine(host().OuterOfQuick());
  // Quick ends without waiting, so "after-quick" is there before any frame has run.
  EXPECT_EQ(host().log, (std::vector<std::string>{"outer-begin", "inner-begin", "quick", "after-quick"}));
  Frames(2);
  // Started in frame 1, a wait of two frames ends in frame 3.
  EXPECT_EQ(host().log.back(), "outer-end@3");
  EXPECT_EQ(host().log[host().log.size() - 2], "inner-end@3");
}

TEST_F(RoutineTest, ConditionRealTimeFixedStepAndOperationWaits) {
  Frames(1);
  host().StartRoutine(host().WaitFlag());
  host().StartRoutine(host().WaitReal(0.05f));
  host().StartRoutine(host().WaitFixed());
  auto op = std::make_shared<engine::AsyncOperation>();
  host().StartRoutine(host().WaitOp(op));
  engine::Time::setTimeScale(0);  // real-time waits go on; fixed steps stop
  Frames(4, 0.02f);               // frames 2..5; real time 0.08
  // Real time since the start is 0.02 at frame 2, 0.04 at frame 3 and 0.06 at frame 4, the first
  // to reach 0.05.
  EXPECT_NE(std::find(host().log.begin(), host().log.end(), "real@4"), host().log.end());
  EXPECT_EQ(std::count(host().log.begin(), host().log.end(), "fixed-in-step"), 0);
  engine::Time::setTimeScale(1);
  // Time runs again, and one frame of 0.02 s is enough for a fixed step.
  Frames(1, 0.02f);
  EXPECT_NE(std::find(host().log.begin(), host().log.end(), "fixed-in-step"), host().log.end());
  // Set between frames; the condition is next tested in frame 7, hence "flag@7".
  host().flag = true;
  op->isDone = true;
  Frames(1);
  EXPECT_NE(std::find(host().log.begin(), host().log.end(), "flag@7"), host().log.end());
  EXPECT_NE(std::find(host().log.begin(), host().log.end(), "op-done"), host().log.end());
}

TEST_F(RoutineTest, RoutineEndsWithDeactivationAndDestroyButNotWithDisable) {
  Frames(1);
  host().StartRoutine(host().Forever());
  Frames(3);
  // One tick inside StartRoutine and one in each of the three frames.
  EXPECT_EQ(host().ticks, 4);
  host().setEnabled(false);
  Frames(2);
  EXPECT_EQ(host().ticks, 6);  // a switched-off behaviour keeps its routines
  host().sceneObject().SetActive(false);
  // Deactivation ends the routines within the call, before another frame.
  EXPECT_EQ(world().routines().CountOwnedBy(host()), 0u);
  host().sceneObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(host().ticks, 6);  // and they do not come back
  host().StartRoutine(host().Forever());
  world().Destroy(&host().sceneObject());
  // The count covers the whole world, so zero means that no routine outlived its destroyed object.
  Frames(1);
  EXPECT_EQ(world().routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedAndStopEndsOne) {
  host().sceneObject().SetActive(false);
  // A refused start gives back a handle that tests false.
  EXPECT_FALSE(host().StartRoutine(host().Forever()));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                      "Routine couldn't be started because the scene object 'Host' is inactive!"));
  host().sceneObject().SetActive(true);
  engine::RoutineHandle h = host().StartRoutine(host().Forever());
  EXPECT_TRUE(world().routines().IsRunning(h));
  host().StopRoutine(h);
  EXPECT_FALSE(world().routines().IsRunning(h));
  // A routine still running would add two ticks here.
  Frames(2);
  EXPECT_EQ(host().ticks, 1);  // the refused start never ran; the second ran up to its wait
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
  Frames(1);
  host().StartRoutine(host().Throws());
  // The first of these frames resumes the routine, which then throws. The exception stays out of
  // the frame loop and reaches the log with a prefix.
  Frames(2);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Routine failed: routine broke"));
  EXPECT_EQ(world().routines().Count(), 0u);
}

}  // namespace
