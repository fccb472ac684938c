/*
 * Stores one speed multiplier and hands it on by two routes: updateGlobalSpeed raises an event for
 * its subscribers, and applyGlobalSpeed writes the stored value into one follower or into those on
 * one object.
 */
#include "game/foundation/global_speed/global_speed_manager.h"

#include <stdexcept>

#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void SetGlobalSpeedOn(engine::SceneObject& obj, float speed) {
  for (IGlobalSpeed* follower : obj.GetComponents<IGlobalSpeed>()) follower->SetSpeed(speed);
}

void GlobalSpeedManager::OnCreate() {
  engine::Time::setVSyncCount(0);
  engine::Time::setTargetFrameRate(kTargetFrameRate);
}

// The store comes before the raise, so a handler that calls applyGlobalSpeed during the event
// already hands out the new value. SetSpeed, by contrast, stores without announcing.
void GlobalSpeedManager::updateGlobalSpeed(float newSpeed) {
  Speed = newSpeed;
  trigger_on_global_speed_changed.Raise(newSpeed);
}

void GlobalSpeedManager::applyGlobalSpeed(IGlobalSpeed& obj) { obj.SetSpeed(Speed); }

void GlobalSpeedManager::applyGlobalSpeed(engine::SceneObject* obj) {
  if (!obj) throw std::invalid_argument("applyGlobalSpeed needs a scene object");
  SetGlobalSpeedOn(*obj, Speed);
}

void GlobalSpeedManager::Bind(engine::TypeBuilder<GlobalSpeedManager>& t) {
  t.Implements<IGlobalSpeed>();
  t.Field("Speed", &GlobalSpeedManager::Speed);
  t.Event("trigger_on_global_speed_changed", &GlobalSpeedManager::trigger_on_global_speed_changed);
  t.Method("updateGlobalSpeed", &GlobalSpeedManager::updateGlobalSpeed, {"newSpeed"});
  t.Method("applyGlobalSpeed", engine::Overload<engine::SceneObject*>(&GlobalSpeedManager::applyGlobalSpeed), {"obj"});
}

SKATE_REGISTER_TYPE(GlobalSpeedManager)

}  // namespace skate
