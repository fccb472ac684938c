/*
 * Holds answers until both their frame and their time have come, then runs them from Run or passes
 * them to a job. Add, Run and the worker jobs share the lists under mutex_, and no answer runs
 * while Run or Add holds it, so an answer may itself call Add. Failure texts from workers are kept
 * until Run, WaitForWorkers or Clear logs them.
 */
#include "engine/services/answer_schedule.h"

#include <algorithm>
#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/service_text.h"

namespace engine {

SKATE_DEFINE_ENUM(ServiceClock, Game, Real)
SKATE_DEFINE_ENUM(Delivery, Pump, Synchronous, WorkerThread)

namespace {
// Frame times are floats: 50 frames of 0.02 s add up to a hair under 1 s. An answer due within this
// much of now is due.
constexpr double kDueTolerance = 1e-6;

void LogAnswerFailure(std::string_view what) {
  Log::Error("[Services] An answer failed: " + TextExcerpt(what, kMaxQuotedServiceText));
}
}  // namespace

AnswerSchedule::~AnswerSchedule() {
  // Worker answers refer to the services that scheduled them: none may outlive this.
  std::vector<JobHandle> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  // Completed outside the lock, since a running answer may need mutex_ to add another or to record
  // its failure.
  for (JobHandle& h : workers) h.Complete();
}

double AnswerSchedule::Now(ServiceClock clock) {
  const TimeState& t = world_.time();
  return clock == ServiceClock::Game ? t.time : t.realtimeSinceStartup;
}

void AnswerSchedule::Add(const AnswerTiming& timing, Delivery delivery, std::function<void()> answer) {
  if (!answer) return;
  // Runs before the lock is taken, and an exception goes straight to the caller of Add.
  if (delivery == Delivery::Synchronous) {
    answer();
    return;
  }
  const int64_t frame = world_.time().frameCount;
  std::lock_guard lock(mutex_);
  // With frames 0 asked at frame 10, dueFrame is 11, so a pump in frame 10 leaves the entry alone;
  // negative seconds count as 0.
  entries_.push_back({frame + std::max(1, timing.frames), Now(timing.clock) + std::max(0.0, timing.seconds),
                      timing.clock, delivery, nextSeq_++, std::move(answer)});
  count_.store(entries_.size(), std::memory_order_release);
}

void AnswerSchedule::Run() {
  if (workerFailed_.load(std::memory_order_acquire)) LogWorkerFailures();
  if (count_.load(std::memory_order_acquire) == 0) return;
  std::vector<Entry> due;
  {
    std::lock_guard lock(mutex_);
    const int64_t frame = world_.time().frameCount;
    auto isDue = [&](const Entry& e) { return e.dueFrame <= frame && Now(e.clock) + kDueTolerance >= e.dueTime; };
    // Entries not yet due move to the front in their old order; the due tail leaves entries_
    // before any answer runs.
    auto split = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return !isDue(e); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
    count_.store(entries_.size(), std::memory_order_release);
  }
  // Longest overdue first: on one clock that is the order of their due times, and it stays a single
  // order when answers on both clocks fall due in the same frame.
  std::vector<std::pair<double, size_t>> order;
  order.reserve(due.size());
  // A game-time answer 0.3 s late goes before a real-time one 0.1 s late; equal lateness falls
  // back to seq, the order of adding.
  for (size_t i = 0; i < due.size(); ++i) order.emplace_back(Now(due[i].clock) - due[i].dueTime, i);
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : due[a.second].seq < due[b.second].seq;
  });
  for (const auto& [overdue, i] : order) Deliver(due[i]);
}

void AnswerSchedule::Deliver(Entry& entry) {
  if (entry.delivery == Delivery::WorkerThread) {
    // Scheduled before the lock is taken, because the job takes mutex_ itself when its answer
    // fails.
    JobHandle h = JobSystem::Schedule([this, answer = std::move(entry.answer)] {
      try {
        answer();
      } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        workerFailures_.push_back(e.what());
        workerFailed_.store(true, std::memory_order_release);
      }
    });
    std::lock_guard lock(mutex_);
    std::erase_if(workers_, [](const JobHandle& w) { return w.IsCompleted(); });
    workers_.push_back(std::move(h));
    return;
  }
  try {
    entry.answer();
  } catch (const std::exception& e) {
    LogAnswerFailure(e.what());
  }
}

void AnswerSchedule::WaitForWorkers() {
  std::vector<JobHandle> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (JobHandle& h : workers) h.Complete();
  LogWorkerFailures();
}

void AnswerSchedule::LogWorkerFailures() {
  std::vector<std::string> failures;
  {
    std::lock_guard lock(mutex_);
    failures.swap(workerFailures_);
    // Cleared under the same lock as the swap, so a failure recorded afterwards sets it again for
    // the next Run.
    workerFailed_.store(false, std::memory_order_release);
  }
  for (const std::string& f : failures) LogAnswerFailure(f);
}

void AnswerSchedule::Clear() {
  // Waiting comes first: a worker answer may still add entries, and these are dropped too.
  WaitForWorkers();
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
    count_.store(0, std::memory_order_release);
  }
}

}  // namespace engine
