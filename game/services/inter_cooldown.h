#pragma once
// Whether a capped action may happen now, and a cooldown of a given length of game time after it
// has happened. Built for spacing interstitials, but holds no ad logic and nothing calls it (the
// ad manager's own countdown does the capping in use). The cooldown adds up frame times, so it
// stands still while the time scale is 0.
//
// One instance, kept across scene loads; a later one destroys its own object.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace skate {

class InterCooldown : public engine::Behaviour {
  SKATE_TYPE(InterCooldown, engine::Behaviour)

 public:
  static InterCooldown* Ins() { return ins_.get(); }

  // No cooldown is running.
  bool CanShow() const { return _ready; }
  // Starts a cooldown of capSeconds, stopping one that is running. A length of 0 or less ends
  // within the call.
  void StartCooldown(float capSeconds);

  static void Bind(engine::TypeBuilder<InterCooldown>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine Cooldown(float capSeconds);

  engine::RoutineHandle _co;
  bool _ready = true;

  static inline engine::Ref<InterCooldown> ins_;
};

}  // namespace skate
