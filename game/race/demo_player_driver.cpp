#include "game/race/demo_player_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_container.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/finish.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

void DemoPlayerDriver::OnStart() {
  if (!mover || !follower) {
    engine::Log::Warning("[DemoRace] '" + name() + "' needs the player's mover and track follower; it steers nothing",
                         this);
    return;
  }
  mover->isAutoCenterSpline = true;
  finish_ = mover->sceneObject().GetComponentInChildren<Finish>();
}

void DemoPlayerDriver::OnFixedStep() {
  ZIVOMoveWithAccelerationRB* m = mover.get();
  const SplineTripProcessor* f = follower.get();
  if (!m || !f || m->isPause || !f->IsDataValid()) return;
  if (const Finish* finish = finish_.get(); finish && finish->IsFinished()) return;

  const Vec3 position = m->transform().position();
  const float side = f->GetCachedSideDist();
  if (avoiding_) {
    // Passed once the obstacle's centre lies far enough behind the racer along the track.
    const bool gone = !obstacle_;
    if (gone || glm::dot(obstacleCentre_ - position, f->GetCachedTangentW()) < -passedDistance) {
      avoiding_ = false;
      obstacle_.reset();
    }
  }
  LookAhead(position, side);
  m->Move(Vec2(StickFor(TargetSideDistance()), 1));
}

void DemoPlayerDriver::LookAhead(const Vec3& position, float side) {
  const SplineTripProcessor& f = *follower;
  // From the lane it is heading for, so that an obstacle in the pass lane is seen in time.
  const Vec3 origin = position + f.GetCachedRightW() * (TargetSideDistance() - side) + f.GetCachedUpW() * castHeight;
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(origin, castRadius, f.GetCachedTangentW(), hit, lookAhead, obstacleLayer)) return;
  if (!hit.collider || hit.collider == obstacle_.get()) return;
  // A nearer obstacle than the one being passed comes first.
  if (avoiding_ && glm::dot(obstacleCentre_ - position, f.GetCachedTangentW()) <= hit.distance) return;
  PlanPass(*hit.collider, side);
}

float DemoPlayerDriver::SideDistanceOnTrack(const Vec3& point) const {
  const SplineTripProcessor& f = *follower;
  const SplineTripMerger* track = f.data.get();
  if (!track || !track->mergedContainer) return glm::dot(f.GetCachedRightW(), point - f.GetCachedSplineCenter());
  // The frame where the obstacle stands, not the racer's: seen from a bend the two differ.
  CachedSplinePoint nearest;
  int index = -1;
  track->FindNearestPointFromCache(point, -1, nearest, index);
  if (index < 0) return glm::dot(f.GetCachedRightW(), point - f.GetCachedSplineCenter());
  const engine::Transform& frame = track->mergedContainer->transform();
  const Vec3 centre = math::TransformPoint(frame.localToWorldMatrix(), nearest.position);
  const Vec3 right = math::Normalized(
      math::Cross(math::Rotate(frame.rotation(), nearest.tangent), math::Rotate(frame.rotation(), nearest.up)));
  return glm::dot(right, point - centre);
}

void DemoPlayerDriver::PlanPass(const engine::Collider& obstacle, float side) {
  const SplineTripProcessor& f = *follower;
  const engine::Bounds box = obstacle.bounds();
  const Vec3 right = f.GetCachedRightW();
  const Vec3 extents = box.extents;
  // Half the box's width across the track (its axis-aligned bounds: never narrower than the box).
  const float halfWidth = std::fabs(right.x) * extents.x + std::fabs(right.y) * extents.y + std::fabs(right.z) * extents.z;
  const float obstacleSide = SideDistanceOnTrack(box.center);
  const float limit = std::max(0.0f, f.GetCachedRadius() - edgeMargin);
  const float offset = halfWidth + passClearance;
  const float toLeft = obstacleSide + offset, toRight = obstacleSide - offset;
  const bool leftFits = std::fabs(toLeft) <= limit, rightFits = std::fabs(toRight) <= limit;
  float lane;
  if (leftFits && rightFits)
    lane = std::fabs(toLeft - side) <= std::fabs(toRight - side) ? toLeft : toRight;  // the shorter move
  else if (leftFits || rightFits)
    lane = leftFits ? toLeft : toRight;
  else  // a road too narrow for either: squeeze past on the side with more room
    lane = std::clamp(limit - obstacleSide > obstacleSide + limit ? toLeft : toRight, -limit, limit);
  avoiding_ = true;
  obstacle_ = const_cast<engine::Collider*>(&obstacle);
  obstacleCentre_ = box.center;
  passLane_ = lane;
}

float DemoPlayerDriver::StickFor(float sideDistance) const {
  // The mover holds its racer where side distance - lane origin = -gain × stick x, with the lateral
  // gain its handling gives; the lane origin is the track centre here.
  const float gain = (mover->handle - 5) * 0.25f + 6;
  return gain > 0 ? std::clamp(-sideDistance / gain, -1.0f, 1.0f) : 0.0f;
}

void DemoPlayerDriver::Bind(engine::TypeBuilder<DemoPlayerDriver>& t) {
  t.Attr(engine::Behaviour::kExecutionOrderAttribute, engine::Value(kExecutionOrder));
  using D = DemoPlayerDriver;
  t.Field("mover", &D::mover);
  t.Field("follower", &D::follower);
  t.Field("obstacleLayer", &D::obstacleLayer);
  t.Field("lookAhead", &D::lookAhead);
  t.Field("castRadius", &D::castRadius);
  t.Field("castHeight", &D::castHeight);
  t.Field("passClearance", &D::passClearance);
  t.Field("edgeMargin", &D::edgeMargin);
  t.Field("passedDistance", &D::passedDistance);
  t.Field("avoiding", &D::avoiding_).Private();
  t.Field("passLane", &D::passLane_).Private();
}

SKATE_REGISTER_TYPE(DemoPlayerDriver)

}  // namespace skate
