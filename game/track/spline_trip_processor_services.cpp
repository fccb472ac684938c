// The follower's services for revive and push logic: a track parameter or a world position mapped
// to a point of the track, the memory of the tracked position, and the automatic checkpoint.

#include "engine/core/transform.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

// Answers two kinds of query about the merged track, by track parameter and by world position,
// through callbacks instead of return values. Both pick a cached sample and end in RaisePoint,
// which carries it from the container's frame to the world and raises position, radius, t,
// direction and rotation in that order. Without valid data or a sample, nothing is raised. The
// other methods clear, save and put back the remembered place on the track and clear the
// checkpoint.
template <class Cb3, class CbF, class CbQ>
void SplineTripProcessor::RaisePoint(const CachedSplinePoint& p, Cb3& position, CbF& radius, CbF& t, Cb3& direction,
                                     CbQ& rotation) {
  const engine::Transform& frame = data->mergedContainer->transform();
  const Quat frameRotation = frame.rotation();
  const Vec3 pos = math::TransformPoint(frame.localToWorldMatrix(), p.position);
  const Vec3 fwd = math::Rotate(frameRotation, p.tangent);
  const Quat rot = math::LookRotation(fwd, math::Rotate(frameRotation, p.up));
  position.Raise(pos);
  radius.Raise(p.radius);
  t.Raise(p.t);
  direction.Raise(fwd);
  rotation.Raise(rot);
}

void SplineTripProcessor::Evaluate(float t) {
  if (!isDataValid || !data || !data->mergedContainer) return;
  const int index = data->FindNearestCachedIndex(t);
  if (index < 0) return;
  RaisePoint(data->GetCachedPoint(index), OnPositionByT, OnRadiusByT, OnTByT, OnDirectionByT, OnRotationByT);
}

void SplineTripProcessor::EvaluateAtPosition(Vec3 worldPos) {
  if (!isDataValid || !data || !data->mergedContainer) return;
  CachedSplinePoint p;
  // Starts at -1 so that a search which leaves it untouched counts as a miss.
  int index = -1;
  data->FindNearestPointFromCache(worldPos, -1, p, index);
  if (index < 0) return;
  RaisePoint(p, OnPositionByPos, OnRadiusByPos, OnTByPos, OnDirectionByPos, OnRotationByPos);
}

// The backup fields are left alone, so RestoreCached can still bring back a place saved before the
// reset.
void SplineTripProcessor::ResetT() {
  cachedDeltaAngle = 0.0f;
  cachedNearestT = -1.0f;
  lastCachedIndex = -1;
  last = Vec3(0.0f);
  cachedRoadTypeID = -1;
  lastRoadTypeID = -1;
}

void SplineTripProcessor::BackupCached() {
  BackupCached(cachedNearestT, lastCachedIndex, cachedDeltaAngle, last);
}

// The road type IDs are not among the saved values: a restore right after ResetT leaves them at
// -1.
void SplineTripProcessor::BackupCached(float nearestT, int cachedIndex, float deltaAngle, Vec3 lastTangent) {
  backupNearestT = nearestT;
  backupIndex = cachedIndex;
  backupDeltaAngle = deltaAngle;
  backupLast = lastTangent;
}

void SplineTripProcessor::RestoreCached() {
  cachedNearestT = backupNearestT;
  lastCachedIndex = backupIndex;
  cachedDeltaAngle = backupDeltaAngle;
  last = backupLast;
}

void SplineTripProcessor::ResetCheckpoint() {
  checkpoint_position = Vec3(0.0f);
  checkpoint_dir = Vec3(0.0f);
  checkpoint_t = 0.0f;
  checkpoint_angle = 0.0f;
  // Sample 0 is a possible index, so -1 marks the cleared state.
  checkpoint_index = -1;
  lastCheckpointDistance = 0.0f;
}

}  // namespace skate
