/*
 * Sorts a touched object by its layer and turns an obstacle hit into a slow-down. IsObstacle
 * announces the hit first and then calls SlowDown, which picks the reduction and passes it to the
 * mover. The result tells the caller that one of the masks matched, not that the racer was slowed.
 */
#include "game/race/hazards/obstacle_detector.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/hazards/de_buff.h"
#include "game/race/shown_name.h"

namespace skate {

namespace {
// The player's racer root carries this name; its contacts are traced in the log.
constexpr const char* kPlayerName = "Player";
}  // namespace

bool ObstacleDetector::IsObstacle(engine::SceneObject* other) {
  const engine::SceneObject* parent = sceneObject().parent();
  // The name is checked on the parent, since this component sits below the racer's root. Tracing
  // comes before the null check, so an empty contact is logged too.
  if (parent && parent->name() == kPlayerName)
    engine::Log::Info("debug____" + (other ? ShownName(other->ToString()) : std::string()), this);
  if (!other) return false;
  if (obstacleLayer.Contains(other->layer())) {
    const engine::Ref<engine::SceneObject> obstacle(other);  // a listener may destroy it
    if (OnObstacleDetected.HasSubscribers()) OnObstacleDetected.Raise(other);
    // Empty when a listener has destroyed the obstacle; there is then no slow-down, but the
    // contact still counts as an obstacle.
    if (obstacle) SlowDown(*obstacle);
    return true;
  }
  if (obstacleRipperLayer.Contains(other->layer())) {
    if (OnObstacleRipperDetected.HasSubscribers()) OnObstacleRipperDetected.Raise(other);
    return true;
  }
  return false;
}

void ObstacleDetector::SlowDown(engine::SceneObject& obstacle) {
  if (!warnings_.Present(mover, 0, "[ObstacleDetector] ", ShownName(name()), "mover", "obstacles do not slow the racer",
                         this))
    return;
  // Outside a boost, a percent of 30 takes 0.3 off the multiplier, and a second such hit another
  // 0.3.
  if (const DeBuff* debuff = obstacle.GetComponent<DeBuff>())
    mover->ReduceSpeed(debuff->percent);
  else
    mover->ReduceSpeedSoft();
}

void ObstacleDetector::Bind(engine::TypeBuilder<ObstacleDetector>& t) {
  t.Field("obstacleLayer", &ObstacleDetector::obstacleLayer);
  t.Field("obstacleRipperLayer", &ObstacleDetector::obstacleRipperLayer);
  t.Field("mover", &ObstacleDetector::mover);
  t.Event("OnObstacleDetected", &ObstacleDetector::OnObstacleDetected);
  t.Event("OnObstacleRipperDetected", &ObstacleDetector::OnObstacleRipperDetected);
  t.Method("IsObstacle", &ObstacleDetector::IsObstacle, {"other"});
}

SKATE_REGISTER_TYPE(ObstacleDetector)

}  // namespace skate
