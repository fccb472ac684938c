#pragma once
// Deals a fixed damage to one ZIVOHealth: a single hit, or, with a duration, one hit a second of
// scaled game time (ceil(duration) hits, the first at once). Every hit is reported even when the
// target is already dead; the end of every run is reported by the four dead callbacks, whether or not
// the target died. A node adapter forwards OnDeadSelf (the dealer's own object) onto the event bus.
// While a run is going, further dealDamage calls are ignored, not queued.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"
#include "game/behaviours/zivo_health.h"

class ZIVODamageDealer : public engine::Behaviour {
  SKATE_TYPE(ZIVODamageDealer, engine::Behaviour)

 public:
  engine::Ref<ZIVOHealth> targetHealth;  // default target of dealDamage()
  int damage = 10;                       // per hit
  float duration = 0;                    // seconds of a run; 0 or less: a single hit
  bool isDealing = false;                // a run is in progress (shown, not an input)

  engine::Callback<engine::Vec3> OnDealDamagePosition;       // the dealer's own position
  engine::Callback<engine::SceneObject*> OnDealDamageSelf;   // the dealer's object
  engine::Callback<engine::SceneObject*> OnDealDamageOther;  // the target's object
  engine::Callback<int> OnDealDamageHealth;                  // the target's health after the hit
  engine::Callback<int> OnDealDamageDamage;
  engine::Callback<engine::Vec3> OnDeadPosition;  // end of a run: the dealer's position
  engine::Callback<engine::SceneObject*> OnDeadSelf;
  engine::Callback<engine::SceneObject*> OnDeadOther;  // the target's object, none once it is gone
  engine::Callback<int> OnDeadDamage;

  // The first ZIVOHealth on the object itself or else on one of its active descendants.
  void dealDamage(engine::SceneObject* targetGO);
  void dealDamage(ZIVOHealth* obj);
  void dealDamage();

  static void Bind(engine::TypeBuilder<ZIVODamageDealer>& t);

 protected:
  void OnDisable() override;

 private:
  engine::Routine DealRoutine(engine::Ref<ZIVOHealth> target);
  void Hit(const engine::Ref<ZIVOHealth>& target);
  void EndRun(const engine::Ref<ZIVOHealth>& target);

  engine::RoutineHandle dealRoutine;
};
