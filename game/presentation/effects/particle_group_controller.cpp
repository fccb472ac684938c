/*
 * Drives the emission rates of a list of particle systems, with the authored rates kept in a
 * second list matched by index. OnStart must run first, because it fills that second list, from
 * which the switches and fades take their goals. Fade is the routine that the base class starts,
 * and it reports its own end through FadeEnded.
 */
#include "game/presentation/effects/particle_group_controller.h"

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

using engine::ParticleSystem;
using engine::ParticleSystemStopBehavior;

void ParticleGroupController::OnStart() {
  baseRates.clear();
  for (const engine::Ref<ParticleSystem>& p : particles) {
    if (!p) {
      // A zero holds the place of an empty entry, so later systems keep the same index in both
      // lists.
      baseRates.push_back(0);
      continue;
    }
    baseRates.push_back(p->emission.rateOverTime);
    p->emission.rateOverTime = 0;
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  }
  SetIsOn(false);
}

void ParticleGroupController::TurnOnInstant() {
  for (size_t i = 0; i < particles.size(); ++i) {
    ParticleSystem* p = particles[i].get();
    if (!p) continue;
    // An index beyond the noted rates, as for a system added after the first frame, gets 0.
    p->emission.rateOverTime = i < baseRates.size() ? baseRates[i] : 0;
    p->Play();
  }
  SetIsOn(true);
}

void ParticleGroupController::TurnOffInstant() {
  for (const engine::Ref<ParticleSystem>& p : particles) {
    if (!p) continue;
    p->emission.rateOverTime = 0;
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  }
  SetIsOn(false);
}

engine::Routine ParticleGroupController::Fade(float targetMultiplier) {
  float elapsed = 0;
  if (targetMultiplier > 0) {
    // A system that a fade-out stopped still counts as playing while its last particles live, but
    // it emits nothing more: it is played again too, or a group faded back in would stay dark.
    for (const engine::Ref<ParticleSystem>& p : particles)
      if (p && !p->isEmitting()) p->Play();
  }
  while (elapsed < fadeDuration) {
    elapsed += engine::Time::deltaTime();
    const float k = engine::math::Clamp01(elapsed / fadeDuration);
    for (size_t i = 0; i < particles.size(); ++i) {
      ParticleSystem* p = particles[i].get();
      if (!p) continue;
      const float goal = (i < baseRates.size() ? baseRates[i] : 0) * targetMultiplier;
      float& rate = p->emission.rateOverTime;
      // Each step closes share k of the gap still left, so the curve runs ahead of a straight
      // line: from 0 toward 100 with k at 0.25, 0.5, 0.75 and 1, the rate goes 25, 62.5, 90.6,
      // 100.
      rate += (goal - rate) * k;
    }
    co_await engine::NextFrame();
  }
  if (targetMultiplier == 0) {
    for (const engine::Ref<ParticleSystem>& p : particles)
      if (p) p->Stop(true, ParticleSystemStopBehavior::StopEmitting);
  }
  FadeEnded();
}

void ParticleGroupController::Bind(engine::TypeBuilder<ParticleGroupController>& t) {
  t.Field("particles", &ParticleGroupController::particles);
  t.Field("fadeDuration", &ParticleGroupController::fadeDuration);
  t.Field("baseRates", &ParticleGroupController::baseRates).Private();
}

SKATE_REGISTER_TYPE(ParticleGroupController)

}  // namespace skate
