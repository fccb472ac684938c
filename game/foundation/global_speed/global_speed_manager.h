#pragma once
// Holds the game's one speed multiplier and hands it to the objects that follow it. Node adapters
// join it to each object's UpdateGlobalSpeed relay: a change reaches every relay through
// trigger_on_global_speed_changed, and a freshly enabled relay asks for the current value with its
// own object (applyGlobalSpeed). When created it also fixes the frame rate: vertical sync off and a
// target of 120 frames per second (a frame-rate component created later overrides it).

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "game/foundation/global_speed/i_global_speed.h"

namespace skate {

class GlobalSpeedManager : public engine::Behaviour, public IGlobalSpeed {
  SKATE_TYPE(GlobalSpeedManager, engine::Behaviour)

 public:
  static constexpr int kTargetFrameRate = 120;

  float Speed = 1.0f;  // the global multiplier
  engine::Callback<float> trigger_on_global_speed_changed;

  float GetSpeed() const override { return Speed; }
  void SetSpeed(float speed) override { Speed = speed; }

  // Stores the new speed, then announces it.
  void updateGlobalSpeed(float newSpeed);
  void applyGlobalSpeed(IGlobalSpeed& obj);
  // Every component of the object (not of its children) that follows the global speed. A missing
  // object is an error of the caller: it throws std::invalid_argument.
  void applyGlobalSpeed(engine::SceneObject* obj);

  static void Bind(engine::TypeBuilder<GlobalSpeedManager>& t);

 protected:
  void OnCreate() override;
};

// Sets `speed` on every component of the object that follows the global speed.
void SetGlobalSpeedOn(engine::SceneObject& obj, float speed);

}  // namespace skate
