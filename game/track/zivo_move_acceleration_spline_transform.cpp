/*
 * Moves an object along a trip by turning one number, the progress, into a place on a road.
 * Assigning a trip measures its roads; after that Locate maps progress to a road and its
 * parameter, UpdateFrame turns that into a world position with tangent, up and side vectors, and
 * PlaceObject applies the side offset, ground and rotation. Each update senses the ground first,
 * then advances the motion, then places the object, all through shared members. SetProcess enters
 * the same path directly, without the ground and motion steps.
 */
#include "game/track/zivo_move_acceleration_spline_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/spline_container.h"
#include "engine/time/time.h"
#include "game/track/spline_road.h"
#include "game/track/spline_trip.h"

namespace skate {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

// The setters ask this so that a template object only stores its values and is not moved.
bool ZIVOMoveAccelerationSplineTransform::IsPlaying() const { return !sceneObject().isTemplateObject(); }

SplineTrip* ZIVOMoveAccelerationSplineTransform::CurrentSplineTrip() const { return currentSplineTrip_.get(); }
SplineRoad* ZIVOMoveAccelerationSplineTransform::CurrentRoad() const { return currentRoad_.get(); }
SplineTrip* ZIVOMoveAccelerationSplineTransform::DefaultSplineTrip() const { return defaultSplineTrip_.get(); }

// ---------------------------------------------------------------------------------------------
// Inputs and settings

void ZIVOMoveAccelerationSplineTransform::Move(Vec2 input) {
  // The input waits for the next UpdateMotion, which uses it once; steady driving therefore needs
  // a call every frame. Of several calls before that step the last wins, and a zero vector still
  // counts as input.
  inputVector_ = input;
  hasMoveCalled_ = true;
}

void ZIVOMoveAccelerationSplineTransform::Move(Vec3 input) { Move(Vec2(input.x, input.z)); }

void ZIVOMoveAccelerationSplineTransform::SetDefaultSplineTrip(SplineTrip* trip) {
  defaultSplineTrip_ = trip;
  SetSplineTrip(trip);
}

void ZIVOMoveAccelerationSplineTransform::SetInitialSideOffset(float side) {
  initialSideOffset_ = math::Clamp(side, -maxSideOffset, maxSideOffset);
  // While playing, the new value waits for the next SetSplineTrip or ResetToInitialState; the
  // current offset is not disturbed.
  if (!IsPlaying()) currentSideOffset_ = targetSideOffset_ = initialSideOffset_;
}

float ZIVOMoveAccelerationSplineTransform::GetNormalizedSideOffset() const {
  // Negative values lie to the right of travel, as with the offset itself; the test avoids
  // dividing by a zero limit.
  return maxSideOffset > 0 ? currentSideOffset_ / maxSideOffset : 0.0f;
}

void ZIVOMoveAccelerationSplineTransform::SetProcess(float process) {
  currentProcess_ = math::Clamp01(process);
  // Speed and side offset are kept, and the object is put down at once instead of at the next
  // update.
  if (!IsPlaying()) return;
  UpdateFrame();
  PlaceObject(engine::Time::deltaTime());
}

// Progress stops at the ends and does not wrap: 0.9 plus 0.3 gives 1.
void ZIVOMoveAccelerationSplineTransform::AddToProcess(float delta) { SetProcess(currentProcess_ + delta); }

void ZIVOMoveAccelerationSplineTransform::ResetToInitialState() {
  // Assigning the same trip again measures the roads anew, zeroes the speed and restores the
  // initial side offset and starting progress.
  if (currentSplineTrip_) SetSplineTrip(currentSplineTrip_.get());
}

// ---------------------------------------------------------------------------------------------
// Trip assignment

void ZIVOMoveAccelerationSplineTransform::ComputeRoadLengths() {
  roadLengths_.clear();
  totalTripLength_ = 0;
  for (const engine::Ref<SplineRoad>& road : currentSplineTrip_->roads) {
    // A road without a spline still gets an entry, of length 0, so that roadLengths_[i] keeps
    // matching roads[i].
    const engine::Spline* spline = road && road->splineContainer ? road->splineContainer->spline() : nullptr;
    const float length = spline ? spline->GetLength() : 0.0f;
    roadLengths_.push_back(length);
    totalTripLength_ += length;
  }
}

void ZIVOMoveAccelerationSplineTransform::SetSplineTrip(SplineTrip* trip) {
  if (!trip || trip->roads.empty()) {
    // Only the trip is dropped, which is enough to make OnUpdate return early; the object stays
    // where it stands.
    currentSplineTrip_.reset();
    return;
  }
  currentSplineTrip_ = trip;
  // Must come before NearestProcess and UpdateFrame, since both go through Locate, which reads
  // these lengths.
  ComputeRoadLengths();
  currentForwardSpeed_ = 0;
  // The initial side offset is in place before the object is first put down, so that it stands where
  // it will drive from rather than on the centre line for a frame.
  currentSideOffset_ = targetSideOffset_ = initialSideOffset_;
  if (!IsPlaying()) return;
  currentProcess_ = useCurrentPositionAsOffset_ ? NearestProcess() : math::Clamp01(trip->process);
  UpdateFrame();
  PlaceObject(engine::Time::deltaTime());
}

ZIVOMoveAccelerationSplineTransform::TripPoint ZIVOMoveAccelerationSplineTransform::Locate(float process) const {
  TripPoint at;
  const SplineTrip* trip = currentSplineTrip_.get();
  if (!trip) return at;
  // With roads of 30 and 70 units, progress 0.5 is distance 50: the first road ends at 30, so the
  // second is taken with t = (50 - 30) / 70, about 0.29.
  const float d = totalTripLength_ * process;
  float start = 0;
  for (size_t i = 0; i < trip->roads.size() && i < roadLengths_.size(); ++i) {
    const float length = roadLengths_[i];
    SplineRoad* road = trip->roads[i].get();
    const bool hasSpline = road && road->splineContainer && road->splineContainer->spline();
    // A distance exactly on a joint belongs to the end of the earlier road. Roads without a spline
    // are passed over, and as their length is 0 the distances of later roads do not shift.
    if (start + length >= d && hasSpline) {
      at.road = road;
      at.t = length > 0 ? math::Clamp01((d - start) / length) : 0.0f;
      return at;
    }
    start += length;
  }
  return at;
}

void ZIVOMoveAccelerationSplineTransform::UpdateFrame() {
  const TripPoint at = Locate(currentProcess_);
  // Storing a null road as well makes PlaceObject leave the object alone when no road was found.
  currentRoad_ = at.road;
  if (!at.road) return;  // the frame stays as it was
  currentT_ = at.t;
  Vec3 p, tangent, up;
  at.road->splineContainer->spline()->Evaluate(at.t, p, tangent, up);
  const engine::Transform& frame = at.road->transform();
  splinePosition_ = frame.TransformPoint(p);
  splineTangent_ = math::Normalized(frame.TransformDirection(tangent));
  splineUp_ = math::Normalized(frame.TransformDirection(up));
  // tangent × up is the left of travel: a positive sideways input, stored as a negative offset along
  // it, moves the object to the right.
  splineRight_ = math::Normalized(math::Cross(splineTangent_, splineUp_));
}

// A coarse search over evenly spaced progress values: on a trip of 400 units the samples lie 2
// units apart, and the result is one of them, not a refined point between them. With no trip, no
// length or no usable sample it gives 0.
float ZIVOMoveAccelerationSplineTransform::NearestProcess() const {
  if (!currentSplineTrip_ || !(totalTripLength_ > 0)) return 0;
  const Vec3 here = transform().position();
  float best = 0, bestDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i <= kNearestSamples; ++i) {
    const float p = static_cast<float>(i) / static_cast<float>(kNearestSamples);
    const TripPoint at = Locate(p);
    Vec3 point(0.0f);
    if (at.road) point = at.road->transform().TransformPoint(at.road->splineContainer->spline()->EvaluatePosition(at.t));
    // The world origin stands for "no road here"; a sample right on it is passed over.
    if (math::SqrMagnitude(point) < math::kZeroSqrEpsilon) continue;
    const float distance = math::Distance(point, here);
    // The strict comparison keeps the earliest sample when the track passes equally near more than
    // once.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = p;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// The frame step

void ZIVOMoveAccelerationSplineTransform::OnStart() {
  if (defaultSplineTrip_) SetSplineTrip(defaultSplineTrip_.get());
}

void ZIVOMoveAccelerationSplineTransform::OnUpdate() {
  if (!enableFollowSpline || !currentSplineTrip_) return;
  const float dt = engine::Time::deltaTime();
  // Senses the ground where the last placement left the object; PlaceObject then uses this contact
  // and normal at the new position.
  DetectGround();
  UpdateMotion(dt);
  PlaceObject(dt);
}

bool ZIVOMoveAccelerationSplineTransform::GroundRay(const Vec3& from, float distance, Vec3& point,
                                                    Vec3& normal) const {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, math::kDown, hit, distance, groundLayerMask)) return false;
  // The one hit returned decides: if it is on a non-static object the ray counts as a miss, even
  // with static ground beneath it. On a miss the outputs are not written.
  if (useStaticObjectsOnly && !(hit.collider && hit.collider->sceneObject().isStatic())) return false;
  point = hit.point;
  normal = hit.normal;
  return true;
}

void ZIVOMoveAccelerationSplineTransform::DetectGround() {
  Vec3 point, normal;
  // The lift is part of the ray's length: with a distance of 2 and a lift of 1, contact needs
  // ground within 1 unit below the object's position.
  const bool hit = GroundRay(transform().position() + math::kUp * kRayLift, groundRayDistance, point, normal);
  groundNormal_ = hit ? normal : math::kUp;
  // Any accepted hit is ground under the object, level ground included.
  hasGroundContact_ = hit;
}

void ZIVOMoveAccelerationSplineTransform::UpdateMotion(float dt) {
  if (hasMoveCalled_) {
    // Any input drives forward, whatever its forward part says.
    currentForwardSpeed_ = math::MoveTowards(currentForwardSpeed_, forwardSpeed, acceleration * dt);
    const float x = inputVector_.x;
    float rate = sideReturnSpeed;
    targetSideOffset_ = 0;
    if (std::abs(x) > kSideDeadZone) {
      // The sign is turned because the stored side vector points left: with a limit of 2, an input
      // of 0.5 gives -1, one unit to the right.
      targetSideOffset_ = maxSideOffset * -x;
      rate = sideSpeed;
    }
    currentSideOffset_ = math::MoveTowards(currentSideOffset_, targetSideOffset_, rate * dt);
    // Using up the flag makes the next update brake unless Move is called again.
    hasMoveCalled_ = false;
  } else {
    currentForwardSpeed_ = math::MoveTowards(currentForwardSpeed_, 0.0f, deceleration * dt);
    targetSideOffset_ = 0;
    currentSideOffset_ = math::MoveTowards(currentSideOffset_, 0.0f, sideReturnSpeed * dt);
  }
  // Speed is in units but progress is a share of the trip, hence the division: 5 units/s on 100
  // units adds 0.001 in a step of 0.02 s. The length test also keeps the divisor from being zero.
  if (totalTripLength_ > 0 && currentForwardSpeed_ > kMinAdvanceSpeed)
    currentProcess_ = math::Clamp01(currentProcess_ + currentForwardSpeed_ / totalTripLength_ * dt);
  // Runs even when the progress stands still, so the object follows a road whose transform moves.
  UpdateFrame();
}

void ZIVOMoveAccelerationSplineTransform::PlaceObject(float dt) {
  if (!currentRoad_) return;
  Vec3 position = splinePosition_ + splineRight_ * currentSideOffset_ + math::kUp * initialHeightOffset_;
  // The second ray is cast at the new, sideways shifted place. A hit replaces the whole position,
  // height offset included; a miss keeps the spline's height plus that offset.
  if (hasGroundContact_) {
    Vec3 point, normal;
    if (GroundRay(position + math::kUp * kRayLift, groundRayDistance + kPlacementRayExtra, point, normal))
      position = point;
  }
  transform().setPosition(position);
  if (!(turnSmoothness > 0)) return;
  Vec3 direction = splineTangent_;
  if (hasGroundContact_) {
    // A zero normal defines no plane to project on, so the tangent is then used as it is.
    if (math::SqrMagnitude(groundNormal_) >= std::numeric_limits<float>::min())
      direction = math::ProjectOnPlane(direction, groundNormal_);
    direction = math::Normalized(direction);
  }
  // The tangent may be zero, or vanish when projected along the normal; with no heading to look
  // along, the old rotation stays.
  if (!(math::Magnitude(direction) > 0.1f)) return;
  const engine::Quat target = math::LookRotation(direction, hasGroundContact_ ? groundNormal_ : splineUp_);
  // Turns by a share of the remaining angle: smoothness 5 and a step of 0.02 s cover a tenth of
  // it.
  transform().setRotation(math::Slerp(transform().rotation(), target, turnSmoothness * dt));
}

// ---------------------------------------------------------------------------------------------

void ZIVOMoveAccelerationSplineTransform::Bind(engine::TypeBuilder<ZIVOMoveAccelerationSplineTransform>& t) {
  using T = ZIVOMoveAccelerationSplineTransform;
  t.Field("enableFollowSpline", &T::enableFollowSpline).Header("Spline Options");
  t.Field("forwardSpeed", &T::forwardSpeed).Header("Movement Settings");
  t.Field("sideSpeed", &T::sideSpeed);
  t.Field("acceleration", &T::acceleration);
  t.Field("deceleration", &T::deceleration);
  t.Field("turnSmoothness", &T::turnSmoothness);
  t.Field("maxSideOffset", &T::maxSideOffset).Header("Side Movement Settings");
  t.Field("sideReturnSpeed", &T::sideReturnSpeed);
  t.Field("groundLayerMask", &T::groundLayerMask).Header("Ground Detection");
  t.Field("groundRayDistance", &T::groundRayDistance);
  t.Field("useStaticObjectsOnly", &T::useStaticObjectsOnly);
  // The private fields are listed under names that differ from their members', so renaming a
  // member does not change the name given here.
  t.Field("_defaultSplineTrip", &T::defaultSplineTrip_).Private().Serialized().Header("Spline Trip");
  t.Field("_initialHeightOffset", &T::initialHeightOffset_).Private().Serialized().Header("Initial Position Offset");
  t.Field("_initialSideOffset", &T::initialSideOffset_).Private().Serialized();
  t.Field("_useCurrentPositionAsOffset", &T::useCurrentPositionAsOffset_).Private().Serialized();
  // Move has two overloads, so the parameter type must be named to choose which one is bound.
  t.Method("Move", engine::Overload<Vec2>(&T::Move), {"input"});
  t.Method("Move", engine::Overload<Vec3>(&T::Move), {"input"});
  t.Method("SetSplineTrip", &T::SetSplineTrip, {"trip"});
  t.Method("SetProcess", &T::SetProcess, {"process"});
  t.Method("AddToProcess", &T::AddToProcess, {"delta"});
  t.Method("SetInitialHeightOffset", &T::SetInitialHeightOffset, {"height"});
  t.Method("SetInitialSideOffset", &T::SetInitialSideOffset, {"side"});
  t.Method("SetUseCurrentPositionAsOffset", &T::SetUseCurrentPositionAsOffset, {"value"});
  t.Method("ResetToInitialState", &T::ResetToInitialState);
  t.Method("GetNormalizedSideOffset", &T::GetNormalizedSideOffset);
  t.Method("GetInitialHeightOffset", &T::GetInitialHeightOffset);
  t.Method("GetInitialSideOffset", &T::GetInitialSideOffset);
  t.Method("GetSplineTangent", &T::GetSplineTangent);
  t.Method("GetSplineUp", &T::GetSplineUp);
  t.Method("GetSplineRight", &T::GetSplineRight);
  t.Property("DefaultSplineTrip", &T::DefaultSplineTrip, &T::SetDefaultSplineTrip);
  // Bound with a getter only: a trip is changed through SetSplineTrip, which also measures its
  // roads.
  t.Property("CurrentSplineTrip", &T::CurrentSplineTrip);
  t.Property("CurrentRoad", &T::CurrentRoad);
  t.Property("CurrentT", &T::CurrentT);
  t.Property("CurrentProcess", &T::CurrentProcess);
  t.Property("SplinePosition", &T::SplinePosition);
  t.Property("GroundNormal", &T::GroundNormal);
  t.Property("HasGroundContact", &T::HasGroundContact);
  t.Property("CurrentSideOffset", &T::CurrentSideOffset);
}

SKATE_REGISTER_TYPE(ZIVOMoveAccelerationSplineTransform)

}  // namespace skate
