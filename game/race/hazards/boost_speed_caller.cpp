/*
 * Passes a touch on to the racer's own mover as a boost request. The pad keeps no record of
 * earlier calls, so each one asks for the same amount and the mover decides what comes of it.
 */
#include "game/race/hazards/boost_speed_caller.h"

#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/shown_name.h"

namespace skate {

void BoostSpeedCaller::BoostSpeed(engine::SceneObject* obj) {
  if (!obj) return;
  const std::string who = ShownName(obj->name());
  engine::Log::Info("BoostSpeedCaller nhận được gọi từ " + who, this);
  auto* mover = obj->GetComponent<ZIVOMoveWithAccelerationRB>();
  // The mover is looked for on obj itself, so passing one of the racer's child objects ends here
  // without a boost.
  if (!mover) {
    engine::Log::Warning("Cha của " + who + " không có ZIVOMoveWithAccelerationRB", this);
    return;
  }
  engine::Log::Info("Gọi BoostSpeed cho " + who + " từ " + who, this);
  mover->BoostSpeed(boostAmount);
}

void BoostSpeedCaller::Bind(engine::TypeBuilder<BoostSpeedCaller>& t) {
  t.Field("boostAmount", &BoostSpeedCaller::boostAmount).Private();
  t.Method("BoostSpeed", &BoostSpeedCaller::BoostSpeed, {"obj"});
}

SKATE_REGISTER_TYPE(BoostSpeedCaller)

}  // namespace skate
