#pragma once
// When the answers of outside services arrive. A service that must answer a call later (an ad has
// loaded, a fetch has completed, a purchase went through) adds the answer here; the frame loop's
// service pump (Services::Pump) delivers it once it is due: never inside the call that asked, at the
// earliest at the next frame's pump, and only after its delay on one of the engine's clocks.
//
// Delivery is on the main thread at the pump unless the answer asks otherwise: Synchronous runs it
// inside the call (for tests that need the answer at once), WorkerThread hands it from the pump to a
// worker thread, as services that complete on their own thread do. A worker-thread answer must not
// touch scene objects or the log: it hands its work to the main thread (MainThreadQueue).

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/job_system.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class World;

// The clock an answer's delay is counted on: game time (slowed by the time scale, stopped at 0) or
// real time since start-up. Both are the world's own clocks, advanced by its frames.
enum class ServiceClock { Game, Real };
SKATE_DECLARE_ENUM(ServiceClock)

enum class Delivery { Pump, Synchronous, WorkerThread };
SKATE_DECLARE_ENUM(Delivery)

struct AnswerTiming {
  double seconds = 0;  // at least this long after the call, on `clock`
  int frames = 1;      // at least this many frames after the call; below 1 counts as 1
  ServiceClock clock = ServiceClock::Real;
};

class AnswerSchedule {
 public:
  explicit AnswerSchedule(World& world) : world_(world) {}
  ~AnswerSchedule();
  AnswerSchedule(const AnswerSchedule&) = delete;
  AnswerSchedule& operator=(const AnswerSchedule&) = delete;

  void Add(const AnswerTiming& timing, Delivery delivery, std::function<void()> answer);
  // The pump: delivers every due answer, earliest due first (in the order added among equals).
  // Answers added meanwhile are due at a later frame. A failing answer is logged; the others still run.
  void Run();
  // Waits until every answer handed to a worker thread has run, and logs their failures.
  void WaitForWorkers();
  // Drops every answer not yet delivered (after waiting for the workers).
  void Clear();

  bool empty() const { return count_.load(std::memory_order_acquire) == 0; }
  size_t pending() const { return count_.load(std::memory_order_acquire); }

 private:
  struct Entry {
    int64_t dueFrame;
    double dueTime;
    ServiceClock clock;
    Delivery delivery;
    uint64_t seq;
    std::function<void()> answer;
  };
  double Now(ServiceClock clock);
  void Deliver(Entry& entry);
  void LogWorkerFailures();

  World& world_;
  std::mutex mutex_;  // answers may be added from a worker-thread answer
  std::vector<Entry> entries_;
  std::atomic<size_t> count_{0};
  uint64_t nextSeq_ = 1;
  std::vector<JobHandle> workers_;             // guarded by mutex_
  std::vector<std::string> workerFailures_;    // guarded by mutex_; logged on the main thread
  std::atomic<bool> workerFailed_{false};
};

}  // namespace engine
