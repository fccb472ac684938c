/*
 * Follows a racer along the merged track, one update per fixed step. UpdateCachedData looks up the
 * nearest cached sample, carries it into world space, then updates the checkpoint, the turn angle
 * and its smoothed forms before raising the results. The cached fields are the shared state: the
 * mapping methods read them between steps, and the index found in one step is where the next
 * search starts. Ground and free-radius calls set flags that the next step consults, while drift
 * calls test the latest smoothed angle. Bind publishes the fields, events and methods by name.
 */
#include "game/track/spline_trip_processor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/spline_container.h"
#include "engine/time/time.h"
#include "game/track/spline_trip_merger.h"

namespace skate {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

// Turn-angle tuning: how fast the raw angle may change, and when a new one is taken as the angle.
constexpr float kTurnRateDegreesPerSecond = 30.0f;
constexpr float kAcceptAngle = 0.95f;        // degrees: smaller raw angles are never taken
constexpr float kAcceptGrowth = 0.4f;        // degrees the raw angle must exceed the taken one by
constexpr float kTakenAngleDecay = 0.9f;     // per step while no new angle is taken
// Smoothing per step toward 6 x the taken angle and 3 x the raw angle.
constexpr float kSmoothGain = 6.0f, kSmoothRate = 0.025f;
// With a raw angle of 2 degrees the target is 6, and the first step from 0 adds 6 x 0.01 = 0.06,
// so this signal lags well behind the one above.
constexpr float kRawSmoothGain = 3.0f, kRawSmoothRate = 0.01f;

}  // namespace

// A transform set beforehand wins; the behaviour's own is the fallback.
void SplineTripProcessor::OnCreate() {
  if (!trackedTransform) trackedTransform = &transform();
}

// Tested anew every step, so losing the track or its cache stops the tracking instead of leaving a
// bad pointer to follow.
bool SplineTripProcessor::CheckDataValid() const {
  const SplineTripMerger* track = data.get();
  if (!track || !trackedTransform) return false;
  const engine::SplineContainer* merged = track->mergedContainer.get();
  return merged && merged->GetSpline(0) && track->TotalCachedPoints() > 0;
}

// On invalid data the cached values stay as they were and nothing is raised from here; the mapping
// methods test isDataValid themselves before using those values.
void SplineTripProcessor::OnFixedStep() {
  isDataValid = CheckDataValid();
  if (isDataValid) UpdateCachedData();
}

// ---------------------------------------------------------------------------------------------
// Per-step tracking

void SplineTripProcessor::UpdateCachedData() {
  // Dereferenced without a test: CheckDataValid must have passed in the same step, as OnFixedStep
  // arranges.
  const SplineTripMerger& track = *data;
  const engine::Transform& frame = track.mergedContainer->transform();
  const engine::Mat4 toWorld = frame.localToWorldMatrix();
  // Directions are turned by the rotation alone, so the container's position and scale do not
  // distort them; points go through the full matrix.
  const Quat frameRotation = frame.rotation();

  cachedWorldPos = trackedTransform->position();

  CachedSplinePoint point;
  int index = -1;
  // The conditional covers the whole "off || lastCachedIndex < 0" test: either one passes -1,
  // which asks for a search of the whole track.
  track.FindNearestPointFromCache(cachedWorldPos, off || lastCachedIndex < 0 ? -1 : lastCachedIndex, point, index);
  lastCachedIndex = index;
  cachedNearestT = point.t;
  cachedNearestPointLocal = point.position;
  // Centre and nearest world point are the same position under two names, and the checkpoint and
  // side distance below build on it.
  cachedSplineCenter = cachedNearestPointWorld = math::TransformPoint(toWorld, point.position);

  cachedRadius = point.radius;
  cachedEnableRadiusLimit = force_limit_radius || point.enableRadiusLimit;
  cachedEnableUndead = point.enableUndead;
  cachedRoadTypeID = point.roadTypeID;
  // In the air the type under the racer is still cached but not reported, and lastRoadTypeID
  // stays; SetGround compares the two on landing. A listener called from here still reads the
  // previous step's tangent, right, up and side distance, as these are computed further down.
  if (cachedRoadTypeID != lastRoadTypeID && isGround) {
    lastRoadTypeID = cachedRoadTypeID;
    TriggerRoadTypeCallback(cachedRoadTypeID);
  }

  // Needs the centre, t and index set above. It runs before UpdateTurnAngle, so a checkpoint
  // stores the turn angle as the previous step left it.
  UpdateCheckpoint(point, frameRotation);

  cachedUpW = math::Rotate(frameRotation, point.up);
  float lengths = math::Magnitude(math::kUp) * math::Magnitude(cachedUpW);
  // A zero up vector yields 0 instead of a division by zero. The clamp keeps rounding from pushing
  // the cosine past 1, where acos returns NaN. An up vector of (0.5, 0.866, 0) gives acos(0.866),
  // about 30 degrees.
  cachedUpAngle = lengths < 1e-15f
                      ? 0.0f
                      : std::acos(std::clamp(glm::dot(math::kUp, cachedUpW) / lengths, -1.0f, 1.0f)) * math::kRad2Deg;
  cachedTangentW = math::Rotate(frameRotation, point.tangent);
  // Despite its name this points left of travel: tangent (0, 0, 1) and up (0, 1, 0) give (-1, 0,
  // 0). A racer 2 units towards +x of the centre then gets a side distance of -2.
  cachedRightW = math::Normalized(math::Cross(cachedTangentW, cachedUpW));
  cachedDelta = cachedWorldPos - cachedSplineCenter;
  cachedSideDist = glm::dot(cachedRightW, cachedDelta);

  UpdateTurnAngle(point);

  // Free-radius mode holds both smoothed angles at 0, while the taken and raw angles go on being
  // updated, so smoothing starts again from 0 when the mode ends.
  if (isFreeRadus) {
    smoothDeltaAngle = 0.0f;
    smoothRawDeltaAngle = 0.0f;
    onDeltaAngle.Raise(0.0f);
  } else {
    // A taken angle of 2 degrees sets the target to 12, and the first step from 0 adds 12 x 0.025
    // = 0.3. ProcessVelocity also writes this field, zeroing it for slow or fallen racers, after
    // which the climb starts over.
    smoothDeltaAngle += (kSmoothGain * cachedDeltaAngle - smoothDeltaAngle) * kSmoothRate;
    smoothRawDeltaAngle += (kRawSmoothGain * newDAngle - smoothRawDeltaAngle) * kRawSmoothRate;
    onDeltaAngle.Raise(smoothDeltaAngle);
  }
  onDeltaAngleRaw.Raise(smoothRawDeltaAngle);

  // Comes last so that listeners receive a frame whose parts all belong to this step.
  BroadcastSplineStateEvents();
}

// Stores the centre line's position, not the racer's own, and relies on the cached centre, t and
// index already being this step's. The sum restarts at 0.
void SplineTripProcessor::TakeCheckpoint(const CachedSplinePoint& point, const Quat& frameRotation, float angle) {
  checkpoint_position = cachedSplineCenter;
  checkpoint_dir = math::Rotate(frameRotation, point.tangent);
  checkpoint_t = cachedNearestT;
  checkpoint_index = lastCachedIndex;
  checkpoint_angle = angle;
  lastCheckpointDistance = 0.0f;
}

void SplineTripProcessor::UpdateCheckpoint(const CachedSplinePoint& point, const Quat& frameRotation) {
  // -1 means no checkpoint yet, and one is taken at once, even in the air and whatever the
  // distance.
  if (checkpoint_index == -1) {
    TakeCheckpoint(point, frameRotation, 0.0f);
    return;
  }
  // Airborne steps add nothing, so a jump does not bring the next checkpoint closer.
  if (!isGround) return;
  // A running sum of the distances from the checkpoint, not the path length; nothing while the
  // racer is behind it.
  if (lastCachedIndex >= checkpoint_index)
    lastCheckpointDistance += math::Distance(checkpoint_position, cachedSplineCenter);
  // On a straight at 1 unit per step the sum grows by 1, 2, 3 and so on: 55 after ten steps, 66
  // after eleven. With the default 60 the checkpoint therefore comes 11 units on. Standing still
  // ahead of the checkpoint also adds to the sum.
  if (lastCheckpointDistance >= checkpointDistance) TakeCheckpoint(point, frameRotation, cachedDeltaAngle);
}

// Measures the signed angle between the previous and current tangents, limits how fast the raw
// angle follows it, then either takes the raw angle or lets the taken one decay.
void SplineTripProcessor::UpdateTurnAngle(const CachedSplinePoint& point) {
  const Vec3 tangent = point.tangent;  // in the merged container's frame
  // While the nearest sample's tangent is unchanged, as on a straight or at rest, nothing below
  // runs: both angles hold their values and the decay pauses too.
  if (math::SqrMagnitude(tangent - last) < math::kZeroSqrEpsilon) return;
  const Vec3 n = math::Normalized(last), c = math::Normalized(tangent);
  // Without a previous tangent (the first step, after a reset) there is no turn to measure; atan2
  // of two zeros would give 0 or +-180 depending on the zeros' signs.
  float a = 0.0f;
  // Measured about the sample's up vector, which gives the sign. With up (0, 1, 0), going from (0,
  // 0, 1) to (-0.087, 0, 0.996) makes the cross product (0, 0.087, 0), so the left bend reads
  // about +5 degrees.
  if (!math::IsZero(n) && !math::IsZero(c))
    a = std::atan2(glm::dot(point.up, math::Cross(c, n)), glm::dot(n, c)) * math::kRad2Deg;
  // With a 0.02 s step the raw angle moves at most 0.6 degrees, so a measured 5 degrees gives 0.6,
  // then 1.2 if it persists; the second value is the first to pass kAcceptAngle.
  newDAngle = math::MoveTowards(newDAngle, a, kTurnRateDegreesPerSecond * engine::Time::fixedDeltaTime());
  const float now = engine::Time::time();
  // Magnitudes are compared, so a bend the other way must also be larger: raw 1.3 against taken
  // -1.0 grows by 0.3 and is refused. During the cooldown the taken angle decays, which lets a
  // steady bend be taken again later.
  if (std::fabs(newDAngle) > kAcceptAngle && now - lastDeltaAngleTime > deltaAngleCooldown &&
      std::fabs(newDAngle) - std::fabs(cachedDeltaAngle) > kAcceptGrowth) {
    cachedDeltaAngle = newDAngle;
    lastDeltaAngleTime = now;
  } else {
    cachedDeltaAngle *= kTakenAngleDecay;
  }
  // The early return skips this, so tangent changes too small to measure add up until they pass
  // the threshold.
  last = tangent;
}

// Sends the cached values without recomputing them, so it can be called outside a step.
void SplineTripProcessor::BroadcastSplineStateEvents() {
  OnSplineCenter.Raise(cachedSplineCenter);
  OnSplineRadius.Raise(cachedRadius);
  OnSplineDirection.Raise(cachedTangentW);
  OnSplineTangent.Raise(cachedTangentW);
  OnSplineRight.Raise(cachedRightW);
  OnSplineUp.Raise(cachedUpW);
  // Set by ProcessVelocity, which the mover calls after the follower's step, so this is the answer
  // to an earlier request.
  OnSplineVelocity.Raise(cachedSplineVelocity);
  OnSplineNearestT.Raise(cachedNearestT);
  OnNearestPointLocal.Raise(cachedNearestPointLocal);
  OnNearestPointWorld.Raise(cachedNearestPointWorld);
  OnSplineSideDist.Raise(cachedSideDist);
  OnSplineUpAngle.Invoke(cachedUpAngle);
}

// ---------------------------------------------------------------------------------------------
// Ground, road type, drift, free radius

void SplineTripProcessor::SetGround(bool grounded) {
  // A repeated state is ignored, so callers may report it continuously without repeated logs or
  // callbacks.
  if (grounded == isGround) return;
  const bool was = isGround;
  isGround = grounded;
  engine::Log::Info(fmt::format("[SplineTripProcessor] Ground State Changed: {} → {}", BoolText(was), BoolText(grounded)));
  // Leaving the ground reports -1, landing the type now under the racer. Before the first valid
  // step that type is itself -1, so landing raises nothing and the step reports the type once it
  // is known.
  const int id = grounded ? cachedRoadTypeID : -1;
  if (id != lastRoadTypeID) {
    // Stored before the callback, so a listener that calls back in does not trigger the same
    // change again.
    lastRoadTypeID = id;
    TriggerRoadTypeCallback(id);
  }
}

void SplineTripProcessor::onGroundChanged(bool grounded) { SetGround(grounded); }

// Raises the given id without touching lastRoadTypeID, so a direct call does not affect how the
// next change is detected. The track is tested for null because a ground change can arrive before
// there is valid data; the name then reads "None".
void SplineTripProcessor::TriggerRoadTypeCallback(int roadTypeID) {
  const SplineTripMerger* track = data.get();
  const std::string name = roadTypeID >= 0 && track ? track->GetRoadTypeName(roadTypeID) : "None";
  engine::Log::Info(fmt::format("[SplineTripProcessor] Road Type Changed: ID={}, Name={}, isGround={}", roadTypeID, name,
                                BoolText(isGround)));
  OnRoadTypeChanged.Raise(roadTypeID);
  OnRoadTypeChangedKelto.Invoke(roadTypeID);
}

void SplineTripProcessor::onMoving(bool isStartMove) {
  // The end callback is raised on each such call, even when no drift was running, so listeners
  // must accept repeats.
  if (isStartMove) {
    isDrift = false;
    onDriftEnd.Raise();
    return;
  }
  if (!isDrift) {
    // Starting at 1.0 and ending below 0.95 keeps a wavering angle from toggling the drift: 1.02
    // starts it, 0.97 keeps it, 0.94 ends it. The sign of the value sent tells the direction of
    // the bend.
    if (std::fabs(smoothDeltaAngle) >= 1.0f) {
      isDrift = true;
      onDriftStart.Raise(smoothDeltaAngle);
    }
  } else if (std::fabs(smoothDeltaAngle) < 0.95f) {
    isDrift = false;
    onDriftEnd.Raise();
  }
}

// With is_on_free_on_air off, even a request to enter clears the mode. While it is on,
// ProcessVelocity no longer stops sideways motion at the road's edge.
void SplineTripProcessor::SetFreeRadius(bool free) { isFreeRadus = is_on_free_on_air && free; }
void SplineTripProcessor::OnFreeRadius() { isFreeRadus = is_on_free_on_air; }
void SplineTripProcessor::OffFreeRadius() { isFreeRadus = false; }

// ---------------------------------------------------------------------------------------------
// Destruction

void SplineTripProcessor::ClearAllListeners() {
  // Grouped by argument type because the pointers in one braced list must share a type. A new
  // Callback member has to be added to its group; the WiredEvent members are not cleared here.
  for (auto* cb : {&OnPositionByT, &OnDirectionByT, &OnPositionByPos, &OnDirectionByPos, &OnProcessedDirection,
                   &OnProcessedVelocity, &OnSplineCenter, &OnSplineDirection, &OnSplineTangent, &OnSplineRight,
                   &OnSplineUp, &OnSplineVelocity, &OnNearestPointLocal, &OnNearestPointWorld})
    cb->Clear();
  for (auto* cb : {&OnRadiusByT, &OnTByT, &OnRadiusByPos, &OnTByPos, &OnSplineRadius, &OnSplineNearestT,
                   &OnSplineSideDist, &OnDirChanged, &onDeltaAngleRaw, &onDeltaAngle, &onDriftStart})
    cb->Clear();
  for (auto* cb : {&OnJoystickBlockedByRadius, &OnDirectionBlockedByRadius, &OnVelocityBlockedByRadius,
                   &OnVelocityStopBlockedByRadius, &onDriftEnd, &OnOutOfSafeRadius})
    cb->Clear();
  OnRotationByT.Clear();
  OnRotationByPos.Clear();
  OnProcessedJoystick.Clear();
  OnRoadTypeChanged.Clear();
}

void SplineTripProcessor::OnDestroy() {
  ClearAllListeners();
  data.reset();
  trackedTransform.reset();
  // Makes later mapping calls return without an answer, now that the references are gone.
  isDataValid = false;
  cachedNearestT = -1.0f;
  // -1 is the "no sample" index, the same state as before the first step.
  lastCachedIndex = -1;
  cachedRoadTypeID = -1;
  lastRoadTypeID = -1;
  cachedWorldPos = cachedSplineCenter = cachedNearestPointLocal = cachedNearestPointWorld = Vec3(0.0f);
  cachedTangentW = cachedRightW = cachedUpW = cachedDelta = last = Vec3(0.0f);
}

// ---------------------------------------------------------------------------------------------

void SplineTripProcessor::Bind(engine::TypeBuilder<SplineTripProcessor>& t) {
  // Gives the engine the order that puts this step ahead of the mover's; without it the mover
  // could read the previous step's side distance and up vector.
  t.Attr(engine::Behaviour::kExecutionOrderAttribute, engine::Value(kExecutionOrder));

  t.Field("data", &SplineTripProcessor::data);
  t.Field("trackedTransform", &SplineTripProcessor::trackedTransform);
  t.Field("safeMultiplyRadius", &SplineTripProcessor::safeMultiplyRadius);
  t.Field("checkpointDistance", &SplineTripProcessor::checkpointDistance).Header("Checkpoint System");
  t.Field("off", &SplineTripProcessor::off);
  t.Field("force_limit_radius", &SplineTripProcessor::force_limit_radius);
  t.Field("is_on_free_on_air", &SplineTripProcessor::is_on_free_on_air);
  t.Field("deltaAngleCooldown", &SplineTripProcessor::deltaAngleCooldown);
  t.Field("dirSampleInterval", &SplineTripProcessor::dirSampleInterval);
  // ProcessVelocity multiplies the speed by 1 - tangent.y x this value: at 0.3, a tangent height
  // of 0.5 gives 0.85 uphill and -0.5 gives 1.15 downhill. At 2 the same climb would give 0, which
  // the floor of 0.05 replaces.
  t.Field("slopeGravityScale", &SplineTripProcessor::slopeGravityScale).Range(0.0f, 2.0f);
  t.Field("debugOffsetY", &SplineTripProcessor::debugOffsetY);

  using S = SplineTripProcessor;
  t.Field("cachedWorldPos", &S::cachedWorldPos).Private();
  t.Field("cachedSplineCenter", &S::cachedSplineCenter).Private();
  t.Field("cachedNearestT", &S::cachedNearestT).Private();
  t.Field("cachedNearestPointLocal", &S::cachedNearestPointLocal).Private();
  t.Field("cachedNearestPointWorld", &S::cachedNearestPointWorld).Private();
  t.Field("cachedTangentW", &S::cachedTangentW).Private();
  t.Field("cachedDeltaAngle", &S::cachedDeltaAngle).Private();
  t.Field("cachedRightW", &S::cachedRightW).Private();
  t.Field("cachedUpW", &S::cachedUpW).Private();
  t.Field("cachedUpAngle", &S::cachedUpAngle).Private();
  t.Field("cachedDelta", &S::cachedDelta).Private();
  t.Field("cachedSideDist", &S::cachedSideDist).Private();
  t.Field("cachedRadius", &S::cachedRadius).Private();
  t.Field("cachedEnableRadiusLimit", &S::cachedEnableRadiusLimit).Private();
  t.Field("cachedEnableUndead", &S::cachedEnableUndead).Private();
  t.Field("cachedRoadTypeID", &S::cachedRoadTypeID).Private();
  t.Field("lastRoadTypeID", &S::lastRoadTypeID).Private();
  t.Field("isFreeRadus", &S::isFreeRadus).Private();
  t.Field("lastCachedIndex", &S::lastCachedIndex).Private();
  t.Field("lastCheckpointDistance", &S::lastCheckpointDistance).Private();
  t.Field("checkpoint_position", &S::checkpoint_position).Private();
  t.Field("checkpoint_dir", &S::checkpoint_dir).Private();
  t.Field("checkpoint_index", &S::checkpoint_index).Private();
  t.Field("checkpoint_t", &S::checkpoint_t).Private();
  t.Field("checkpoint_angle", &S::checkpoint_angle).Private();
  t.Field("isDrift", &S::isDrift).Private();
  t.Field("smoothDeltaAngle", &S::smoothDeltaAngle).Private();
  t.Field("smoothRawDeltaAngle", &S::smoothRawDeltaAngle).Private();
  t.Field("isDataValid", &S::isDataValid).Private();
  t.Field("isGround", &S::isGround).Private();
  t.Field("lastDeltaAngleTime", &S::lastDeltaAngleTime).Private();
  t.Field("newDAngle", &S::newDAngle).Private();
  // Zero stands for no previous tangent, so the next measured angle is 0; ProcessVelocity zeroes
  // it when the racer falls out of the safe zone.
  t.Field("last", &S::last).Private();
  t.Field("is_in_safe_zone", &S::is_in_safe_zone).Private();
  t.Field("cachedSplineVelocity", &S::cachedSplineVelocity).Private();
  t.Field("dirSampleTimer", &S::dirSampleTimer).Private();
  t.Field("lastTangentW", &S::lastTangentW).Private();
  t.Field("lastDeltaX", &S::lastDeltaX).Private();
  // Eases towards lastDeltaX: a tangent x going from 0.10 to 0.13 between samples gives 3, and a
  // 0.02 s step closes 0.16 of the gap, so the first value from 0 is 0.48.
  t.Field("smoothDirChangedX", &S::smoothDirChangedX).Private();
  t.Field("backupNearestT", &S::backupNearestT).Private();
  t.Field("backupIndex", &S::backupIndex).Private();
  t.Field("backupDeltaAngle", &S::backupDeltaAngle).Private();
  t.Field("backupLast", &S::backupLast).Private();

  t.Event("OnPositionByT", &S::OnPositionByT);
  t.Event("OnRadiusByT", &S::OnRadiusByT);
  t.Event("OnTByT", &S::OnTByT);
  t.Event("OnDirectionByT", &S::OnDirectionByT);
  t.Event("OnRotationByT", &S::OnRotationByT);
  t.Event("OnPositionByPos", &S::OnPositionByPos);
  t.Event("OnRadiusByPos", &S::OnRadiusByPos);
  t.Event("OnTByPos", &S::OnTByPos);
  t.Event("OnDirectionByPos", &S::OnDirectionByPos);
  t.Event("OnRotationByPos", &S::OnRotationByPos);
  t.Event("OnProcessedJoystick", &S::OnProcessedJoystick);
  t.Event("OnJoystickBlockedByRadius", &S::OnJoystickBlockedByRadius);
  t.Event("OnProcessedDirection", &S::OnProcessedDirection);
  t.Event("OnDirectionBlockedByRadius", &S::OnDirectionBlockedByRadius);
  t.Event("OnProcessedVelocity", &S::OnProcessedVelocity);
  t.Event("OnVelocityBlockedByRadius", &S::OnVelocityBlockedByRadius);
  t.Event("OnVelocityStopBlockedByRadius", &S::OnVelocityStopBlockedByRadius);
  t.Event("OnSplineCenter", &S::OnSplineCenter);
  t.Event("OnSplineDirection", &S::OnSplineDirection);
  t.Event("OnSplineTangent", &S::OnSplineTangent);
  t.Event("OnSplineRight", &S::OnSplineRight);
  t.Event("OnSplineUp", &S::OnSplineUp);
  t.Event("OnSplineVelocity", &S::OnSplineVelocity);
  t.Event("OnNearestPointLocal", &S::OnNearestPointLocal);
  t.Event("OnNearestPointWorld", &S::OnNearestPointWorld);
  t.Event("OnSplineRadius", &S::OnSplineRadius);
  t.Event("OnSplineNearestT", &S::OnSplineNearestT);
  t.Event("OnSplineSideDist", &S::OnSplineSideDist);
  // A WiredEvent, bound as a field, unlike the Callback members around it.
  t.Field("OnSplineUpAngle", &S::OnSplineUpAngle);
  t.Event("OnDirChanged", &S::OnDirChanged);
  t.Event("onDeltaAngleRaw", &S::onDeltaAngleRaw);
  t.Event("onDeltaAngle", &S::onDeltaAngle);
  t.Event("onDriftStart", &S::onDriftStart);
  t.Event("onDriftEnd", &S::onDriftEnd);
  t.Event("OnOutOfSafeRadius", &S::OnOutOfSafeRadius);
  t.Event("OnRoadTypeChanged", &S::OnRoadTypeChanged);
  t.Field("OnRoadTypeChangedKelto", &S::OnRoadTypeChangedKelto);

  t.Method("SetGround", &S::SetGround, {"isGround"});
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // Naming a deprecated method raises a warning even when just taking its address, so it is
  // silenced for this one binding.
  t.Method("onGroundChanged", &S::onGroundChanged, {"isGround"});
#pragma GCC diagnostic pop
  t.Method("onMoving", &S::onMoving, {"isStartMove"});
  t.Method("SetFreeRadius", &S::SetFreeRadius, {"free"});
  t.Method("OnFreeRadius", &S::OnFreeRadius);
  t.Method("OffFreeRadius", &S::OffFreeRadius);
  t.Method("TriggerRoadTypeCallback", &S::TriggerRoadTypeCallback, {"roadTypeID"});
  t.Method("BroadcastSplineStateEvents", &S::BroadcastSplineStateEvents);
  t.Method("ProcessVelocity", &S::ProcessVelocity, {"velocity"});
  t.Method("ProcessDirection", &S::ProcessDirection, {"direction"});
  t.Method("ProcessJoystick", &S::ProcessJoystick, {"joystick"});
  t.Method("Evaluate", &S::Evaluate, {"t"});
  t.Method("EvaluateAtPosition", &S::EvaluateAtPosition, {"worldPos"});
  t.Method("ResetT", &S::ResetT);
  // The method is overloaded, so its plain address would be ambiguous; the Overload arguments pick
  // the version, and both share one bound name.
  t.Method("BackupCached", engine::Overload<>(&S::BackupCached));
  t.Method("BackupCached", engine::Overload<float, int, float, Vec3>(&S::BackupCached),
           {"cachedNearestT", "lastCachedIndex", "cachedDeltaAngle", "last"});
  t.Method("RestoreCached", &S::RestoreCached);
  t.Method("SetCheckpointDistance", &S::SetCheckpointDistance, {"distance"});
  t.Method("ResetCheckpoint", &S::ResetCheckpoint);
  t.Method("GetCheckpointPosition", &S::GetCheckpointPosition);
  t.Method("GetCheckpointDir", &S::GetCheckpointDir);
  t.Method("GetCheckpointIndex", &S::GetCheckpointIndex);
  t.Method("GetCheckpointT", &S::GetCheckpointT);
  t.Method("GetCheckpointAngle", &S::GetCheckpointAngle);
  t.Method("GetCachedWorldPos", &S::GetCachedWorldPos);
  t.Method("GetCachedSplineCenter", &S::GetCachedSplineCenter);
  t.Method("GetCachedNearestT", &S::GetCachedNearestT);
  t.Method("GetLastCachedIndex", &S::GetLastCachedIndex);
  t.Method("GetCachedNearestPointLocal", &S::GetCachedNearestPointLocal);
  t.Method("GetCachedNearestPointWorld", &S::GetCachedNearestPointWorld);
  t.Method("GetCachedTangentW", &S::GetCachedTangentW);
  t.Method("GetCachedDeltaAngle", &S::GetCachedDeltaAngle);
  t.Method("GetCachedRightW", &S::GetCachedRightW);
  t.Method("GetCachedUpW", &S::GetCachedUpW);
  t.Method("GetCachedDelta", &S::GetCachedDelta);
  t.Method("GetCachedSideDist", &S::GetCachedSideDist);
  t.Method("GetCachedRadius", &S::GetCachedRadius);
  // Gives the type under the racer even in the air, which can differ from the last one reported to
  // listeners.
  t.Method("GetCachedRoadTypeID", &S::GetCachedRoadTypeID);
  t.Method("GetTrackedTransform", &S::GetTrackedTransform);
  t.Method("IsDataValid", &S::IsDataValid);
}

SKATE_REGISTER_TYPE(SplineTripProcessor)

}  // namespace skate
