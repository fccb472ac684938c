#pragma once
// Pulls its own object back along its local depth axis while switched on and eases it home when
// switched off: a camera holder that backs off during a boost. The switch comes from the event
// graph; the easing runs every frame in game time.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class ZivoCameraAutoBackwalk : public engine::Behaviour {
  SKATE_TYPE(ZivoCameraAutoBackwalk, engine::Behaviour)

 public:
  float backDistance = 5;  // local units along -z
  float moveSpeed = 5;     // per second: easing rate
  engine::Vec3 originalLocalPos{0.0f};  // the local position at the first frame
  engine::Vec3 targetLocalPos{0.0f};
  bool isActive = false;

  void StartBackwalk() { SetBackwalkActive(true); }
  void StopBackwalk() { SetBackwalkActive(false); }
  void SetBackwalkActive(bool on);

  static void Bind(engine::TypeBuilder<ZivoCameraAutoBackwalk>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace skate
