/*
 * Moves queued actions out under the mutex and runs them without it, so an action may queue more
 * work and other threads can do so meanwhile.
 */
#include "engine/services/main_thread_queue.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/services/service_text.h"

namespace engine {

void MainThreadQueue::Enqueue(Action action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  items_.push_back({ObjectHandle{}, false, std::move(action)});
  pending_.store(true, std::memory_order_release);
}

void MainThreadQueue::Enqueue(ObjectHandle owner, Action action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  items_.push_back({owner, true, std::move(action)});
  pending_.store(true, std::memory_order_release);
}

size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

size_t MainThreadQueue::Drain() {
  // A Drain called from within an action returns 0, since running_ is still being walked.
  if (!pending_.load(std::memory_order_acquire) || draining_) return 0;
  {
    std::lock_guard lock(mutex_);
    running_.swap(items_);
    pending_.store(false, std::memory_order_release);
  }
  draining_ = true;
  size_t ran = 0;
  for (Item& item : running_) {
    // Looked up at the item's turn, as an earlier item may have destroyed the owner.
    if (item.tied && !item.owner.Get()) continue;
    try {
      item.action();
    } catch (const std::exception& e) {
      Log::Error("[MainThreadQueue] A queued action failed: " + TextExcerpt(e.what(), kMaxQuotedServiceText));
    }
    // A failed action counts as run; a skipped one does not.
    ++ran;
  }
  running_.clear();
  draining_ = false;
  return ran;
}

}  // namespace engine
