/*
 * Writes position and rotation straight to the object's own transform, neither touching the other,
 * and exposes both calls to reflection by name.
 */
#include "game/race/camera/camera_man.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace skate {

namespace math = engine::math;

void CameraMan::MoveTo(engine::Vec3 position) { transform().setPosition(position); }

void CameraMan::LookDirection(engine::Vec3 direction) {
  // A zero vector has no direction to normalise, so it is caught first.
  if (math::IsZero(direction)) return;
  transform().setRotation(math::LookRotation(math::Normalized(direction), math::kUp));
}

void CameraMan::Bind(engine::TypeBuilder<CameraMan>& t) {
  t.Method("MoveTo", &Self::MoveTo, {"position"});
  t.Method("LookDirection", &Self::LookDirection, {"direction"});
}

SKATE_REGISTER_TYPE(CameraMan)

}  // namespace skate
