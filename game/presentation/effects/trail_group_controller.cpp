/*
 * Stretches and shortens a list of trails through their time value, with authored times matched by
 * index. OnStart has to note those times before it zeroes them, as later calls take their goals
 * from that list.
 */
#include "game/presentation/effects/trail_group_controller.h"

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

using engine::TrailRenderer;

void TrailGroupController::OnStart() {
  baseTimes.clear();
  for (const engine::Ref<TrailRenderer>& trail : trails) {
    baseTimes.push_back(trail ? trail->time : 0);
    if (trail) trail->time = 0;
  }
  SetIsOn(false);
}

void TrailGroupController::TurnOnInstant() {
  for (size_t i = 0; i < trails.size(); ++i)
    if (trails[i]) trails[i]->time = BaseTime(i);
  SetIsOn(true);
}

void TrailGroupController::TurnOffInstant() {
  for (const engine::Ref<TrailRenderer>& trail : trails)
    if (trail) trail->time = 0;
  SetIsOn(false);
}

engine::Routine TrailGroupController::Fade(float targetMultiplier) {
  float elapsed = 0;
  std::vector<float> start;
  start.reserve(trails.size());
  // Fixed starting points make the fade linear: from 2 s to 0, half-way through the duration k is
  // 0.5 and the time is 1 s.
  for (const engine::Ref<TrailRenderer>& trail : trails) start.push_back(trail ? trail->time : 0);
  // Copied so that a change of the field during the fade does not make it jump.
  const float duration = fadeDuration;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    const float k = engine::math::Clamp01(elapsed / duration);
    for (size_t i = 0; i < trails.size() && i < start.size(); ++i)
      if (trails[i]) trails[i]->time = start[i] + (BaseTime(i) * targetMultiplier - start[i]) * k;
    co_await engine::NextFrame();
  }
  // Covers a duration of 0, where the loop does not run, and trails added since the fade began.
  for (size_t i = 0; i < trails.size(); ++i)
    if (trails[i]) trails[i]->time = targetMultiplier > 0 ? BaseTime(i) : 0;
  FadeEnded();
}

void TrailGroupController::Bind(engine::TypeBuilder<TrailGroupController>& t) {
  t.Field("trails", &TrailGroupController::trails);
  t.Field("fadeDuration", &TrailGroupController::fadeDuration);
  t.Field("baseTimes", &TrailGroupController::baseTimes).Private();
}

SKATE_REGISTER_TYPE(TrailGroupController)

}  // namespace skate
