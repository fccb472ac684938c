#include "game/race/steering_policy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/spline_container.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

Vec2 SteeringPolicy::Steer(const Settings& s, const ZIVOMoveWithAccelerationRB& mover, const SplineTripProcessor& f) {
  const Vec3 position = mover.transform().position();
  const float side = f.GetCachedSideDist();
  if (avoiding_) {
    // Passed once the obstacle's centre lies far enough behind the racer along the track.
    const bool gone = !obstacle_;
    if (gone || glm::dot(obstacleCentre_ - position, f.GetCachedTangentW()) < -s.passedDistance) {
      avoiding_ = false;
      obstacle_.reset();
    }
  }
  LookAhead(s, f, position, side);
  return Vec2(StickFor(mover.handle, TargetSideDistance()), 1);
}

void SteeringPolicy::LookAhead(const Settings& s, const SplineTripProcessor& f, const Vec3& position, float side) {
  // From the lane it is heading for, so that an obstacle in the pass lane is seen in time.
  const Vec3 origin =
      position + f.GetCachedRightW() * (TargetSideDistance() - side) + f.GetCachedUpW() * s.castHeight;
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(origin, s.castRadius, f.GetCachedTangentW(), hit, s.lookAhead, s.obstacleLayer))
    return;
  if (!hit.collider || hit.collider == obstacle_.get()) return;
  // A nearer obstacle than the one being passed comes first.
  if (avoiding_ && glm::dot(obstacleCentre_ - position, f.GetCachedTangentW()) <= hit.distance) return;
  PlanPass(s, f, *hit.collider, side);
}

float SteeringPolicy::SideDistanceOnTrack(const SplineTripProcessor& f, const Vec3& point) {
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

void SteeringPolicy::PlanPass(const Settings& s, const SplineTripProcessor& f, const engine::Collider& obstacle,
                              float side) {
  const engine::Bounds box = obstacle.bounds();
  const Vec3 right = f.GetCachedRightW();
  const Vec3 extents = box.extents;
  // Half the box's width across the track (its axis-aligned bounds: never narrower than the box).
  const float halfWidth = std::fabs(right.x) * extents.x + std::fabs(right.y) * extents.y + std::fabs(right.z) * extents.z;
  const float obstacleSide = SideDistanceOnTrack(f, box.center);
  const float limit = std::max(0.0f, f.GetCachedRadius() - s.edgeMargin);
  const float offset = halfWidth + s.passClearance;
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

float SteeringPolicy::StickFor(float handle, float sideDistance) {
  // The mover holds its racer where side distance - lane origin = -gain × stick x, with the lateral
  // gain its handling gives; the lane origin is the track centre here.
  const float gain = (handle - 5) * 0.25f + 6;
  return gain > 0 ? std::clamp(-sideDistance / gain, -1.0f, 1.0f) : 0.0f;
}

void SteeringPolicy::Settings::Bind(engine::TypeBuilder<Settings>& t) {
  t.Field("obstacleLayer", &Settings::obstacleLayer);
  t.Field("lookAhead", &Settings::lookAhead);
  t.Field("castRadius", &Settings::castRadius);
  t.Field("castHeight", &Settings::castHeight);
  t.Field("passClearance", &Settings::passClearance);
  t.Field("edgeMargin", &Settings::edgeMargin);
  t.Field("passedDistance", &Settings::passedDistance);
}

SKATE_REGISTER_TYPE_NAMED(SteeringPolicy::Settings, "SteeringPolicy::Settings")

}  // namespace skate
