#pragma once
// Routines: work that resumes on later frames, written as C++20 coroutines on a behaviour.
//
//   engine::Routine Mover::BlinkFor(float seconds) {
//     co_await engine::Seconds(seconds);
//     ...
//   }
//   StartRoutine(BlinkFor(0.5f));
//
// The part before the first wait runs inside StartRoutine. A routine ends when its behaviour's scene
// object is deactivated or destroyed (not when the behaviour is only disabled). Write routines as
// member functions or pass what they need by value: a lambda's captures do not outlive the lambda.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect/callback.h"

namespace engine {

class Behaviour;
class RoutineScheduler;

// An operation that completes on a later frame (scene loads); routines can wait for it.
class AsyncOperation {
 public:
  float progress = 0;                // 0..1; held at 0.9 while activation is held back
  bool isDone = false;
  bool allowSceneActivation = true;  // false holds the operation just before it completes
  Callback<> completed;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, NextFixedStep, EndOfFrame, Condition, Routine, Operation };
  Kind kind = Kind::None;
  double until = 0;        // Seconds / RealSeconds: the clock value to reach
  int64_t frame = 0;       // frame in which the wait began
  int64_t fixedStep = 0;   // fixed step count at which the wait began
  std::function<bool()> condition;  // resumes when true
  uint64_t routine = 0;    // Routine: the awaited routine
  std::shared_ptr<AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr failure;
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    ObjectHandle owner;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine to its scheduler.
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // co_await Inner(): starts the inner routine on the same behaviour and waits for it to end.
  struct Awaiter {
    Handle inner;
    uint64_t innerId = 0;
    bool await_ready() const noexcept { return !inner; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  Handle h_;
};

namespace detail {
// Common shape of the simple waits: records itself in the promise and suspends.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();                // the next frame, after its updates
detail::WaitAwaiter Frames(int count);          // count frames (1 = NextFrame)
detail::WaitAwaiter Seconds(float seconds);     // scaled game time
detail::WaitAwaiter RealSeconds(float seconds); // real time, unaffected by the time scale
detail::WaitAwaiter NextFixedStep();            // after the next fixed step's physics
detail::WaitAwaiter EndOfFrame();               // the end of this frame, after the late updates
detail::WaitAwaiter Until(std::function<bool()> condition);  // checked each frame
detail::WaitAwaiter While(std::function<bool()> condition);
detail::WaitAwaiter WaitFor(RoutineHandle other);            // another routine's end
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

// The routines of one world. Behaviours reach it through StartRoutine; the world drives it.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine owned by `owner` and runs it to its first wait. Refuses (logging an error) when
  // the owner's object is inactive. Returns an empty handle when refused or already finished.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAllOwnedBy(const Behaviour& owner);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const;
  size_t CountOwnedBy(const Behaviour& owner) const;

  // Frame phases, called by the world.
  void ResumeAfterFixedStep();
  void ResumeFramePhase();
  void ResumeEndOfFrame();
  void Clear();

  // Used by the awaiters.
  uint64_t StartNested(Routine::Handle outer, Routine::Handle inner);

 private:
  struct Entry;
  Entry* Find(uint64_t id) const;
  void Resume(Entry& e);
  void Finish(Entry& e);
  void Collect();
  template <class Pred>
  void ResumeWhere(Pred pred);
  uint64_t Launch(const ObjectHandle& owner, Routine::Handle h);

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // resumes in progress; collection waits for 0
};

}  // namespace engine
