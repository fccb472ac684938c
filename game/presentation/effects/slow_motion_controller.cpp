/*
 * Runs fade-in, hold and fade-out as one routine, which Restart replaces so that two never run
 * together. OnCreate captures the time scale and physics step, the base for the slow target, the
 * proportional step and the final restore. The fades and the held value go through Write, whose
 * false result ends the remaining stages. Destruction and quitting put the captured pair back,
 * since both values outlive this object.
 */
#include "game/presentation/effects/slow_motion_controller.h"

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

namespace math = engine::math;
using engine::Time;

namespace {

// Below this the captured time scale is a standstill: the physics step scales as from normal speed.
constexpr float kStandstill = 0.001f;

// Eases in and out, with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5 and 0.75 gives
// 0.844.
float SmoothStep01(float x) { return x * x * (3 - 2 * x); }

}  // namespace

void SlowMotionController::OnCreate() {
  originalTimeScale = Time::timeScale();
  originalFixedDeltaTime = Time::fixedDeltaTime();
}

void SlowMotionController::OnUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) SlowMotionHighlight();
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
    const bool started = SlowMotionHighlightWithChance();
    engine::Log::Info(std::string("SlowMotion Random: ") + (started ? "Activated!" : "Not activated"), this);
  }
}

void SlowMotionController::OnDestroy() { RestoreCaptured(); }

void SlowMotionController::OnApplicationQuit() { RestoreCaptured(); }

void SlowMotionController::RestoreCaptured() {
  Time::setTimeScale(originalTimeScale);
  Time::setFixedDeltaTime(originalFixedDeltaTime);
}

void SlowMotionController::SlowMotionHighlight() { Restart(false); }

bool SlowMotionController::SlowMotionHighlightWithChance() {
  const float draw = engine::Random::Shared().Range(0.0f, 100.0f);
  // With a chance of 30, a draw of 29 starts the sequence and 31 does not; at 100 no draw is
  // rejected.
  if (draw > activationChance) return false;
  SlowMotionHighlight();
  return true;
}

void SlowMotionController::StopSlowMotionImmediately() {
  if (slowMotionCoroutine) StopRoutine(slowMotionCoroutine);
  slowMotionCoroutine = {};
  RestoreCaptured();
  // A stopped routine does not reach its own last lines, so the flag is cleared here.
  isSlowMotion = false;
}

void SlowMotionController::StopSlowMotionSmooth() { Restart(true); }

void SlowMotionController::Restart(bool fadeOutOnly) {
  if (slowMotionCoroutine) StopRoutine(slowMotionCoroutine);
  slowMotionCoroutine = {};
  slowMotionCoroutine = StartRoutine(SlowMotionSequence(fadeOutOnly));
}

// With a captured step of 0.02 s and a captured time scale of 1, a scale of 0.3 gives 0.006 s. A
// captured scale near 0 is replaced by 1 as the divisor, which avoids a division by zero.
float SlowMotionController::StepFor(float scale) const {
  return originalFixedDeltaTime * scale / (originalTimeScale < kStandstill ? 1.0f : originalTimeScale);
}

bool SlowMotionController::Write(float scale) {
  if (holdsTimeScale && Time::timeScale() != writtenTimeScale) return false;
  Time::setTimeScale(scale);
  // Read back instead of copied from scale, so the next check compares like with like even if the
  // setter adjusts the value.
  writtenTimeScale = Time::timeScale();
  holdsTimeScale = true;
  if (adjustAudioPitch) Time::setFixedDeltaTime(StepFor(scale));
  return true;
}

engine::Routine SlowMotionController::SlowMotionSequence(bool fadeOutOnly) {
  // Makes the first Write unconditional: a new sequence takes over whatever time scale it finds.
  holdsTimeScale = false;
  isSlowMotion = true;
  bool holding = true;  // no other writer has taken the time scale
  if (!fadeOutOnly) {
    const float target = originalTimeScale * slowMotionPercent / 100;
    const float start = Time::timeScale();
    for (float elapsed = 0; holding && elapsed < fadeInDuration;) {
      // Unscaled time keeps the fade at its set length while the game itself slows down.
      elapsed += Time::unscaledDeltaTime();
      holding = Write(start + (target - start) * SmoothStep01(math::Clamp01(elapsed / fadeInDuration)));
      if (holding) co_await engine::NextFrame();
    }
    holding = holding && Write(target);
    if (holding) co_await engine::RealSeconds(slowMotionDuration);
  }
  const float start = Time::timeScale();
  for (float elapsed = 0; holding && elapsed < fadeOutDuration;) {
    elapsed += Time::unscaledDeltaTime();
    holding = Write(start + (originalTimeScale - start) * SmoothStep01(math::Clamp01(elapsed / fadeOutDuration)));
    if (holding) co_await engine::NextFrame();
  }
  // If holdsTimeScale is false here, this is a fade-out of zero length that wrote nothing, so
  // there is no earlier value to compare.
  if (holding && (!holdsTimeScale || Time::timeScale() == writtenTimeScale)) RestoreCaptured();
  slowMotionCoroutine = {};
  isSlowMotion = false;
}

void SlowMotionController::Bind(engine::TypeBuilder<SlowMotionController>& t) {
  t.Field("slowMotionPercent", &Self::slowMotionPercent).Range(1, 100);
  t.Field("slowMotionDuration", &Self::slowMotionDuration);
  t.Field("fadeInDuration", &Self::fadeInDuration);
  t.Field("fadeOutDuration", &Self::fadeOutDuration);
  t.Field("adjustAudioPitch", &Self::adjustAudioPitch);
  t.Field("activationChance", &Self::activationChance).Range(0, 100);
  t.Field("originalTimeScale", &Self::originalTimeScale).Private();
  t.Field("originalFixedDeltaTime", &Self::originalFixedDeltaTime).Private();
  t.Field("isSlowMotion", &Self::isSlowMotion).Private();
  t.Method("SlowMotionHighlight", &Self::SlowMotionHighlight);
  t.Method("SlowMotionHighlightWithChance", &Self::SlowMotionHighlightWithChance);
  t.Method("StopSlowMotionImmediately", &Self::StopSlowMotionImmediately);
  t.Method("StopSlowMotionSmooth", &Self::StopSlowMotionSmooth);
  t.Method("IsSlowMotion", &Self::IsSlowMotion);
}

SKATE_REGISTER_TYPE(SlowMotionController)

}  // namespace skate
