#pragma once
// The track follower of a racer. On every fixed step it finds the racer's nearest sample of the
// merged track (a short forward scan from the last one; a search of the whole track at the first
// step and after a reset) and works out the track frame there: centre, radius and road flags,
// tangent, right and up vectors, signed side distance and up angle. It keeps an automatic
// checkpoint, measures and smooths the turn angle of the track under the racer, reports road-type
// changes while grounded and starts and ends drifts. It moves nothing itself: everything leaves
// through its callbacks, which the racer's template joins to the mover and the lane-avoidance AI.
// It also re-expresses the mover's velocity, direction and joystick in the track frame, and offers
// the queries and position memory that revive and push logic use.
//
// Order within a fixed step: the follower runs before the behaviours of default order (its type
// carries the execution order kExecutionOrder), so the mover's step of the same fixed step sees
// this step's side distance and up vector, and its velocity request is mapped in this step's frame.
//
// Frames: y up, x right, z forward (left-handed); tangent x up points to the left of travel, so a
// positive side distance is left of the centre line, and a positive turn angle bends left. World
// vectors are the merged container's frame carried into the world by its transform. Angles are in
// degrees. Logs under "[SplineTripProcessor] ".

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "game/track/track_records.h"

namespace engine {
class Transform;
}

namespace skate {

class SplineTripMerger;

class SplineTripProcessor : public engine::Behaviour {
  SKATE_TYPE(SplineTripProcessor, engine::Behaviour)

 public:
  // Before the racer's mover, which keeps the default order 0.
  static constexpr int kExecutionOrder = -100;

  // --- settings ---
  engine::Ref<SplineTripMerger> data;              // the merged track
  engine::Ref<engine::Transform> trackedTransform;  // the body whose position is tracked; own unless set
  const float safeMultiplyRadius = 10.5f;          // depth factor of the safe zone
  float checkpointDistance = 60.0f;                 // accumulated distance that takes a new checkpoint
  bool off = false;                  // search the whole track every step instead of scanning ahead
  bool force_limit_radius = false;   // every point counts as radius-limited
  bool is_on_free_on_air = false;    // free-radius mode may be entered at all
  const float deltaAngleCooldown = 0.3f;  // seconds between two accepted turn angles
  const float dirSampleInterval = 0.1f;   // seconds between direction-change samples
  float slopeGravityScale = 0.3f;    // 0 to 2: speed change per unit of the tangent's height
  float debugOffsetY = 0.3f;         // height of the debug drawing above the track

  // --- callbacks (raised only when they have listeners) ---
  engine::Callback<engine::Vec3> OnPositionByT;
  engine::Callback<float> OnRadiusByT;
  engine::Callback<float> OnTByT;
  engine::Callback<engine::Vec3> OnDirectionByT;
  engine::Callback<engine::Quat> OnRotationByT;
  engine::Callback<engine::Vec3> OnPositionByPos;
  engine::Callback<float> OnRadiusByPos;
  engine::Callback<float> OnTByPos;
  engine::Callback<engine::Vec3> OnDirectionByPos;
  engine::Callback<engine::Quat> OnRotationByPos;
  engine::Callback<engine::Vec2> OnProcessedJoystick;
  engine::Callback<> OnJoystickBlockedByRadius;
  engine::Callback<engine::Vec3> OnProcessedDirection;
  engine::Callback<> OnDirectionBlockedByRadius;
  engine::Callback<engine::Vec3> OnProcessedVelocity;
  engine::Callback<> OnVelocityBlockedByRadius;
  engine::Callback<> OnVelocityStopBlockedByRadius;
  engine::Callback<engine::Vec3> OnSplineCenter;
  engine::Callback<engine::Vec3> OnSplineDirection;
  engine::Callback<engine::Vec3> OnSplineTangent;
  engine::Callback<engine::Vec3> OnSplineRight;
  engine::Callback<engine::Vec3> OnSplineUp;
  engine::Callback<engine::Vec3> OnSplineVelocity;
  engine::Callback<engine::Vec3> OnNearestPointLocal;
  engine::Callback<engine::Vec3> OnNearestPointWorld;
  engine::Callback<float> OnSplineRadius;
  engine::Callback<float> OnSplineNearestT;
  engine::Callback<float> OnSplineSideDist;
  engine::WiredEvent<float> OnSplineUpAngle;
  engine::Callback<float> OnDirChanged;
  engine::Callback<float> onDeltaAngleRaw;
  engine::Callback<float> onDeltaAngle;
  engine::Callback<float> onDriftStart;
  engine::Callback<> onDriftEnd;
  engine::Callback<> OnOutOfSafeRadius;
  engine::Callback<int> OnRoadTypeChanged;
  engine::WiredEvent<int> OnRoadTypeChangedKelto;

  // --- inputs from the racer ---
  void SetGround(bool isGround);
  [[deprecated("Use SetGround instead. This method is deprecated.")]] void onGroundChanged(bool isGround);
  // The mover's start-phase signal: true during its start window (ends any drift), false afterwards.
  void onMoving(bool isStartMove);
  void SetFreeRadius(bool free);
  void OnFreeRadius();
  void OffFreeRadius();
  void TriggerRoadTypeCallback(int roadTypeID);
  void BroadcastSplineStateEvents();

  // --- track-frame mapping: each answers through its callback inside the call, or not at all
  // while the track data is invalid ---
  void ProcessVelocity(engine::Vec3 velocity);
  // x sideways along the right vector, z forward along the tangent; y ignored.
  void ProcessDirection(engine::Vec3 direction);
  // Read as the world vector (x, 0, y).
  void ProcessJoystick(engine::Vec2 joystick);

  // --- track queries (silent while the data is invalid; they change no state) ---
  void Evaluate(float t);
  void EvaluateAtPosition(engine::Vec3 worldPos);

  // --- position memory ---
  // Forgets the nearest point: the next valid step searches the whole track and measures a turn
  // angle of 0. The checkpoint stays.
  void ResetT();
  void BackupCached();
  void BackupCached(float nearestT, int cachedIndex, float deltaAngle, engine::Vec3 lastTangent);
  void RestoreCached();

  // --- checkpoint ---
  void SetCheckpointDistance(float distance) { checkpointDistance = distance; }
  void ResetCheckpoint();
  engine::Vec3 GetCheckpointPosition() const { return checkpoint_position; }
  engine::Vec3 GetCheckpointDir() const { return checkpoint_dir; }
  int GetCheckpointIndex() const { return checkpoint_index; }
  float GetCheckpointT() const { return checkpoint_t; }
  float GetCheckpointAngle() const { return checkpoint_angle; }

  // --- cached state ---
  engine::Vec3 GetCachedWorldPos() const { return cachedWorldPos; }
  engine::Vec3 GetCachedSplineCenter() const { return cachedSplineCenter; }
  // The merged t of the racer's nearest sample: grows from 0 at the start to 1 at the end; -1
  // before the first valid step and after ResetT.
  float GetCachedNearestT() const { return cachedNearestT; }
  int GetLastCachedIndex() const { return lastCachedIndex; }
  engine::Vec3 GetCachedNearestPointLocal() const { return cachedNearestPointLocal; }
  engine::Vec3 GetCachedNearestPointWorld() const { return cachedNearestPointWorld; }
  engine::Vec3 GetCachedTangentW() const { return cachedTangentW; }
  float GetCachedDeltaAngle() const { return cachedDeltaAngle; }
  engine::Vec3 GetCachedRightW() const { return cachedRightW; }
  engine::Vec3 GetCachedUpW() const { return cachedUpW; }
  engine::Vec3 GetCachedDelta() const { return cachedDelta; }
  float GetCachedSideDist() const { return cachedSideDist; }
  float GetCachedRadius() const { return cachedRadius; }
  int GetCachedRoadTypeID() const { return cachedRoadTypeID; }
  engine::Transform* GetTrackedTransform() const { return trackedTransform.get(); }
  bool IsDataValid() const { return isDataValid; }

  static void Bind(engine::TypeBuilder<SplineTripProcessor>& t);

 protected:
  void OnCreate() override;
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  // Data present, its merged container holding a first spline, a tracked body and a cache.
  bool CheckDataValid() const;
  void UpdateCachedData();
  void UpdateCheckpoint(const CachedSplinePoint& point, const engine::Quat& frameRotation);
  void TakeCheckpoint(const CachedSplinePoint& point, const engine::Quat& frameRotation, float angle);
  void UpdateTurnAngle(const CachedSplinePoint& point);
  // Raises a query's five answers for the cached point nearest the request.
  template <class Cb3, class CbF, class CbQ>
  void RaisePoint(const CachedSplinePoint& p, Cb3& position, CbF& radius, CbF& t, Cb3& direction, CbQ& rotation);
  void ClearAllListeners();

  // --- state (world space unless noted) ---
  engine::Vec3 cachedWorldPos{0.0f};
  engine::Vec3 cachedSplineCenter{0.0f};
  float cachedNearestT = -1.0f;
  engine::Vec3 cachedNearestPointLocal{0.0f};  // merged container's frame
  engine::Vec3 cachedNearestPointWorld{0.0f};
  engine::Vec3 cachedTangentW{0.0f};
  float cachedDeltaAngle = 0.0f;
  engine::Vec3 cachedRightW{0.0f};
  engine::Vec3 cachedUpW{0.0f};
  float cachedUpAngle = 0.0f;
  engine::Vec3 cachedDelta{0.0f};
  float cachedSideDist = 0.0f;
  float cachedRadius = 0.0f;
  bool cachedEnableRadiusLimit = false;
  bool cachedEnableUndead = false;
  int cachedRoadTypeID = -1;
  int lastRoadTypeID = -1;
  bool isFreeRadus = false;
  int lastCachedIndex = -1;
  float lastCheckpointDistance = 0.0f;
  engine::Vec3 checkpoint_position{0.0f};
  engine::Vec3 checkpoint_dir{0.0f};
  int checkpoint_index = -1;
  float checkpoint_t = 0.0f;
  float checkpoint_angle = 0.0f;
  bool isDrift = false;
  float smoothDeltaAngle = 0.0f;
  float smoothRawDeltaAngle = 0.0f;
  bool isDataValid = false;
  bool isGround = false;
  float lastDeltaAngleTime = 0.0f;
  float newDAngle = 0.0f;
  engine::Vec3 last{0.0f};  // previous local tangent of the turn angle
  // velocity mapping
  bool is_in_safe_zone = true;
  engine::Vec3 cachedSplineVelocity{0.0f};
  float dirSampleTimer = 0.0f;
  engine::Vec3 lastTangentW{0.0f};
  float lastDeltaX = 0.0f;
  float smoothDirChangedX = 0.0f;
  // position memory
  float backupNearestT = -1.0f;
  int backupIndex = -1;
  float backupDeltaAngle = 0.0f;
  engine::Vec3 backupLast{0.0f};
};

}  // namespace skate
