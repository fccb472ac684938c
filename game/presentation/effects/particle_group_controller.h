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
#include "game/presentation/effects/fading_group_controller.h"

namespace skate {

class ParticleGroupController : public FadingGroupController {
  SKATE_TYPE(ParticleGroupController, FadingGroupController)

 public:
  std::vector<engine::Ref<engine::ParticleSystem>> particles;  // the group; empty entries are skipped
  float fadeDuration = 1;  // seconds of game time

  void TurnOnInstant() override;
  void TurnOffInstant() override;

  // The authored rates by list index (0 for empty entries), taken at the first frame.
  const std::vector<float>& BaseRates() const { return baseRates; }

  static void Bind(engine::TypeBuilder<ParticleGroupController>& t);

 protected:
  void OnStart() override;
  engine::Routine Fade(float targetMultiplier) override;

 private:
  std::vector<float> baseRates;  // particles per second, by list index
};

}  // namespace skate
