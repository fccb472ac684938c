#pragma once
// The tweens of one world, advanced every frame after the updates and their routines (so late
// updates see this frame's values) by the frame's scaled time, or its real time for tweens that ask.
// A tween made during a frame first moves in the next frame; a finished tween is dropped.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/tween_core.h"
#include "engine/core/world.h"

namespace engine {

class TweenManager final : public WorldExtension {
 public:
  ~TweenManager() override;
  // The world's tweens, made on first use and from then on advanced after every frame's updates.
  static TweenManager& Of(World& world);

  void Update();

  // Takes a new top-level tween and gives it its id.
  uint64_t Add(std::unique_ptr<TweenCore> tween);
  // Moves a top-level tween into a sequence (which then owns and moves it).
  std::unique_ptr<TweenCore> TakeForSequence(uint64_t id);
  TweenCore* Find(uint64_t id) const;
  // Completion runs the tween to its end first (endless tweens are only killed).
  void Kill(uint64_t id, bool complete);
  int KillTweensOf(const Object* target, bool complete);
  int KillAll(bool complete);
  // Top-level tweens still running or waiting.
  int activeCount() const;

 private:
  void Forget(TweenCore& tween);
  void Finish(TweenCore& tween, bool complete);
  void Sweep();

  World* world_ = nullptr;
  std::vector<std::unique_ptr<TweenCore>> tweens_;  // top level, in creation order
  std::unordered_map<uint64_t, TweenCore*> byId_;   // every live tween, nested ones included
  bool updating_ = false;
};

}  // namespace engine
