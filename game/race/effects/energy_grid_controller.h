#pragma once
// Plays a timed highlight on a material whose shader draws an energy grid: it hands the shader the
// start time on the game clock and the three durations, switches the grid keyword on and switches
// it off again after effectDuration. The visible fade in and out is the shader's work. A new
// highlight restarts it; disabling or destroying the component switches it off.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/material.h"
#include "engine/routine/routine.h"

namespace skate {

class EnergyGridController : public engine::Behaviour {
  SKATE_TYPE(EnergyGridController, engine::Behaviour)

 public:
  static constexpr const char* kGridKeyword = "_ENERGY_GRID";
  static constexpr const char* kGridDuration = "_GridDuration";
  static constexpr const char* kGridFadeIn = "_GridFadeIn";
  static constexpr const char* kGridFadeOut = "_GridFadeOut";
  static constexpr const char* kGridStartTime = "_GridStartTime";
  static constexpr const char* kGridLoop = "_GridLoop";

  // The energy-grid material; when empty, the renderer's own material copy is taken at the first frame.
  engine::Ref<engine::Material> gridMaterial;
  float effectDuration = 3;   // 0.5..5 seconds of game time
  float fadeInTime = 0.3f;    // 0.1..1 seconds, for the shader
  float fadeOutTime = 0.4f;   // 0.1..1 seconds, for the shader

  void Highlight();
  void DisableEffect();
  bool IsEffectActive() const { return isEffectActive; }
  float CurrentEffectTime() const { return currentEffectTime; }

  static void Bind(engine::TypeBuilder<EnergyGridController>& t);

 protected:
  void OnStart() override;
  void OnDisable() override { DisableEffect(); }
  void OnDestroy() override { DisableEffect(); }

 private:
  void WriteSettings();
  engine::Routine HighlightRoutine();

  bool isEffectActive = false;
  float currentEffectTime = 0;  // seconds since the highlight started
  engine::RoutineHandle currentEffectCoroutine;
};

}  // namespace skate
