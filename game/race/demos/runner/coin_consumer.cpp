/*
 * Reports a taken coin to its listeners, then destroys the target object if it still exists.
 * Without a target it only warns, and the listeners are not told.
 */
#include "game/race/demos/runner/coin_consumer.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void CoinConsumer::ConsumeSuccess() {
  if (!targetToDestroy) {
    engine::Log::Warning("⚠️ targetToDestroy chưa được gán trong Inspector!", this);
    return;
  }
  // Raised before the destruction, so listeners can still use the target.
  onCoinConsumeSuccess();
  engine::SceneObject* target = targetToDestroy.get();  // a listener may have taken it already
  if (!target) return;
  // Logged first because the name is read from the object about to be destroyed.
  engine::Log::Info("💥 Đã Destroy: " + target->name(), this);
  world().Destroy(target);
}

void CoinConsumer::Bind(engine::TypeBuilder<CoinConsumer>& t) {
  t.Field("targetToDestroy", &Self::targetToDestroy).Private().Serialized();
  t.Event("onCoinConsumeSuccess", &Self::onCoinConsumeSuccess);
  t.Method("ConsumeSuccess", &Self::ConsumeSuccess);
}

SKATE_REGISTER_TYPE(CoinConsumer)

}  // namespace skate
