#pragma once
// Tweens: values moved from where they are to an end value over a duration, with a delay, an easing
// curve, loops (restart, yoyo or incremental) and callbacks at each loop's end and at completion,
// advanced by scaled time (or real time) with the world's frames. Sequences play tweens, pauses and
// callbacks one after another or together, and loop as a whole.
//
//   engine::tweens::Move(transform, {0, 2, 0}, 0.5f).SetDelay(0.2f).SetEase(engine::Ease::OutBack);
//   engine::Sequence s = engine::tweens::NewSequence();
//   s.Append(engine::tweens::Scale(transform, 1.2f, 0.1f)).Append(engine::tweens::Scale(transform, 1.0f, 0.1f));
//   s.SetLoops(3).OnComplete([] { ... });
//
// A handle is a weak name: once its tween has completed or been killed every call on it does nothing.
// A tween that sits in a sequence is moved by the sequence only; calls that would control it alone
// (kill, pause) do nothing. A start value is read when the tween starts (after its delay; in a
// sequence, when the sequence reaches it).

#include <functional>

#include "engine/anim/tween_core.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {

class Transform;

class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }

  // Not yet completed or killed.
  bool IsActive() const { return core() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const;
  // Seconds of one loop, or of all of them with the delay (infinite for endless loops).
  double Duration(bool includeLoops = true) const;

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& SetUnscaledTime(bool on = true);
  Tween& SetTarget(Object* target);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);

  void Pause();
  void Play();
  // With complete, runs it to its end first (completion callback included).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

 protected:
  TweenCore* core() const;
  uint64_t id_ = 0;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(uint64_t id) : Tween(id) {}

  // At the end of what the sequence holds so far.
  Sequence& Append(const Tween& tween);
  // At the start of the item added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  SequenceCore* sequence() const;
  bool Place(double at, const Tween& tween);
};

namespace tweens {

// Tweens a value through a getter and a setter. T: float, Vec2, Vec3, Vec4, Color or Quat.
template <class T>
Tween ToValue(std::function<T()> get, std::function<void(const T&)> set, const T& end, float duration);

template <class T, class Get, class Set>
Tween To(Get get, Set set, const T& end, float duration) {
  return ToValue<T>(std::function<T()>(std::move(get)), std::function<void(const T&)>(std::move(set)), end, duration);
}

Sequence NewSequence();

// Transform properties; each tween has the transform as its target.
Tween Move(Transform& t, const Vec3& to, float duration);
Tween LocalMove(Transform& t, const Vec3& to, float duration);
Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration);  // turns along the shortest way
Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
Tween Scale(Transform& t, const Vec3& to, float duration);
Tween Scale(Transform& t, float to, float duration);

// Kills the running world's top-level tweens with that target (or all of them); returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
int ActiveCount();

}  // namespace tweens
}  // namespace engine
