/*
 * Makes one random draw per call and invokes the wired event when the draw does not exceed the
 * chance.
 */
#include "game/presentation/widgets/random_single_event.h"

#include "engine/core/random.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void RandomSingleEvent::TryRandom() {
  // The draw is made whatever the chance is, so even a call that cannot be expected to fire moves
  // the shared generator on.
  if (engine::Random::Shared().value() <= chance) onEvent.Invoke();
}

void RandomSingleEvent::Bind(engine::TypeBuilder<RandomSingleEvent>& t) {
  t.Field("chance", &RandomSingleEvent::chance).Range(0.0f, 1.0f);
  t.Field("onEvent", &RandomSingleEvent::onEvent);
  t.Method("TryRandom", &RandomSingleEvent::TryRandom);
}

SKATE_REGISTER_TYPE(RandomSingleEvent)

}  // namespace skate
