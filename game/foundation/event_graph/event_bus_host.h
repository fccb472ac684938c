#pragma once
// The behaviour on which the event bus runs its paced deliveries. It lives on an object of its own,
// kept across scene loads, that no game code knows of: a delivery spread over frames ends only with
// its world, never because some game object was switched off or a scene was unloaded.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

class EventBusHost final : public engine::Behaviour {
  SKATE_TYPE(EventBusHost, engine::Behaviour)

 public:
  // Name of the host's scene object.
  static constexpr const char* kObjectName = "EventManager";

  // The host of the current world, made on first need (and made again after its object was
  // destroyed); nullptr when no world runs or the current one is being torn down.
  static EventBusHost* ForCurrentWorld();
};
