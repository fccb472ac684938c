#pragma once
// Sits on a racer and sorts what the racer touched (the scene joins a contact or trigger callback
// of the racer to IsObstacle). An object on the obstacle layers slows the racer: by the obstacle's
// DeBuff percent when it has one (slow-downs add up and do nothing while the racer boosts), or
// softly to a multiplier of -0.1 otherwise (also while boosting). An object on the ripper layers
// is only announced. The obstacle layers are looked at first.
//
// Without a mover the announcement still goes out and the slow-down is skipped (warned once).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/value.h"
#include "game/race/reference_warnings.h"

class ZIVOMoveWithAccelerationRB;

namespace skate {

class ObstacleDetector : public engine::Behaviour {
  SKATE_TYPE(ObstacleDetector, engine::Behaviour)

 public:
  engine::LayerMask obstacleLayer;        // layers of objects that slow the racer
  engine::LayerMask obstacleRipperLayer;  // layers of objects that are only announced
  engine::Ref<ZIVOMoveWithAccelerationRB> mover;  // the racer's mover

  engine::Callback<engine::SceneObject*> OnObstacleDetected;        // the obstacle touched
  engine::Callback<engine::SceneObject*> OnObstacleRipperDetected;  // the ripper touched

  // Whether `other` lies on one of the two layer masks.
  bool IsObstacle(engine::SceneObject* other);

  static void Bind(engine::TypeBuilder<ObstacleDetector>& t);

 private:
  void SlowDown(engine::SceneObject& obstacle);

  ReferenceWarnings warnings_;
};

}  // namespace skate
