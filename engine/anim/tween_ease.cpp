/*
 * Turns a tween's progress into the share of the way covered, and registers the curves by name
 * with the reflection system. EvaluateEase clamps the time and picks a curve. Out and InOut derive
 * the other forms of a family by mirroring its "in" form, while Bounce starts from its "out" form.
 * No state is kept between calls.
 */
#include "engine/anim/tween_ease.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Written out by hand: the member list is longer than the enumeration macro takes.
const TypeInfo* SkateEnumType(Ease*) {
  using E = Ease;
  auto m = [](const char* name, E e) { return EnumMember{name, static_cast<int64_t>(e)}; };
  // Built on the first call and kept, so later calls return the same pointer. An ease added to the
  // enumeration needs an entry here by hand.
  static const TypeInfo* info = detail::DefineEnum(
      "Ease", typeid(Ease),
      {m("Linear", E::Linear), m("InSine", E::InSine), m("OutSine", E::OutSine), m("InOutSine", E::InOutSine),
       m("InQuad", E::InQuad), m("OutQuad", E::OutQuad), m("InOutQuad", E::InOutQuad), m("InCubic", E::InCubic),
       m("OutCubic", E::OutCubic), m("InOutCubic", E::InOutCubic), m("InQuart", E::InQuart),
       m("OutQuart", E::OutQuart), m("InOutQuart", E::InOutQuart), m("InQuint", E::InQuint),
       m("OutQuint", E::OutQuint), m("InOutQuint", E::InOutQuint), m("InExpo", E::InExpo), m("OutExpo", E::OutExpo),
       m("InOutExpo", E::InOutExpo), m("InCirc", E::InCirc), m("OutCirc", E::OutCirc), m("InOutCirc", E::InOutCirc),
       m("InElastic", E::InElastic), m("OutElastic", E::OutElastic), m("InOutElastic", E::InOutElastic),
       m("InBack", E::InBack), m("OutBack", E::OutBack), m("InOutBack", E::InOutBack), m("InBounce", E::InBounce),
       m("OutBounce", E::OutBounce), m("InOutBounce", E::InOutBounce)});
  return info;
}
static const detail::TypeRegistrar skate_ease_registrar{[] { return SkateEnumType(static_cast<Ease*>(nullptr)); }};

namespace {

constexpr float kPi = math::kPi;
constexpr float kBack = 1.70158f;             // overshoot of the Back curves (about 10 %)
// InOut halves its curve, so the dip must be twice as deep beforehand: about 0.2 with this
// constant, 0.1 once halved.
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
constexpr float kElasticPeriod = 0.3f;        // of the Elastic curves, as a share of the duration

// Four parabolas that meet at 1. The second spans 1/d to 2/d around 1.5/d: its middle gives 0.75,
// either edge 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1. A change to n or d has to keep these joins, or
// the curve jumps.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, out and in-out forms of a curve given by its "in" form.
template <class In>
float Out(In in, float t) { return 1 - in(1 - t); }
template <class In>
float InOut(In in, float t) { return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f; }

float InElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // A quarter period of shift makes the sine -1 at t = 1, which the leading minus turns into the
  // end value 1.
  float s = kElasticPeriod / 4;
  return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * (2 * kPi) / kElasticPeriod);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // circ relies on this: past 1 it would take the root of a negative number.
  t = math::Clamp01(t);
  auto power = [](float p) { return [p](float x) { return std::pow(x, p); }; };
  auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  // 2^-10 is about 0.001, not 0, hence the separate case for the start.
  auto expo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * (x - 1)); };
  auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
  auto back = [](float x) { return x * x * ((kBack + 1) * x - kBack); };
  auto backInOut = [](float x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); };
  auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return Out(sine, t);
    case Ease::InOutSine: return InOut(sine, t);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return Out(power(2), t);
    case Ease::InOutQuad: return InOut(power(2), t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return Out(power(3), t);
    case Ease::InOutCubic: return InOut(power(3), t);
    case Ease::InQuart: return power(4)(t);
    case Ease::OutQuart: return Out(power(4), t);
    case Ease::InOutQuart: return InOut(power(4), t);
    case Ease::InQuint: return power(5)(t);
    case Ease::OutQuint: return Out(power(5), t);
    case Ease::InOutQuint: return InOut(power(5), t);
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return t >= 1 ? 1 : Out(expo, t);
    case Ease::InOutExpo: return t <= 0 || t >= 1 ? t : InOut(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return Out(circ, t);
    case Ease::InOutCirc: return InOut(circ, t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(InElastic, t);
    case Ease::InOutElastic: return InOut(InElastic, t);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return Out(back, t);
    case Ease::InOutBack: return InOut(backInOut, t);
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(bounce, t);
  }
  // Reached by a value outside the enumeration, which then moves linearly.
  return t;
}

}  // namespace engine
