/*
 * Moves the object around its rest position from a routine that reads its amplitude and clock from
 * fields. Because these are shared, Shake can alter a running shake without starting a second
 * routine.
 */
#include "game/presentation/effects/zivo_buzz_effect.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void ZIVOBuzzEffect::OnEnable() { originalPos = transform().localPosition(); }

void ZIVOBuzzEffect::OnDisable() {
  // Deactivation ends the shake's routine; a handle left set would make the next request only
  // restart the clock of a shake that no longer runs.
  if (!IsBuzzing()) buzzRoutine = {};
}

bool ZIVOBuzzEffect::IsBuzzing() const { return buzzRoutine && world().routines().IsRunning(buzzRoutine); }

void ZIVOBuzzEffect::Shake(float amplitude) {
  currentMagnitude = amplitude;
  if (IsBuzzing()) {
    elapsed = 0;
    return;
  }
  buzzRoutine = {};
  buzzRoutine = StartRoutine(BuzzCoroutine());
}

engine::Routine ZIVOBuzzEffect::BuzzCoroutine() {
  elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    // For a full buzz at the default settings, at 0.5 s the angle is ten whole turns and reach is
    // 0.05, so the offset is 0 in x and 0.05 in y.
    const float angle = 2 * engine::math::kPi * frequency * elapsed;
    const float reach = currentMagnitude * (1 - elapsed / duration);
    transform().setLocalPosition(originalPos + engine::Vec3(std::sin(angle) * reach, std::cos(angle) * reach, 0));
    co_await engine::NextFrame();
  }
  // Frame times seldom land exactly on the end of the shake, so the rest position is set outright
  // and no offset remains.
  transform().setLocalPosition(originalPos);
  buzzRoutine = {};
}

void ZIVOBuzzEffect::Bind(engine::TypeBuilder<ZIVOBuzzEffect>& t) {
  t.Field("duration", &Self::duration);
  t.Field("magnitude", &Self::magnitude);
  t.Field("frequency", &Self::frequency);
  t.Field("originalPos", &Self::originalPos).Private();
  t.Field("currentMagnitude", &Self::currentMagnitude).Private();
  t.Field("elapsed", &Self::elapsed).Private();
  t.Method("Buzz", &Self::Buzz);
  t.Method("MiniBuzz", &Self::MiniBuzz);
  t.Method("SuperMiniBuzz", &Self::SuperMiniBuzz);
}

SKATE_REGISTER_TYPE(ZIVOBuzzEffect)

}  // namespace skate
