#pragma once
// Shakes its object in its local plane with a circular wobble that starts at the top of its circle
// and shrinks linearly to nothing over `duration` of game time. A request during a shake restarts
// its clock with the new amplitude. The rest position is taken each time the component is enabled,
// so the object must rest there when a shake starts.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class ZIVOBuzzEffect : public engine::Behaviour {
  SKATE_TYPE(ZIVOBuzzEffect, engine::Behaviour)

 public:
  float duration = 1;       // seconds of game time
  float magnitude = 0.1f;   // local units: amplitude of a full shake
  float frequency = 20;     // turns per second

  void Buzz() { Shake(magnitude); }
  void MiniBuzz() { Shake(magnitude / 3); }
  void SuperMiniBuzz() { Shake(magnitude * 0.25f); }

  bool IsBuzzing() const;
  float CurrentMagnitude() const { return currentMagnitude; }

  static void Bind(engine::TypeBuilder<ZIVOBuzzEffect>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Shake(float amplitude);
  engine::Routine BuzzCoroutine();

  engine::Vec3 originalPos{0.0f};  // local rest position, taken at each enable
  engine::RoutineHandle buzzRoutine;
  float currentMagnitude = 0;
  float elapsed = 0;  // seconds into the shake
};

}  // namespace skate
