/*
 * Computes what a tween shows at a given time and which callbacks are due. Goto turns an absolute
 * time into a loop number and a position from 0 to 1, has Render apply them, then reports finished
 * loops and completion. A value tween's Render blends start and end; a sequence's Render moves a
 * cursor along its items and calls Goto on its nested tweens, so sequences can nest. Time may also
 * run backward, and the reported counts are then lowered so that callbacks can fire again.
 */
#include "engine/anim/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(LoopType, Restart, Yoyo, Incremental)

double TweenCore::TotalDuration() const {
  if (endless()) return std::numeric_limits<double>::infinity();
  // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5 s.
  return delay + static_cast<double>(duration) * loops;
}

bool TweenCore::Goto(double t) {
  bool backward = t < lastTime_;
  lastTime_ = t;
  if (t < delay) {
    // A started tween moved back into its delay shows its start value; started_ stays set, so
    // Begin does not run again.
    if (started_) Render(0, 0);
    if (backward) {
      stepsReported_ = 0;
      completeReported_ = false;
    }
    return false;
  }
  if (!started_) {
    started_ = true;
    Begin();
  }
  double local = t - delay;
  int loop = 0;
  double inLoop = 0;
  int completed = 0;
  bool atEnd = false;
  // Handled apart to avoid dividing by zero. A finite tween without length jumps to its last loop
  // and reports all its loops at once; an endless one never ends.
  if (duration <= 0) {
    loop = endless() ? 0 : std::max(0, loops - 1);
    atEnd = !endless();
    completed = endless() ? 0 : loops;
  } else if (!endless() && local >= static_cast<double>(duration) * loops) {
    // The end belongs to the last loop: with duration 2 and 3 loops, time 6 is loop 2 at position
    // 1. The floor below would give loop 3 at position 0 and snap a restarting tween back to its
    // start.
    loop = loops - 1;
    inLoop = duration;
    atEnd = true;
    completed = loops;
  } else {
    // With duration 2, local time 5 is loop 2, 1 s in, position 0.5, with 2 loops completed.
    loop = static_cast<int>(std::floor(local / duration));
    inLoop = local - static_cast<double>(loop) * duration;
    completed = loop;
  }
  float position = duration > 0 ? static_cast<float>(inLoop / duration) : 1.0f;
  // Odd loops run back, so a yoyo with an even number of loops ends at its start value.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) position = 1 - position;
  if (backward) {
    stepsReported_ = std::min(stepsReported_, completed);
    if (!atEnd) completeReported_ = false;
  }
  Render(position, loop);
  // One long step can finish several loops, and each gets its own call. Render has already run, so
  // callbacks see the new value, and the last step callback comes before onComplete.
  while (stepsReported_ < completed) {
    ++stepsReported_;
    if (onStepComplete) onStepComplete();
  }
  if (atEnd && !completeReported_) {
    completeReported_ = true;
    if (onComplete) onComplete();
  }
  return atEnd;
}

// --- values ---------------------------------------------------------------------------------

namespace {
template <class T>
T Mix(const T& a, const T& b, float e) {
  // The factor is not clamped, so easing curves that overshoot carry the value past its end.
  return a + (b - a) * e;
}
template <>
Color Mix(const Color& a, const Color& b, float e) {
  return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}
template <>
Quat Mix(const Quat& a, const Quat& b, float e) {
  return math::SlerpUnclamped(a, b, e);
}

// The start of loop `loop` of an incremental tween: each loop goes on from where the last ended.
template <class T>
T Shift(const T& start, const T& end, int loop) {
  // From 0 to 2, loop 3 starts at 6 and ends at 8.
  return start + (end - start) * static_cast<float>(loop);
}
template <>
Color Shift(const Color& start, const Color& end, int loop) {
  return Mix(start, end, static_cast<float>(loop));
}
template <>
Quat Shift(const Quat& start, const Quat&, int) {
  return start;  // rotations do not add up loop after loop; they restart
}
}  // namespace

template <class T>
void ValueTween<T>::Render(float position, int loop) {
  // Yoyo has already mirrored the position, so the way back retraces the same eased curve.
  float e = EvaluateEase(ease, position);
  if (loopType == LoopType::Incremental && loop > 0) {
    T from = Shift(start, end, loop);
    T to = Shift(start, end, loop + 1);
    set(Mix(from, to, e));
  } else {
    set(Mix(start, end, e));
  }
}

template struct ValueTween<float>;
template struct ValueTween<Vec2>;
template struct ValueTween<Vec3>;
template struct ValueTween<Vec4>;
template struct ValueTween<Color>;
template struct ValueTween<Quat>;

// --- sequences ------------------------------------------------------------------------------

void SequenceCore::Add(double at, std::unique_ptr<TweenCore> tween) {
  if (tween->endless()) {
    Log::Warning("A tween with endless loops plays its loop once inside a sequence");
    tween->loops = 1;
  }
  tween->nested = true;
  at = std::max(0.0, at);
  // The length only ever grows: in a sequence of 1 s, a 0.5 s tween at 0.2 changes nothing, while
  // one at 0.8 extends it to 1.3.
  duration = std::max(duration, static_cast<float>(at + tween->TotalDuration()));
  lastStart = at;
  items.push_back({at, std::move(tween), nullptr});
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  at = std::max(0.0, at);
  duration = std::max(duration, static_cast<float>(at));
  lastStart = at;
  items.push_back({at, nullptr, std::move(fn)});
}

void SequenceCore::AddInterval(double seconds) {
  // A pause is no item, just extra length, so what is appended next starts after it.
  lastStart = duration;
  duration += static_cast<float>(std::max(0.0, seconds));
}

void SequenceCore::CollectIds(std::vector<uint64_t>& out) const {
  out.push_back(id);
  for (const Item& i : items)
    if (i.tween) i.tween->CollectIds(out);
}

void SequenceCore::Render(float position, int loop) {
  if (cursor_ < 0 && lastLoop_ == 0) {
    // First show: items in time order (same times keep the order they were added in).
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
  }
  double time = EvaluateEase(ease, position) * duration;
  if (loop > lastLoop_) {
    // Finish the loop that ended, then come back to where this one starts.
    bool wasBackward = loopType == LoopType::Yoyo && lastLoop_ % 2 == 1;
    // A forward loop finishes at the full duration, a yoyo's backward loop at 0. This lets items
    // near the loop's end finish even when the frame stepped over it.
    MoveTo(wasBackward ? 0 : duration, true);
    if (loopType != LoopType::Yoyo) {
      // The rewind is silent: the sequence's own callbacks must not fire on the way back.
      MoveTo(0, false);
      cursor_ = -1;  // so that the callbacks at 0 run again
    }
  }
  lastLoop_ = loop;
  MoveTo(time, true);
}

void SequenceCore::MoveTo(double time, bool fireCallbacks) {
  bool forward = time >= cursor_;
  auto step = [&](Item& item) {
    if (!item.tween) {
      // The cursor's own time is excluded and the new time included, so a callback at 1.0 fires
      // when moving from 0.5 to 1.0 and not again from 1.0 to 1.5.
      bool passed = forward ? item.at > cursor_ && item.at <= time : item.at < cursor_ && item.at >= time;
      if (passed && fireCallbacks && item.callback) item.callback();
      return;
    }
    TweenCore& t = *item.tween;
    if (!t.started() && (!forward || time < item.at)) return;  // not reached yet
    double total = t.TotalDuration();
    double now = std::clamp(time - item.at, 0.0, total);
    double before = std::clamp(cursor_ - item.at, 0.0, total);
    // A finished tween is left alone, so it does not overwrite a later one on the same property.
    // The started test still lets a tween reached exactly at its start time get its first Goto.
    if (t.started() && now == before) return;
    t.Goto(now);
  };
  // Going back, later items are rewound first, so the earliest one's start is what stays.
  if (forward)
    for (size_t i = 0; i < items.size(); ++i) step(items[i]);
  else
    for (size_t i = items.size(); i-- > 0;) step(items[i]);
  // Set last, because each step compares against the old cursor.
  cursor_ = time;
}

}  // namespace engine
