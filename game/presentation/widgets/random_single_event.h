#pragma once
// Raises an editor-wired event by chance: a random value in [0, 1] at most `chance` fires it.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"

namespace skate {

class RandomSingleEvent : public engine::Behaviour {
  SKATE_TYPE(RandomSingleEvent, engine::Behaviour)

 public:
  float chance = 0.3f;  // 0..1; 0 still fires on a draw of exactly 0, 1 always fires
  engine::WiredEvent<> onEvent;

  // Draws from the game's shared generator, so one seed gives one run.
  void TryRandom();

  static void Bind(engine::TypeBuilder<RandomSingleEvent>& t);
};

}  // namespace skate
