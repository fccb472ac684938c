#pragma once
// Fades a group of particle systems in and out by their emission rate. At its first frame it notes
// each system's authored rate over time, then silences and clears the group: the group starts off.
// A fade moves every rate toward its goal (the authored rate, or 0) from wherever it stands, in
// game time, reaching it exactly after fadeDuration; a fade out then stops the systems and lets
// their live particles die out. A new fade replaces a running one, so a reversal half-way goes on
// smoothly from the current rates.
//
// The instant switches set the rates at once and leave a running fade alone: it goes on from the
// values they set and ends with its own last step.

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "game/presentation/effects/fx_controller_base.h"

namespace skate {

class ParticleGroupController : public FXControllerBase {
  SKATE_TYPE(ParticleGroupController, FXControllerBase)

 public:
  std::vector<engine::Ref<engine::ParticleSystem>> particles;  // the group; empty entries are skipped
  float fadeDuration = 1;  // seconds of game time

  void FadeIn() override;
  void FadeOut() override;
  void TurnOnInstant() override;
  void TurnOffInstant() override;
  bool IsOn() const override { return isOn; }

  // The authored rates by list index (0 for empty entries), taken at the first frame.
  const std::vector<float>& BaseRates() const { return baseRates; }
  bool IsFading() const;

  static void Bind(engine::TypeBuilder<ParticleGroupController>& t);

 protected:
  void OnStart() override;
  void SetIsOn(bool on) override { isOn = on; }

 private:
  void StartFade(float targetMultiplier);
  engine::Routine FadeEmission(float targetMultiplier);

  engine::RoutineHandle fadeCoroutine;
  std::vector<float> baseRates;  // particles per second, by list index
  bool isOn = false;
};

}  // namespace skate
