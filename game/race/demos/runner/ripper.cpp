/*
 * Destroys the whole scene object of any collider that enters, not just the collider.
 */
#include "game/race/demos/runner/ripper.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void Ripper::OnTriggerEnter(engine::Collider& other) { world().Destroy(&other.sceneObject()); }

SKATE_REGISTER_TYPE(Ripper)

}  // namespace skate
