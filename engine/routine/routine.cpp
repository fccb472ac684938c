/*
 * Drives coroutines from a table of entries, one per routine. Starting one, directly or through
 * co_await, adds an entry and resumes it up to its first wait, which the awaiter records in the
 * coroutine's promise. The frame phases compare those records with the clocks and resume the
 * routines that are due. When a routine ends, its coroutine frame is destroyed and the routines
 * waiting for it continue at once. Finished entries stay in the table until no resume is in
 * progress, because callers further up the stack still refer to them.
 */
#include "engine/routine/routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

// Entries are heap-allocated so that references to them survive growth of the table. A stop
// request sets killed; done bars further resumes; destroyed guards against freeing the coroutine
// frame twice; running marks a coroutine that is executing and must not be destroyed yet.
struct RoutineScheduler::Entry {
  uint64_t id = 0;
  ObjectHandle owner;
  Routine::Handle h;
  bool running = false;
  bool killed = false;
  bool done = false;
  bool destroyed = false;
};

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this test a self-move would destroy the coroutine it is meant to keep.
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::Awaiter::await_suspend(Handle outer) {
  RoutineScheduler* s = outer.promise().scheduler;
  innerId = s->StartNested(outer, inner);
  // The scheduler owns the inner coroutine from here on.
  inner = {};
  // Its end has already passed, so a wait recorded now would find nobody to wake it.
  if (innerId == 0) return false;  // finished inside the start: go straight on
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.routine = innerId;
  outer.promise().wait = std::move(w);
  return true;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  const TimeState& t = Time::state();
  // Adds to the offset set by Frames: Frames(3) begun in frame 10 stores 12 and resumes in frame
  // 13.
  wait.frame += t.frameCount;
  wait.fixedStep = t.fixedStepCount;
  // Turns a duration into a deadline: 0.5 seconds begun at time 2.0 becomes 2.5.
  if (wait.kind == RoutineWait::Kind::Seconds) wait.until += t.time;
  if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until += t.realtimeSinceStartup;
  h.promise().wait = std::move(wait);
}

namespace {
detail::WaitAwaiter Make(RoutineWait::Kind kind) {
  detail::WaitAwaiter a;
  a.wait.kind = kind;
  return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() { return Make(RoutineWait::Kind::NextFrame); }
detail::WaitAwaiter Frames(int count) {
  auto a = Make(RoutineWait::Kind::NextFrame);
  a.wait.frame = std::max(0, count - 1);  // offset; the current frame is added when suspending
  return a;
}
detail::WaitAwaiter Seconds(float seconds) {
  auto a = Make(RoutineWait::Kind::Seconds);
  a.wait.until = seconds;
  return a;
}
detail::WaitAwaiter RealSeconds(float seconds) {
  auto a = Make(RoutineWait::Kind::RealSeconds);
  a.wait.until = seconds;
  return a;
}
detail::WaitAwaiter NextFixedStep() { return Make(RoutineWait::Kind::NextFixedStep); }
detail::WaitAwaiter EndOfFrame() { return Make(RoutineWait::Kind::EndOfFrame); }
detail::WaitAwaiter Until(std::function<bool()> condition) {
  auto a = Make(RoutineWait::Kind::Condition);
  a.wait.condition = std::move(condition);
  return a;
}
detail::WaitAwaiter While(std::function<bool()> condition) {
  auto a = Make(RoutineWait::Kind::Condition);
  // Stored negated, so one Condition kind serves both Until and While.
  a.wait.condition = [c = std::move(condition)] { return !c(); };
  return a;
}
detail::WaitAwaiter WaitFor(RoutineHandle other) {
  auto a = Make(RoutineWait::Kind::Routine);
  a.wait.routine = other.id;
  return a;
}
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
  auto a = Make(RoutineWait::Kind::Operation);
  a.wait.operation = std::move(operation);
  return a;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_) {
    if (!e->destroyed && e->h) {
      // Destroying a suspended coroutine runs the destructors of its locals without resuming it;
      // waiters are not woken.
      e->h.destroy();
      e->destroyed = true;
    }
  }
  entries_.clear();
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  for (const auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

// Fills in the promise before the first resume, because a nested co_await reads scheduler and
// owner from it. Ids begin at 1, leaving 0 to mean no routine.
uint64_t RoutineScheduler::Launch(const ObjectHandle& owner, Routine::Handle h) {
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  e->h = h;
  auto& p = h.promise();
  p.scheduler = this;
  p.id = e->id;
  p.owner = owner;
  entries_.push_back(std::move(e));
  return entries_.back()->id;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.sceneObject().activeInHierarchy()) {
    Log::Error(fmt::format("Routine couldn't be started because the scene object '{}' is inactive!",
                           owner.sceneObject().name()),
               &owner);
    return {};
  }
  uint64_t id = Launch(owner.handle(), routine.Release());
  Entry* e = Find(id);
  Resume(*e);
  // Read before Collect, which may free the entry.
  bool finished = e->done;
  if (depth_ == 0) Collect();
  return finished ? RoutineHandle{} : RoutineHandle{id};
}

uint64_t RoutineScheduler::StartNested(Routine::Handle outer, Routine::Handle inner) {
  // The inner routine inherits the outer one's owner, so StopAllOwnedBy reaches both.
  uint64_t id = Launch(outer.promise().owner, inner);
  Entry* e = Find(id);
  Resume(*e);
  return e->done ? 0 : id;  // collected by the outer resume's phase
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.done || e.killed || e.running) return;
  e.running = true;
  ++depth_;
  // Drops the wait that was just met, so Finish cannot mistake this routine for a waiter while it
  // runs.
  e.h.promise().wait = RoutineWait{};
  e.h.resume();
  --depth_;
  e.running = false;
  // Still readable after the body ends, since final_suspend keeps the coroutine frame until it is
  // destroyed explicitly.
  auto& p = e.h.promise();
  if (p.failure) {
    try {
      // Rethrown here to reach its message. The failure ends this routine, and its waiters
      // continue as after a normal end.
      std::rethrow_exception(p.failure);
    } catch (const std::exception& ex) {
      Log::Error(fmt::format("Routine failed: {}", ex.what()));
    } catch (...) {
      Log::Error("Routine failed with an unknown error");
    }
    p.failure = nullptr;
    e.done = true;
  } else if (e.h.done() || e.killed) {
    e.done = true;
  }
  if (e.done) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  e.done = true;
  if (!e.destroyed) {
    e.h.destroy();
    e.destroyed = true;
  }
  // Whoever waited for this routine goes on now.
  std::vector<uint64_t> waiters;
  // Collects ids first, since resuming a waiter can start routines and so change entries_.
  for (const auto& w : entries_)
    if (!w->done && !w->killed && !w->destroyed && w->h.promise().wait.kind == RoutineWait::Kind::Routine &&
        w->h.promise().wait.routine == e.id)
      waiters.push_back(w->id);
  for (uint64_t id : waiters)
    if (Entry* w = Find(id)) Resume(*w);
}

void RoutineScheduler::Collect() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return e->done && !e->running; }),
                 entries_.end());
}

// Stopping also wakes the routines that wait for this one. A routine that stops itself is merely
// marked, and Resume finishes it later.
void RoutineScheduler::Stop(RoutineHandle h) {
  Entry* e = Find(h.id);
  if (!e || e->done) return;
  e->killed = true;
  if (!e->running) Finish(*e);
  if (depth_ == 0) Collect();
}

void RoutineScheduler::StopAllOwnedBy(const Behaviour& owner) {
  ObjectHandle oh = owner.handle();
  std::vector<Entry*> victims;
  for (const auto& e : entries_)
    if (e->owner == oh && !e->done) {
      // Marks the whole group before finishing a member: if A awaits B and both are stopped,
      // finishing B must not resume A.
      e->killed = true;
      victims.push_back(e.get());
    }
  for (Entry* e : victims)
    if (!e->running) Finish(*e);
  if (depth_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  Entry* e = Find(h.id);
  // True for a suspended routine too, and false as soon as a stop is requested, even if the
  // coroutine is still executing.
  return e && !e->done && !e->killed;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done && !e->killed; }));
}

size_t RoutineScheduler::CountOwnedBy(const Behaviour& owner) const {
  ObjectHandle oh = owner.handle();
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->owner == oh && !e->done && !e->killed;
  }));
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred pred) {
  // Decide who is due before resuming anyone: waits begun during this phase wait for the next one.
  std::vector<uint64_t> due;
  for (const auto& e : entries_) {
    if (e->done || e->killed || e->running) continue;
    Object* owner = e->owner.Get();
    if (!owner) {  // the behaviour is gone: the routine dies with it
      e->killed = true;
      continue;
    }
    if (pred(e->h.promise().wait)) due.push_back(e->id);
  }
  // Goes by index because Finish may resume waiters that append entries, which would invalidate
  // iterators.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.killed && !e.done && !e.running) Finish(e);
  }
  for (uint64_t id : due)
    if (Entry* e = Find(id)) Resume(*e);
  if (depth_ == 0) Collect();
}

void RoutineScheduler::ResumeAfterFixedStep() {
  const TimeState& t = Time::state();
  ResumeWhere([&](const RoutineWait& w) {
    // A wait begun at step count 7 resumes once the count reaches 8.
    return w.kind == RoutineWait::Kind::NextFixedStep && t.fixedStepCount > w.fixedStep;
  });
}

void RoutineScheduler::ResumeFramePhase() {
  const TimeState& t = Time::state();
  ResumeWhere([&](const RoutineWait& w) {
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame: return t.frameCount > w.frame;
      // The frame test makes even Seconds(0) wait for a later frame.
      case RoutineWait::Kind::Seconds: return t.frameCount > w.frame && t.time >= w.until;
      case RoutineWait::Kind::RealSeconds: return t.frameCount > w.frame && t.realtimeSinceStartup >= w.until;
      // The frame test comes first, so the condition is not called in the frame where the wait
      // began.
      case RoutineWait::Kind::Condition: return t.frameCount > w.frame && w.condition && w.condition();
      // Has no frame test: an operation already done, or a null one, lets the routine go on at the
      // next frame phase.
      case RoutineWait::Kind::Operation: return !w.operation || w.operation->isDone;
      // Routine waits are ended by Finish; the fixed-step and end-of-frame kinds have their own
      // phases.
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Needs no frame test: a wait begun earlier in the frame ends now, while one begun during this
  // phase misses the list of due routines and waits for the next run.
  ResumeWhere([](const RoutineWait& w) { return w.kind == RoutineWait::Kind::EndOfFrame; });
}

}  // namespace engine
