/*
 * Rotates its object a little on each update, scaled by the frame time so that the speed does not
 * depend on the frame rate.
 */
#include "game/presentation/widgets/loading_spinner.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void LoadingSpinner::OnUpdate() {
  // The minus sign makes the turn clockwise; at 270 degrees per second a frame of 0.02 s turns 5.4
  // degrees.
  transform().Rotate(engine::math::kForward, -speed * engine::Time::deltaTime(), engine::Space::Self);
}

void LoadingSpinner::Bind(engine::TypeBuilder<LoadingSpinner>& t) { t.Field("speed", &LoadingSpinner::speed); }

SKATE_REGISTER_TYPE(LoadingSpinner)

}  // namespace skate
