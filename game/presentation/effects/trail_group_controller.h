#pragma once
// Fades a group of trail renderers in and out by their trail length in time. At its first frame it
// notes each trail's authored time and shortens every trail to nothing: the group starts off. A
// fade runs in a straight line from the times at its start to the goal (the authored times, or 0)
// over fadeDuration of game time and then sets the goal exactly. A new fade replaces a running one
// from the current times.
//
// The instant switches set the times at once and leave a running fade alone, as for particles.

#include <vector>

#include "engine/render/trail_renderer.h"
#include "game/presentation/effects/fading_group_controller.h"

namespace skate {

class TrailGroupController : public FadingGroupController {
  SKATE_TYPE(TrailGroupController, FadingGroupController)

 public:
  std::vector<engine::Ref<engine::TrailRenderer>> trails;  // the group; empty entries are skipped
  float fadeDuration = 3;  // seconds of game time

  void TurnOnInstant() override;
  void TurnOffInstant() override;

  // The authored times by list index (0 for empty entries), taken at the first frame.
  const std::vector<float>& BaseTimes() const { return baseTimes; }

  static void Bind(engine::TypeBuilder<TrailGroupController>& t);

 protected:
  void OnStart() override;
  engine::Routine Fade(float targetMultiplier) override;

 private:
  float BaseTime(size_t i) const { return i < baseTimes.size() ? baseTimes[i] : 0; }

  std::vector<float> baseTimes;  // seconds, by list index
};

}  // namespace skate
