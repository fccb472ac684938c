/*
 * Writes the first argument of an incoming event into the mover on the direct parent object.
 * ExecuteNode checks the parent, the mover and the arguments in turn, and a missing one is logged
 * and leaves rotationSpeed as it was.
 */
#include "game/foundation/global_speed/moveable_object_rotation_speed_listener.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/global_speed/moveable_object.h"

namespace skate {

void MoveableObject_rotationSpeed_Listener::ExecuteNode(const engine::ValueArray& args) {
  engine::SceneObject* target = sceneObject().parent();
  if (!target) {
    engine::Log::Warning("[MoveableObject_rotationSpeed_Listener] Parent not found!", this);
    return;
  }
  auto* mover = target->GetComponent<MoveableObject>();
  if (!mover) {
    engine::Log::Warning("[MoveableObject_rotationSpeed_Listener] Parent does not have MoveableObject!", this);
    return;
  }
  // A std::exception from the conversion is logged here and does not reach the code that ran the
  // node; the field is then not assigned.
  try {
    // The array itself may be null, as it is in a button node's emission.
    if (args && !args->empty()) {
      mover->rotationSpeed = (*args)[0].asFloat();
      engine::Log::Info("[MoveableObject_rotationSpeed_Listener] Set field rotationSpeed to " + (*args)[0].ToString(),
                        this);
    } else {
      engine::Log::Warning("[MoveableObject_rotationSpeed_Listener] No arguments provided for field rotationSpeed",
                           this);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[MoveableObject_rotationSpeed_Listener] Failed to set field rotationSpeed: ") +
                           e.what(),
                       this);
  }
}

SKATE_REGISTER_TYPE(MoveableObject_rotationSpeed_Listener)

}  // namespace skate
