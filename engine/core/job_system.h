#pragma once
// Work on worker threads: single jobs and parallel-for jobs over an index range cut into batches.
// Scheduling hands the work to a small pool of threads shared by the process; the handle tells
// whether it has finished and joins it. Jobs have no dependencies on one another.
//
//   engine::JobHandle h = engine::JobSystem::ScheduleParallelFor([&](int i) { out[i] = f(i); }, n, 64);
//   ...                 // the main thread goes on
//   h.Complete();       // waits; `out` is ready
//
// A job must not touch scene objects or components: only the data it was given. A failure inside a
// job ends that job's batch and is logged as an error by the thread that completes the handle.

#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct JobState;
}

class JobHandle {
 public:
  JobHandle() = default;  // refers to no work: complete

  // True once every batch of the job has run (or the handle refers to no work). Never blocks.
  bool IsCompleted() const;
  // Waits for the job to finish. The first call after a failed job logs the failure.
  void Complete();

 private:
  friend class JobSystem;
  explicit JobHandle(std::shared_ptr<detail::JobState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::JobState> state_;
};

class JobSystem {
 public:
  // Runs job() once on a worker thread.
  static JobHandle Schedule(std::function<void()> job);
  // Runs job(i) for every i in [0, count) on the workers, batchSize indices per task (a batch size
  // below 1 counts as 1). A count of 0 or less is complete at once.
  static JobHandle ScheduleParallelFor(std::function<void(int)> job, int count, int batchSize);
  // Threads of the pool (started on first use).
  static int workerCount();
};

}  // namespace engine
