#pragma once
// The ad manager. So far it carries its single instance and the day capping that the race data
// center hands the days played to; the ad formats, gates and countdown belong to the ad manager's
// own work.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace skate {

class MaxInstances : public engine::Behaviour {
  SKATE_TYPE(MaxInstances, engine::Behaviour)

 public:
  // The ad manager: the first one created, or none before.
  static MaxInstances* Ins() { return ins_.get(); }

  // Sets the interstitial interval for the given play day.
  void UpdateInterCappingByDay(int dayPlayed);

  static void Bind(engine::TypeBuilder<MaxInstances>& t);

 protected:
  void OnCreate() override;

 private:
  static engine::Ref<MaxInstances> ins_;
};

}  // namespace skate
