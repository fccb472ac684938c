/*
 * Runs a material's grid highlight from a routine that times it on the game clock. OnStart finds
 * the material and puts it in the off state; Highlight then replaces any running routine with a
 * new one, and DisableEffect ends it, whether called by the routine, by a caller or on disable.
 * The handle, the active flag and the elapsed time are shared by these methods.
 */
#include "game/race/effects/energy_grid_controller.h"

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"

namespace skate {

void EnergyGridController::OnStart() {
  if (!gridMaterial) {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
      engine::Log::Error("EnergyGridController: Không tìm thấy Renderer và Material chưa được gán!", this);
      setEnabled(false);
      return;
    }
    gridMaterial = renderer->material();
  }
  WriteSettings();
  // Clears a keyword the material may have come with; it also ends a highlight begun before the
  // first frame.
  DisableEffect();
}

void EnergyGridController::WriteSettings() {
  engine::Material* m = gridMaterial.get();
  if (!m) return;
  m->SetFloat(kGridDuration, effectDuration);
  m->SetFloat(kGridFadeIn, fadeInTime);
  m->SetFloat(kGridFadeOut, fadeOutTime);
}

void EnergyGridController::Highlight() {
  if (!gridMaterial) {
    engine::Log::Warning("EnergyGridController: Material chưa được gán!", this);
    return;
  }
  // The old routine must stop first, or it would reach its own end and switch the keyword off in
  // the middle of the new highlight.
  if (currentEffectCoroutine) StopRoutine(currentEffectCoroutine);
  currentEffectCoroutine = {};
  currentEffectCoroutine = StartRoutine(HighlightRoutine());
}

engine::Routine EnergyGridController::HighlightRoutine() {
  // Written again for each highlight, so durations changed since the last one reach the shader.
  WriteSettings();
  engine::Material& m = *gridMaterial;
  const float start = engine::Time::time();
  // The same start value feeds the shader and the elapsed time below, which keeps both on one
  // clock.
  m.SetFloat(kGridStartTime, start);
  m.EnableKeyword(kGridKeyword);
  m.SetFloat(kGridLoop, 0);
  currentEffectTime = 0;
  isEffectActive = true;
  engine::Log::Info("Energy Grid Highlight triggered at " + engine::math::FormatFloat(start), this);
  for (float elapsed = 0;;) {
    // Tests the time measured in the previous pass, so the effect ends one frame after the
    // duration is reached. With 3 seconds, a frame at 3.01 still waits and the next one switches
    // off.
    if (elapsed >= effectDuration) {
      DisableEffect();
      engine::Log::Info("Energy Grid effect finished", this);
      currentEffectCoroutine = {};
      co_return;
    }
    elapsed = currentEffectTime = engine::Time::time() - start;
    co_await engine::NextFrame();
  }
}

void EnergyGridController::DisableEffect() {
  engine::Material* m = gridMaterial.get();
  if (!m) return;
  if (currentEffectCoroutine) StopRoutine(currentEffectCoroutine);
  currentEffectCoroutine = {};
  // Stopping the routine and clearing the state can be repeated; with nothing running this only
  // writes the off state again.
  m->DisableKeyword(kGridKeyword);
  isEffectActive = false;
  currentEffectTime = 0;
}

void EnergyGridController::Bind(engine::TypeBuilder<EnergyGridController>& t) {
  t.Field("gridMaterial", &Self::gridMaterial);
  // The ranges are given to the registration only; the routine and WriteSettings use the values
  // without clamping.
  t.Field("effectDuration", &Self::effectDuration).Range(0.5f, 5);
  t.Field("fadeInTime", &Self::fadeInTime).Range(0.1f, 1);
  t.Field("fadeOutTime", &Self::fadeOutTime).Range(0.1f, 1);
  t.Field("isEffectActive", &Self::isEffectActive).Private();
  t.Field("currentEffectTime", &Self::currentEffectTime).Private();
  t.Method("Highlight", &Self::Highlight);
  t.Method("DisableEffect", &Self::DisableEffect);
  t.Method("IsEffectActive", &Self::IsEffectActive);
}

SKATE_REGISTER_TYPE(EnergyGridController)

}  // namespace skate
