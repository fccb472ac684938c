#pragma once
// Brings a knocked-off racer back: revive() puts the racer's body at rest 15 m above the track
// centre some way behind where it fell (reviveBackwardPercent of the whole track's parameter range,
// never before t = 0.02), facing along the track, and makes the track follower search for its
// nearest point afresh. The place comes from the follower's nearest point or, when it knows none,
// from its last automatic checkpoint; when the track cannot give the position either, the
// checkpoint's position and direction are taken.
//
// At its first frame it spaces the follower's automatic checkpoints: every 360 units of counted
// distance on the player's racer, every 10 on the others.
//
// Without its racer, track follower or the racer's body, revive() does nothing (warned once); while
// the follower has no track yet it does nothing, quietly. Logs under "[Death] ".

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "game/race/reference_warnings.h"

namespace skate {

class SplineTripProcessor;

class Death : public engine::Behaviour {
  SKATE_TYPE(Death, engine::Behaviour)

 public:
  static constexpr float kMainCheckpointDistance = 360;   // counted distance between the player's checkpoints
  static constexpr float kOtherCheckpointDistance = 10;   // the same for computer racers
  static constexpr float kMinReviveT = 0.02f;             // the earliest track parameter revived at

  engine::Ref<engine::SceneObject> player;               // the racer's root, which carries the body moved
  engine::Ref<SplineTripProcessor> splineTripProcessor;  // the racer's track follower
  bool isMain = false;                                   // the player's racer
  float reviveBackwardPercent = 0.2f;  // 0 to 0.5: fraction of the whole track's t range to go back
  float reviveHeightOffset = 15;       // metres above the track centre where the racer is put

  void revive();

  static void Bind(engine::TypeBuilder<Death>& t);

 protected:
  void OnStart() override;

 private:
  // The temporary listeners of the follower's answers to Evaluate.
  void TakePosition(engine::Vec3 position) { revivePosition_ = position; }
  void TakeDirection(engine::Vec3 direction) { reviveDirection_ = direction; }

  engine::Vec3 revivePosition_{0.0f};
  engine::Vec3 reviveDirection_{0, 0, 1};
  ReferenceWarnings warnings_;
};

}  // namespace skate
