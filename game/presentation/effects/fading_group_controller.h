#pragma once
// What the particle and trail groups share: the on/off state and the one running fade. A fade
// toward full strength (multiplier 1) or toward nothing (0) replaces a running one, so a reversal
// half-way goes on from the group's current values; each group says how it fades.

#include "engine/routine/routine.h"
#include "game/presentation/effects/fx_controller_base.h"

namespace skate {

class FadingGroupController : public FXControllerBase {
  SKATE_TYPE(FadingGroupController, FXControllerBase)

 public:
  void FadeIn() override;
  void FadeOut() override;
  bool IsOn() const override { return isOn; }
  bool IsFading() const;

  static void Bind(engine::TypeBuilder<FadingGroupController>& t);

 protected:
  void SetIsOn(bool on) override { isOn = on; }
  // The group's fade routine toward targetMultiplier; it ends with FadeEnded().
  virtual engine::Routine Fade(float targetMultiplier) = 0;
  void FadeEnded() { fadeCoroutine = {}; }

 private:
  void StartFade(float targetMultiplier);

  engine::RoutineHandle fadeCoroutine;
  bool isOn = false;
};

}  // namespace skate
