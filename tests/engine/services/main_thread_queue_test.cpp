// The main-thread dispatch queue: order, work queued while it drains, work from other threads, work
// tied to an object that is gone, failures.

#include "engine/services/main_thread_queue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

// Checks the queue that carries work onto the main thread, using the one owned by the world's
// services. Enqueue only stores an item; stepping a frame pumps the queue and runs what was stored
// before that pump began. The tests record what ran, and where it matters on which frame or
// thread, and compare it with the expected order.
class MainThreadQueueTest : public ServicesTest {};

TEST_F(MainThreadQueueTest, RunsItsItemsInOrderAtTheNextFramesPump) {
  std::vector<std::string> trace;
  engine::MainThreadQueue& q = hub().mainThread();
  // The name is captured by value because the loop variable is gone by the time the item runs; the
  // trace outlives the step and can be captured by reference.
  for (const char* name : {"a", "b", "c"}) q.Enqueue([&trace, name] { trace.push_back(name); });
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(q.size(), 3u);
  Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(q.empty());
  // A second frame adds nothing: an item runs once and is then dropped.
  Step();
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(MainThreadQueueTest, ItemsQueuedDuringTheDrainRunAtTheNextFrame) {
  std::vector<std::pair<std::string, int64_t>> trace;
  engine::MainThreadQueue& q = hub().mainThread();
  q.Enqueue([&] {
    trace.emplace_back("first", Frame());
    q.Enqueue([&] {
      trace.emplace_back("queued by first", Frame());
      q.Enqueue([&] { trace.emplace_back("queued by that", Frame()); });
    });
  });
  q.Enqueue([&] { trace.emplace_back("second", Frame()); });
  const int64_t f = Frame();
  Step(3);
  // "second" was already queued when the drain began, so it shares frame f + 1 with "first". Each
  // nested item waits one more frame, which keeps an item that queues itself again from holding a
  // frame forever.
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"first", f + 1}, {"second", f + 1}, {"queued by first", f + 2}, {"queued by that", f + 3}};
  EXPECT_EQ(trace, expected);
}

TEST_F(MainThreadQueueTest, ItemsFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kItems = 250;
  std::mutex m;
  // Sized before the threads start, so items only append to an existing inner list and the outer
  // one never moves.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread::id> ranOn;
  engine::MainThreadQueue& q = hub().mainThread();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kItems; ++i)
        q.Enqueue([&, t, i] {
          std::lock_guard lock(m);  // only to satisfy the checker: items run on one thread
          seen[t].push_back(i);
          ranOn.push_back(std::this_thread::get_id());
        });
    });
  // Joining first guarantees that all 4 x 250 = 1000 items are queued before the pump; the single
  // Step below must then run every one of them.
  for (std::thread& t : threads) t.join();
  Step();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kItems)) << "thread " << t;
    // Order is promised within one thread's items only; how the four threads interleave is left
    // open.
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(seen[t][i], i);
  }
  for (std::thread::id id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MainThreadQueueTest, AnItemTiedToAnObjectIsSkippedOnceTheObjectIsGone) {
  engine::SceneObject& kept = Make("Kept");
  engine::SceneObject& gone = Make("Gone");
  std::vector<std::string> trace;
  engine::MainThreadQueue& q = hub().mainThread();
  q.Enqueue(kept.handle(), [&] { trace.push_back("kept"); });
  q.Enqueue(gone.handle(), [&] { trace.push_back("gone"); });
  // The object goes away after its item was queued but before the pump, so the check for a living
  // object has to happen when the item is due, not when it is queued.
  world().Destroy(&gone);
  Step();
  EXPECT_EQ(trace, std::vector<std::string>{"kept"});
}

TEST_F(MainThreadQueueTest, AFailingItemIsLoggedAndTheOthersStillRun) {
  bool after = false;
  // The exception must stay inside the pump: the item behind it still runs, and the error log
  // carries the exception's text.
  hub().mainThread().Enqueue([] { throw std::runtime_error("boom"); });
  hub().mainThread().Enqueue([&] { after = true; });
  Step();
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[MainThreadQueue] A queued action failed: boom"));
}

}  // namespace
}  // namespace skate::testing
