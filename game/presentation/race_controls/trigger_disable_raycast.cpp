/*
 * Switches off the ground raycast of a board for a set time when it enters this object's trigger,
 * and warns at creation if no collider is there to be entered.
 */
#include "game/presentation/race_controls/trigger_disable_raycast.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

namespace skate {

void TriggerDisableRaycast::OnCreate() {
  if (!sceneObject().GetComponent<engine::Collider>())
    engine::Log::Warning("[TriggerDisableRaycast] There is no collider on this object, so no board can enter it.",
                         this);
}

// Objects without a mover pass with no effect. The duration is read at the moment of entry, so a
// changed value counts from the next entry on.
void TriggerDisableRaycast::OnTriggerEnter(engine::Collider& other) {
  // Only the mover on the entering collider's own object: a board's child colliders do not count.
  if (auto* mover = other.sceneObject().GetComponent<ZIVOMoveWithAccelerationRB>())
    mover->DisableRaycastGroundFor(disableDuration);
}

void TriggerDisableRaycast::Bind(engine::TypeBuilder<TriggerDisableRaycast>& t) {
  t.Field("disableDuration", &TriggerDisableRaycast::disableDuration)
      .Tooltip("Thời gian tắt raycast ground khi có object đi vào.");
}

SKATE_REGISTER_TYPE(TriggerDisableRaycast)

}  // namespace skate
