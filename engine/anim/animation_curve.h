#pragma once
// A curve of keys (time, value, in and out slopes) evaluated by cubic Hermite interpolation between
// neighbouring keys. Before the first key the curve holds the first value and after the last key the
// last value. An empty curve evaluates to 0. An infinite slope makes the segment a step (it holds the
// left key's value until the right key).

#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {

template <class T>
class TypeBuilder;

struct Keyframe : Record {
  SKATE_TYPE(Keyframe, Record)
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key

  Keyframe() = default;
  Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
  static void Bind(TypeBuilder<Keyframe>& t);
};

struct AnimationCurve : Record {
  SKATE_TYPE(AnimationCurve, Record)
  std::vector<Keyframe> keys;  // kept in time order

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k);

  // Flat slopes at both ends: from (t0, v0) to (t1, v1) by 3s² − 2s³ in between.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;
  // Inserts in time order and returns the key's index; -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  void RemoveKey(int index);
  int length() const { return static_cast<int>(keys.size()); }

  static void Bind(TypeBuilder<AnimationCurve>& t);
};

}  // namespace engine
