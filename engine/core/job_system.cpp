/*
 * Cuts jobs into tasks, queues them for a process-wide pool of threads and tracks each job through
 * a JobState shared by its tasks and handles. A worker pops a task, runs it outside the queue lock
 * and reports to BatchDone, which counts down the pending batches. JobHandle polls or waits for
 * that count to reach zero.
 */
#include "engine/core/job_system.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace detail {

struct JobState {
  std::atomic<int> pendingBatches{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::exception_ptr failure;  // the first one, guarded by mutex
  bool failureReported = false;

  // The count drops under the mutex so that a thread in Complete can't test it, miss the
  // notification and then sleep for good. Later failures of the same job are discarded.
  void BatchDone(std::exception_ptr failed) {
    std::lock_guard<std::mutex> lock(mutex);
    if (failed && !failure) failure = failed;
    if (pendingBatches.fetch_sub(1, std::memory_order_acq_rel) == 1) finished.notify_all();
  }
};

}  // namespace detail

namespace {

using detail::JobState;

struct Task {
  std::shared_ptr<JobState> state;
  std::function<void()> run;
};

// Started on first use; joined when the process ends. Workers drain the queue in order.
class WorkerPool {
 public:
  static WorkerPool& Get() {
    static WorkerPool pool;
    return pool;
  }

  WorkerPool() {
    // This may be 0 when the core count is unknown, which still gives one worker; 4 cores give 3
    // and 16 give 8.
    unsigned hw = std::thread::hardware_concurrency();
    // Leave a core to the main thread; at least one worker, and a few are plenty for this game.
    int n = std::clamp(static_cast<int>(hw) - 1, 1, 8);
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
  }

  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Push(std::vector<Task> tasks) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Task& t : tasks) queue_.push_back(std::move(t));
    }
    wake_.notify_all();
  }

  int size() const { return static_cast<int>(threads_.size()); }

 private:
  void Work() {
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      // Caught here because an exception leaving a thread's function would terminate the process.
      std::exception_ptr failed;
      try {
        task.run();
      } catch (...) {
        failed = std::current_exception();
      }
      task.state->BatchDone(failed);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

std::string Describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

bool JobHandle::IsCompleted() const {
  return !state_ || state_->pendingBatches.load(std::memory_order_acquire) == 0;
}

void JobHandle::Complete() {
  if (!state_) return;
  std::exception_ptr failure;
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->finished.wait(lock, [this] { return state_->pendingBatches.load(std::memory_order_acquire) == 0; });
    // The flag lives in the shared state, so copies of a handle log a failure once between them.
    if (state_->failure && !state_->failureReported) {
      state_->failureReported = true;
      failure = state_->failure;
    }
  }
  if (failure) Log::Error("Exception in a job: " + Describe(failure));
}

JobHandle JobSystem::Schedule(std::function<void()> job) {
  auto state = std::make_shared<JobState>();
  // The count is still zero here, so the handle is complete at once and no pool is started.
  if (!job) return JobHandle(state);
  // Must be set before Push, since a worker may finish the task before Push returns. The queue's
  // mutex makes the relaxed store visible to it.
  state->pendingBatches.store(1, std::memory_order_relaxed);
  std::vector<Task> tasks;
  tasks.push_back({state, std::move(job)});
  WorkerPool::Get().Push(std::move(tasks));
  return JobHandle(state);
}

JobHandle JobSystem::ScheduleParallelFor(std::function<void(int)> job, int count, int batchSize) {
  auto state = std::make_shared<JobState>();
  if (!job || count <= 0) return JobHandle(state);
  int batch = std::max(1, batchSize);
  // Rounds up without the overflow that count + batch - 1 could hit: 10 indices in batches of 4
  // give 2 + 1 = 3 tasks, [0,4), [4,8) and [8,10).
  int batches = count / batch + (count % batch != 0 ? 1 : 0);
  state->pendingBatches.store(batches, std::memory_order_relaxed);
  // All tasks call this one callable, possibly at the same time, so its captured state is shared
  // between workers.
  auto shared = std::make_shared<std::function<void(int)>>(std::move(job));
  std::vector<Task> tasks;
  tasks.reserve(static_cast<size_t>(batches));
  // 64-bit, because begin + batch can pass the int limit near the end of a large range.
  for (int64_t begin = 0; begin < count; begin += batch) {
    int first = static_cast<int>(begin);
    int end = static_cast<int>(std::min<int64_t>(count, begin + batch));
    tasks.push_back({state, [shared, first, end] {
                       for (int i = first; i < end; ++i) (*shared)(i);
                     }});
  }
  WorkerPool::Get().Push(std::move(tasks));
  return JobHandle(state);
}

int JobSystem::workerCount() { return WorkerPool::Get().size(); }

}  // namespace engine
