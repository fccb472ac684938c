#pragma once
// The headless player: it plays the game only through injected input, as a person would. During a
// race it holds the on-screen joystick where the steering policy of the demo race says and, once a
// level, taps the nitro button on a straight (watching its advertisement first when it has no
// charges); after the
// finish it waits for the result board, claims the reward (on some levels through the multiplier
// wheel and its advertisement), waits for the coins to come in, leaves
// the board (which opens the garage on the way to the next level), buys an upgrade it can afford
// when it feels like it and leaves the garage, which starts the next level. Its choices come from
// the run's seed, drawn from a generator of its own so that the game's random stream is the same
// with or without it.
//
// It finds what to press by the objects' paths in the authored screens, reads what a person would
// read off them (prices, the coin count) and taps their centres on the screen; a screen it waits
// for and never sees leaves it waiting, which the main job reports as a stuck play-through. A notice
// that pops up over the game (the booster's unlock gift) is answered as soon as it is on top, whatever
// else is going on, and the player is not done while one waits; nothing is pressed while an
// advertisement covers the screen.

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
  bool idle() const { return step_ == Step::Idle && !Visible(kBoosterGiftClaim); }
  int upgradesBought() const { return upgradesBought_; }

 private:
  static constexpr const char* kBoosterGiftClaim = "BoosterUnlocked/Panel/Claim";
  enum class Step { Idle, Race, Result, Wheel, WheelStopped, Reward, Garage, Leaving };

  // Taps the booster gift's claim when the notice is up and nothing covers it; true when it did.
  bool ClaimBoosterGift();
  // Whether the object at that path is the first to catch a touch at its centre (nothing drawn over it).
  bool OnTop(const engine::SceneObject& object) const;
  // The joystick's direction this frame (zero when the player cannot be steered yet).
  engine::Vec2 Steer();
  void UseNitro(const engine::Vec2& steering);
  void ReleaseStick();
  void AtResult();
  void AtWheel();
  void AtWheelStopped();
  void AtReward();
  void AtGarage();
  // The object at that path if it is on screen and, for a button, interactable.
  engine::SceneObject* Visible(const std::string& path) const;
  // Taps the centre of the button at that path; false when it is not on screen.
  bool Tap(const std::string& path);
  // The whole number a label at that path shows; -1 when there is none.
  int NumberShown(const std::string& path) const;
  engine::Vec2 ScreenCentre(const engine::SceneObject& object) const;
  double now() const;
  void Next(Step step, double waitSeconds = 0);

  engine::World& world_;
  PlayReport& report_;
  std::mt19937 choices_;      // the screens' choices
  std::mt19937 raceChoices_;  // the choices made while racing, a stream apart from the screens' ones
  SteeringPolicy steering_;
  SteeringPolicy::Settings steeringSettings_;
  engine::Ref<engine::Joystick> stick_;
  bool stickHeld_ = false;
  double nitroAt_ = 0;      // not before this moment of the race
  bool nitroUsed_ = false;  // this level's nitro is spent (or asked for and used)
  bool nitroAdAsked_ = false;
  double giftTappedAt_ = -1e9;  // when the booster gift's claim was last tapped
  engine::Vec2 stickCentre_{0.0f};
  float stickRadius_ = 0;
  Step step_ = Step::Idle;
  double notBefore_ = 0;  // a person's pause before the next touch
  int wheelShown_ = -1;   // the wheel's total when its stop was tapped
  int totalSeen_ = -1;    // the board's total while it settles (the race's bonus, the claimed rows)
  double totalSteadySince_ = 0;
  int coinsSeen_ = -1;    // the coin count while the reward comes in
  double coinsSteadySince_ = 0;
  int coinsAtClaim_ = 0;
  double claimedAt_ = 0;
  bool shopped_ = false;  // this garage visit has had its look at the upgrades
  int upgradesBought_ = 0;
};

}  // namespace skate::app
