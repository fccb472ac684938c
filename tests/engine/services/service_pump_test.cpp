// When answers arrive: never inside the call, at the pump of the scripted frame, on the scripted
// clock; synchronously or on a worker thread only when asked; worker completions handed back to the
// main thread through the dispatch queue.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "tests/engine/services/services_test.h"

namespace {

// Calls from its first update and records when the answer comes relative to its own updates.
class AskingBehaviour : public engine::Behaviour {
  SKATE_TYPE(AskingBehaviour, engine::Behaviour)
 public:
  std::vector<std::string> trace;

 protected:
  void OnUpdate() override {
    // Written before the question is asked, so an answer given inside the call would still stand
    // after this update's line.
    trace.push_back("update " + std::to_string(world().time().frameCount));
    // Asks once; later updates only add their own line, which leaves a single answer to place
    // among them.
    if (!asked_) {
      asked_ = true;
      engine::Services::Of(world()).analytics().CheckAndFixDependencies([this](engine::DependencyStatus) {
        trace.push_back("answer " + std::to_string(world().time().frameCount));
      });
    }
  }

 private:
  bool asked_ = false;
};

}  // namespace

SKATE_REGISTER_TYPE(AskingBehaviour)

namespace skate::testing {
namespace {

// The tests here differ in how an answer is delivered, so they note the frame or thread in which a
// handler ran and compare it with that of the call.
class ServicePumpTest : public ServicesTest {};

struct TimingCase {
  const char* name;
  float after;
  int afterFrames;
  engine::ServiceClock clock;
  float timeScale;
  int expectedFrames;  // after the call; -1: not within 100 frames
};

// An answer has to satisfy both its seconds and its frames, so the later of the two decides. 0.1 s
// takes 5 frames of 0.02 s; on the game clock at half speed each frame counts 0.01 s, which makes
// 10. 0.05 s would be over by frame 3, but the 10 frames asked for hold it back.
TEST_F(ServicePumpTest, AnAnswerComesAtThePumpOfItsFrameNeverInsideTheCall) {
  const TimingCase cases[] = {
      {"next frame", 0, 1, engine::ServiceClock::Real, 1, 1},
      {"after three frames", 0, 3, engine::ServiceClock::Real, 1, 3},
      {"a frame's worth of seconds", 0.01f, 1, engine::ServiceClock::Real, 1, 1},
      {"0.1 s real", 0.1f, 1, engine::ServiceClock::Real, 1, 5},
      {"0.1 s real at half speed", 0.1f, 1, engine::ServiceClock::Real, 0.5f, 5},
      {"0.1 s game at half speed", 0.1f, 1, engine::ServiceClock::Game, 0.5f, 10},
      {"frames outlast seconds", 0.05f, 10, engine::ServiceClock::Real, 1, 10},
      {"game time stopped", 0.1f, 1, engine::ServiceClock::Game, 0, -1},
      {"never", -1, 1, engine::ServiceClock::Real, 1, -1},
      {"zero frames count as one", 0, 0, engine::ServiceClock::Real, 1, 1},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world is destroyed before the next one is made, so each case starts with its own
    // clock, frame count and services. The scenario belongs to the fixture and is carried over.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    scenario->clock = c.clock;
    scenario->analytics.dependencyAfter = c.after;
    scenario->analytics.dependencyAfterFrames = c.afterFrames;
    engine::ScriptedServices& s = Install();
    world().time().timeScale = c.timeScale;
    // Moves off the first frame, so that the expected values are tested as distances from the call
    // and not as absolute frame numbers.
    Step(2);
    int64_t answeredAt = -1;
    // Stays true until the call has returned; the handler checks it to catch an answer given too
    // early.
    bool insideTheCall = true;
    const int64_t called = Frame();
    s.analytics().CheckAndFixDependencies([&](engine::DependencyStatus) {
      answeredAt = Frame();
      EXPECT_FALSE(insideTheCall);
    });
    insideTheCall = false;
    StepUntil([&] { return answeredAt >= 0; }, 100);
    // The -1 is kept as it is, since subtracting the call's frame would turn "no answer" into
    // another number.
    EXPECT_EQ(answeredAt < 0 ? -1 : answeredAt - called, c.expectedFrames);
  }
}

// Places the pump ahead of the updates within a frame: a question asked in update f is answered in
// frame f + 1, before the update of that frame runs.
TEST_F(ServicePumpTest, AnAnswerToACallFromAnUpdateComesBeforeTheNextFramesUpdates) {
  Install();
  auto& asking = *Make("Asking").AddComponent<AskingBehaviour>();
  Step(3);
  // Three steps give updates at f, f + 1 and f + 2, and the world now stands at the last.
  const int64_t f = Frame() - 2;  // the frame of the first update
  const std::vector<std::string> expected = {"update " + std::to_string(f), "answer " + std::to_string(f + 1),
                                             "update " + std::to_string(f + 1), "update " + std::to_string(f + 2)};
  EXPECT_EQ(asking.trace, expected);
}

TEST_F(ServicePumpTest, ASynchronousServiceAnswersInsideTheCall) {
  engine::ScriptedServices& s = Install();
  // Changes the delivery of one kind of service after the install. No step follows, so the answer
  // can only have come from within the call.
  s.SetDelivery(engine::ServiceKind::Analytics, engine::Delivery::Synchronous);
  bool answered = false;
  s.analytics().CheckAndFixDependencies([&](engine::DependencyStatus) { answered = true; });
  EXPECT_TRUE(answered);
  const auto answer = s.journal().Last("analytics.DependenciesChecked");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->frame, Frame());
}

// Follows one fetch over two frames: the first step's pump passes the completion to a worker,
// whose handler puts a task on the queue, and the next step runs that task on the main thread.
TEST_F(ServicePumpTest, AWorkerThreadCompletionReachesTheMainThreadThroughTheQueue) {
  scenario->remoteConfig.fetches.resize(1);
  scenario->remoteConfig.fetches[0].values = {{"Capping_Inter", "120"}};
  engine::ScriptedServices& s = Install();
  s.SetDelivery(engine::ServiceKind::RemoteConfig, engine::Delivery::WorkerThread);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id completedOn;
  std::thread::id handledOn;
  int64_t handledAt = -1;
  // Fetched here on the main thread, so the handler on the worker uses the queue without going
  // through the world.
  engine::MainThreadQueue& queue = hub().mainThread();
  s.remoteConfig().FetchAsync(0, [&](engine::FetchStatus status) {
    completedOn = std::this_thread::get_id();
    EXPECT_EQ(status, engine::FetchStatus::Success);
    queue.Enqueue([&] {
      handledOn = std::this_thread::get_id();
      handledAt = Frame();
    });
  });
  Step();  // the pump hands the completion to a worker
  // The worker writes to locals of this test, so it must have finished before they are read or go
  // out of scope.
  s.WaitForWorkers();
  // A default thread id means that the handler did not run at all, which the comparison with the
  // main thread would not notice.
  EXPECT_NE(completedOn, std::thread::id());
  EXPECT_NE(completedOn, mainThread);
  // The task is queued but has not run: finishing the worker does not drain the queue, the next
  // frame does.
  EXPECT_EQ(handledAt, -1);
  const int64_t completedFrame = Frame();
  Step();
  EXPECT_EQ(handledOn, mainThread);
  EXPECT_EQ(handledAt, completedFrame + 1);
  const auto answer = s.journal().Last("remoteConfig.FetchCompleted");
  ASSERT_TRUE(answer);
  // The call and its completion are journaled with their own threads: the call on the main thread,
  // the completion off it.
  EXPECT_FALSE(answer->mainThread);
  EXPECT_TRUE(s.journal().Last("remoteConfig.FetchAsync")->mainThread);
}

// Both answers are due at the same pump. The exception of the first is caught and logged with its
// text, so it neither escapes from Step nor holds up the second.
TEST_F(ServicePumpTest, AFailingAnswerIsLoggedAndTheOthersStillCome) {
  engine::ScriptedServices& s = Install();
  bool second = false;
  s.analytics().CheckAndFixDependencies([](engine::DependencyStatus) { throw std::runtime_error("handler broke"); });
  s.analytics().CheckAndFixDependencies([&](engine::DependencyStatus) { second = true; });
  Step();
  EXPECT_TRUE(second);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Services] An answer failed: handler broke"));
}

}  // namespace
}  // namespace skate::testing
