/*
 * Owns a world's top-level tweens and moves them once a frame. Of hooks Update into the frame on
 * first use; Add puts a tween in the owning list and in an id index of raw pointers, which Find
 * reads. Killing goes in two stages: a tween is first marked killed, then Sweep drops its ids and
 * destroys it, which is put off while Update is still walking the list.
 */
#include "engine/anim/tween_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "engine/log/log.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTweenId{1};  // ids are unique in the process, so handles never alias
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(World& world) {
  TweenManager& m = world.extension<TweenManager>();
  if (!m.world_) {
    m.world_ = &world;
    world.AddFrameStep(FramePhase::AfterUpdate, nullptr, [&m] { m.Update(); });
  }
  return m;
}

uint64_t TweenManager::Add(std::unique_ptr<TweenCore> tween) {
  tween->id = g_nextTweenId++;
  // Outside a frame createdFrame stays -1, so the next Update already moves the tween.
  if (world_->inFrame()) tween->createdFrame = world_->time().frameCount;
  uint64_t id = tween->id;
  byId_[id] = tween.get();
  tweens_.push_back(std::move(tween));
  return id;
}

std::unique_ptr<TweenCore> TweenManager::TakeForSequence(uint64_t id) {
  auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const auto& t) { return t->id == id; });
  if (it == tweens_.end() || (*it)->killed) return nullptr;
  // The index entry stays: the object itself does not move, so its id still finds it inside the
  // sequence.
  std::unique_ptr<TweenCore> taken = std::move(*it);
  tweens_.erase(it);
  return taken;
}

TweenCore* TweenManager::Find(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->killed ? nullptr : it->second;
}

void TweenManager::Forget(TweenCore& tween) {
  std::vector<uint64_t> ids;
  tween.CollectIds(ids);
  for (uint64_t id : ids) byId_.erase(id);
}

void TweenManager::Finish(TweenCore& tween, bool complete) {
  if (tween.killed) return;
  if (complete && !tween.endless()) {
    try {
      tween.Goto(tween.TotalDuration());
    } catch (const std::exception& e) {
      Log::Error(fmt::format("Exception in a tween: {}", e.what()));
    }
  }
  // Set after the catch, so a tween whose callback throws a standard exception is killed all the
  // same.
  tween.killed = true;
}

void TweenManager::Kill(uint64_t id, bool complete) {
  TweenCore* t = Find(id);
  if (!t || t->nested) return;  // a sequence's tweens go with their sequence
  Finish(*t, complete);
  Sweep();
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore& t = *tweens_[i];
    // A null target matches nothing, so tweens without a target are left alone.
    if (t.killed || !target || t.target.get() != target) continue;
    Finish(t, complete);
    ++n;
  }
  Sweep();
  return n;
}

int TweenManager::KillAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i]->killed) continue;
    Finish(*tweens_[i], complete);
    ++n;
  }
  Sweep();
  return n;
}

int TweenManager::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed; }));
}

void TweenManager::Sweep() {
  if (updating_) return;  // the update sweeps when it is done
  // Ids go first, while the tweens can still list them; otherwise byId_ would keep dangling
  // pointers.
  for (auto& t : tweens_)
    if (t->killed) Forget(*t);
  std::erase_if(tweens_, [](const auto& t) { return t->killed; });
}

void TweenManager::Update() {
  const TimeState& time = world_->time();
  updating_ = true;
  size_t count = tweens_.size();  // tweens made by callbacks wait for the next frame
  // The second bound matters when a callback hands a tween to a sequence, which shortens the list.
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    TweenCore& t = *tweens_[i];
    if (t.killed || t.paused || t.createdFrame == time.frameCount) continue;
    if (t.TargetGone()) {
      // Killed without Goto, so no completion callback runs for a lost target.
      t.killed = true;
      continue;
    }
    t.elapsed += t.unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    try {
      if (t.Goto(t.elapsed)) t.killed = true;
    } catch (const std::exception& e) {
      Log::Error(fmt::format("Exception in a tween: {}", e.what()));
      t.killed = true;
    }
  }
  updating_ = false;
  Sweep();
}

}  // namespace engine
