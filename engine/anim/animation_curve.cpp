/*
 * Builds, edits and evaluates key curves. The constructor sorts its keys and the three factories
 * build two-key curves through it. Evaluate tests the order again because the list is public and
 * can be filled through reflection, while AddKey's binary search relies on the keys being sorted
 * already.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_builder.h"

namespace engine {

// The stable sort keeps keys of equal time in the order given; between the curve's ends, Evaluate
// then takes the last of them at that time.
AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at one time would divide by zero, so they get slope 0. From (0, 0) to (2, 6) the
  // slope is 3.
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  // Keys written straight into the list (data files) may come in any order.
  auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
  // Works on a sorted copy and leaves the stored keys as they are; unsorted lists pay for this on
  // each call.
  if (!std::is_sorted(keys.begin(), keys.end(), byTime)) return AnimationCurve(keys).Evaluate(time);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; its left neighbour starts the segment.
  auto right = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Slopes are per unit of time, so span scales them to the segment. For the line from (0, 0) to
  // (2, 6) at time 1: 0 + 0.75 + 3 − 0.75 = 3.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys.end() && at->time == key.time) return -1;
  auto placed = keys.insert(at, key);
  return static_cast<int>(placed - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

void Keyframe::Bind(TypeBuilder<Keyframe>& t) {
  t.Field("time", &Keyframe::time);
  t.Field("value", &Keyframe::value);
  t.Field("inTangent", &Keyframe::inTangent);
  t.Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Bind(TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }

SKATE_REGISTER_TYPE(Keyframe)
SKATE_REGISTER_TYPE(AnimationCurve)

}  // namespace engine
