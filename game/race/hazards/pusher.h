#pragma once
// The player's push: when the scene reports that the player touched another racer (Push, joined to
// a contact or trigger callback of the player's racer), a racer lying in the 75-degree cone either
// side of the player's forward is knocked off through the first active PushableCharacter on it or
// below it. A racer outside the cone, or standing exactly where the player stands, is only a hit.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

namespace engine {
class Rigidbody;
}

namespace skate {

class Pusher : public engine::Behaviour {
  SKATE_TYPE(Pusher, engine::Behaviour)

 public:
  // cos 75°: the smallest dot of the forward and the unit direction to a racer that is pushed.
  static constexpr float kFrontConeCos = 0.25881907f;

  engine::Ref<engine::Rigidbody> pusherRigidbody;  // the pusher's body; the own object's unless set

  engine::Callback<> onPush;     // a push succeeded
  engine::Callback<> onJustHit;  // the touched racer was outside the front cone

  void Push(engine::SceneObject* target);

  static void Bind(engine::TypeBuilder<Pusher>& t);

 protected:
  void OnCreate() override;
};

}  // namespace skate
