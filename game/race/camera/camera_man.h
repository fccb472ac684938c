#pragma once
// Places its own object (a camera rig) at a position and turns it to look along a direction; the
// scene binds both to events.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class CameraMan : public engine::Behaviour {
  SKATE_TYPE(CameraMan, engine::Behaviour)

 public:
  void MoveTo(engine::Vec3 position);
  // Looks along the direction with world up as up; a zero direction keeps the current rotation.
  void LookDirection(engine::Vec3 direction);

  static void Bind(engine::TypeBuilder<CameraMan>& t);
};

}  // namespace skate
