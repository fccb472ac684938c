#pragma once
// The main-thread dispatch queue: work handed over from any thread (a service's own thread, a job,
// a component that wants something done on a later frame) runs on the main thread at the frame
// loop's service pump (FramePhase::Services, right after input), in the order it was queued.
//
//   engine::MainThreadQueue& queue = engine::Services::Current().mainThread();  // on the main thread
//   queue.Enqueue(handle, [this] { OnFetched(); });   // from any thread; skipped if the owner is gone
//
// One drain runs the work queued before it began; work queued while it runs (by the work itself or
// by another thread) waits for the next frame's drain, so a drain always ends. A failing item is
// logged and the others still run.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  MainThreadQueue() = default;
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Thread-safe.
  void Enqueue(Action action);
  // Runs only if `owner` still exists when the drain reaches it. Take the handle on the main thread
  // (Object::handle()) and pass it to the other thread.
  void Enqueue(ObjectHandle owner, Action action);

  // Main thread only (the service pump calls it once a frame). Returns how many items ran.
  size_t Drain();
  // Thread-safe; an answer may be on its way from another thread the moment after.
  bool empty() const { return !pending_.load(std::memory_order_acquire); }
  size_t size() const;

 private:
  struct Item {
    ObjectHandle owner;  // none: not tied to an object
    bool tied = false;
    Action action;
  };

  mutable std::mutex mutex_;
  std::vector<Item> items_;
  std::vector<Item> running_;  // the batch of the drain under way; kept to reuse its storage
  std::atomic<bool> pending_{false};
  bool draining_ = false;
};

}  // namespace engine
