// The worker-thread job system: single and parallel-for jobs, completion, join and failures.

#include "engine/core/job_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/log/log.h"

namespace {

// Runs jobs on worker threads and checks completion, index coverage, empty work and failures. Each
// job that does work is joined with Complete before its results are read, because the lambdas
// write to locals of the test by reference.
TEST(JobSystemTest, ASingleJobRunsOffTheMainThreadAndCompleteJoinsIt) {
  // Holds the job open so that IsCompleted is surely false below. It must be opened before
  // Complete, or the join would wait for ever.
  std::atomic<bool> gate{false};
  std::thread::id ranOn;
  engine::JobHandle h = engine::JobSystem::Schedule([&] {
    while (!gate.load()) std::this_thread::yield();
    ranOn = std::this_thread::get_id();
  });
  EXPECT_FALSE(h.IsCompleted());
  gate = true;
  h.Complete();
  EXPECT_TRUE(h.IsCompleted());
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_GE(engine::JobSystem::workerCount(), 1);
}

TEST(JobSystemTest, ParallelForVisitsEveryIndexOnceWhateverTheBatchSize) {
  // 1000 indices do not divide evenly by 7: 142 full batches cover 994 and the last holds 6. Zero
  // and negative sizes must still visit each index once.
  for (int batch : {1, 7, 64, 1000, 0, -3}) {
    std::vector<std::atomic<int>> hits(1000);
    engine::JobHandle h = engine::JobSystem::ScheduleParallelFor([&](int i) { hits[static_cast<size_t>(i)]++; }, 1000, batch);
    h.Complete();
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 1) << "batch " << batch << " index " << i;
  }
}

TEST(JobSystemTest, EmptyWorkIsCompleteAtOnce) {
  EXPECT_TRUE(engine::JobHandle().IsCompleted());
  EXPECT_TRUE(engine::JobSystem::ScheduleParallelFor([](int) {}, 0, 8).IsCompleted());
  EXPECT_TRUE(engine::JobSystem::ScheduleParallelFor([](int) {}, -5, 8).IsCompleted());
  EXPECT_TRUE(engine::JobSystem::Schedule(nullptr).IsCompleted());
}

TEST(JobSystemTest, AFailedBatchIsLoggedOnceByTheThreadThatCompletes) {
  engine::LogCapture log;
  std::atomic<int> done{0};
  engine::JobHandle h = engine::JobSystem::ScheduleParallelFor(
      [&](int i) {
        // With a batch size of 1 the exception costs index 3 alone, so 8 - 1 = 7 indices are
        // counted.
        if (i == 3) throw std::runtime_error("bad index");
        done++;
      },
      8, 1);
  h.Complete();
  // A second Complete must not log the failure again.
  h.Complete();
  EXPECT_EQ(done.load(), 7);  // the other batches still ran
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Exception in a job: bad index"});
}

}  // namespace
