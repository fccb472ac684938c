#pragma once
// The inner workings of tweens (see tween.h for the handles that game code keeps). A tween's time
// runs from 0 through its delay and then through its loops; Goto(t) puts it at time t, firing the
// step and completion callbacks it passes. Sequences place child tweens and callbacks on their own
// time line and move them with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween_ease.h"
#include "engine/core/object.h"

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
SKATE_DECLARE_ENUM(LoopType)

struct TweenCore {
  virtual ~TweenCore() = default;

  uint64_t id = 0;
  float duration = 0;  // seconds of one loop
  float delay = 0;     // seconds before the first loop
  int loops = 1;       // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaledTime = false;  // runs on real time, through pauses and slow motion
  bool paused = false;
  bool killed = false;
  bool nested = false;  // inside a sequence, which moves it
  Ref<Object> target;   // a tween whose target is destroyed is killed
  std::function<void()> onComplete;
  std::function<void()> onStepComplete;  // after each loop

  double elapsed = 0;  // time since the tween was started, delay included (top-level tweens)
  int64_t createdFrame = -1;  // a tween made during a frame first moves in the next one

  bool endless() const { return loops < 0; }
  double TotalDuration() const;
  bool TargetGone() const { return target.wasAssigned() && !target; }
  bool started() const { return started_; }
  // Puts the tween at time t; true when that is its end.
  bool Goto(double t);
  // Its own id and those of everything inside it.
  virtual void CollectIds(std::vector<uint64_t>& out) const { out.push_back(id); }

 protected:
  virtual void Begin() {}
  // Shows the tween at `position` (0..1 through a loop, already turned round for the back half of a
  // yoyo) in loop number `loop`.
  virtual void Render(float position, int loop) = 0;

 private:
  bool started_ = false;
  int stepsReported_ = 0;
  bool completeReported_ = false;
  double lastTime_ = -1;
};

// A tween of one value between its value at the start and an end value, through a getter and a
// setter. T is float, Vec2, Vec3, Vec4, Color or Quat.
template <class T>
struct ValueTween final : TweenCore {
  std::function<T()> get;
  std::function<void(const T&)> set;
  T start{};
  T end{};

 protected:
  void Begin() override { start = get(); }
  void Render(float position, int loop) override;
};

struct SequenceCore final : TweenCore {
  struct Item {
    double at = 0;
    std::unique_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastStart = 0;  // where the item added last begins (Join puts the next one there)
  bool locked = false;   // started: takes no more items

  void Add(double at, std::unique_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> fn);
  void AddInterval(double seconds);
  void CollectIds(std::vector<uint64_t>& out) const override;

 protected:
  void Begin() override { locked = true; }
  void Render(float position, int loop) override;

 private:
  void MoveTo(double time, bool fireCallbacks);
  double cursor_ = -1;  // sequence time last shown
  int lastLoop_ = 0;
};

}  // namespace engine
