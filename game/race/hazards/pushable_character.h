#pragma once
// A racer that can be knocked off its board, by the player's pusher (PushBy) or on its own
// (PushByNothing, which the scene joins to a fall, such as the track follower's report of leaving
// the safe radius). A knock-off switches the lane avoidance and the main collider off, turns the
// character into a ragdoll, launches the racer's body and the ragdoll's hips with a velocity change
// of pushForce x 30 along the launch direction (whatever their mass), halts and switches off the
// mover and the track follower, and after a delay of game time (10 s after a pusher, 3 s after a
// fall) brings the racer back through its Death: restored one frame, then mover, follower and main
// collider on again. A second request while knocked off is ignored.
//
// Events: onDeath and then onDeathBy or onDeathSelf when a knock-off starts; onReset at the very end
// of the revive after a fall, with mover and follower already on.
//
// Every reference but the lane avoidance (empty on the player) and the two objects re-activated at
// revive is expected: a missing one is warned about once and its step is skipped. Logs under
// "[PushableCharacter] ".

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/callback.h"
#include "engine/routine/routine.h"
#include "game/race/reference_warnings.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class SimpleAIAvoid;
class ZIVOMoveWithAccelerationRB;
class ZIVORagdollBlender;

namespace skate {

class Death;
class SplineTripProcessor;

class PushableCharacter : public engine::Behaviour {
  SKATE_TYPE(PushableCharacter, engine::Behaviour)

 public:
  // The launch's velocity change per unit of pushForce, in m/s.
  static constexpr float kLaunchScale = 30;

  engine::Ref<ZIVOMoveWithAccelerationRB> mover;
  engine::Ref<SplineTripProcessor> splineTripProcessor;
  engine::Ref<engine::Rigidbody> targetRigidbody;    // the racer's main body, launched
  engine::Ref<ZIVORagdollBlender> ragdollBlender;    // switches the character to ragdoll and back
  engine::Ref<engine::Rigidbody> hipsRigidbody;      // the ragdoll's hips, launched like the main body
  engine::Ref<SimpleAIAvoid> simpleAI;               // the lane avoidance; empty on the player
  engine::Ref<engine::Collider> mainCollider;        // off while knocked off
  engine::Ref<engine::Transform> childToUnparent;    // its object is switched on again at revive
  engine::Ref<engine::SceneObject> parentToDestroy;  // switched on again at revive
  engine::Ref<Death> death;                          // puts the racer back on the track
  float destroyDelayByOther = 10;    // seconds of game time before the revive after a pusher
  float destroyDelayByNothing = 3;   // seconds of game time before the revive after a fall
  float pushForce = 10;              // launch strength: a velocity change of pushForce x 30 m/s

  engine::Callback<> onDeath;      // any knock-off starts
  engine::Callback<> onDeathBy;    // knocked off by a pusher
  engine::Callback<> onDeathSelf;  // fell on its own
  engine::Callback<> onReset;      // the revive after a fall has ended

  void PushBy(engine::Rigidbody* pusher);
  void PushByNothing();
  void ResetBeforePush();

  bool IsPushing() const { return isPushing; }

  static void Bind(engine::TypeBuilder<PushableCharacter>& t);

 private:
  void DisableAI();
  // The knock-off proper: collider off, ragdoll on, both bodies launched along `launch`, mover
  // halted and off, follower off.
  void KnockOff(const engine::Vec3& launch);
  void Launch(const engine::Ref<engine::Rigidbody>& body, int slot, std::string_view field,
              const engine::Vec3& launch);
  engine::Routine DestroyAndReviveAfterDelay(float delay, bool invokeReset);
  // The reference is set; warns once when it is not.
  template <class T>
  bool Has(const engine::Ref<T>& ref, int slot, std::string_view field, std::string_view skipped);
  static void Raise(const engine::Callback<>& event) {
    if (event.HasSubscribers()) event.Raise();
  }

  bool isPushing = false;  // a knock-off is in progress
  ReferenceWarnings warnings_;
};

}  // namespace skate
