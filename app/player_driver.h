#pragma once
// The headless player: it plays the game only through injected input, as a person would. During a
// race it holds the on-screen joystick where the steering policy of the demo race says and uses
// nitro when it has it; between races it waits for each screen, claims the reward (on some levels
// spinning the wheel first), opens the garage from the upgrade prompt, buys an upgrade it can
// afford and leaves with the next level. Its choices come from the run's seed, drawn from a
// generator of its own so that the game's random stream is the same with or without it.
//
// It finds what to press by the objects' names in the authored screens and presses their centres
// on the screen; a screen it waits for and never sees leaves it waiting, which the main job
// reports as a stuck play-through.

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/race/steering_policy.h"

namespace engine {
class Joystick;
class SceneObject;
class World;
}  // namespace engine

namespace skate::app {

class PlayReport;

class PlayerDriver {
 public:
  PlayerDriver(engine::World& world, PlayReport& report, uint32_t seed);

  // Called once after every frame: looks at the screens and injects the next touches.
  void AfterFrame();

  // Nothing pending: no race under way and no screen waiting for a touch.
  bool idle() const;
  int upgradesBought() const { return upgradesBought_; }

 private:
  void Steer();
  void ReleaseStick();
  // Presses the centre of the active button of that name; false when there is none.
  bool Press(const std::string& buttonName);
  engine::Vec2 ScreenCentre(const engine::SceneObject& object) const;

  engine::World& world_;
  PlayReport& report_;
  std::mt19937 choices_;
  SteeringPolicy steering_;
  SteeringPolicy::Settings steeringSettings_;
  engine::Ref<engine::Joystick> stick_;
  bool stickHeld_ = false;
  engine::Vec2 stickCentre_{0.0f};
  float stickRadius_ = 0;
  int upgradesBought_ = 0;
};

}  // namespace skate::app
