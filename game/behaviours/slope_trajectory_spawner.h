#pragma once
// Lays coins along the path a racer flies after leaving a jump ramp. It computes no ballistic curve:
// for each start point it drives a hidden copy of a racer template with full forward input through
// the real physics, samples the copy's position at equal steps of airborne distance, and places the
// coins at chosen samples, spread sideways by a pattern, dropped onto the road by a downward ray,
// lifted, jittered and optionally aligned to the surface. Placed objects stay and are reused by later
// runs; the spawner owns them.
//
// A run starts by itself at the first frame. A respawn (Respawn, in slope_trajectory_respawn.cpp)
// re-runs the placement only when the trajectory length, or the base speed or acceleration that the
// template's mover ends up with, has changed; requests are throttled and a request during a running
// respawn is replayed once it ends. Every run and every respawn is bracketed by onLock and onUnlock,
// which node adapters forward and rely on: every onLock is followed by one onUnlock, also when a run
// ends early (a missing template, a deactivated spawner).
//
// Runs never overlap: one simulation copy exists at a time and no coin is placed by two runs at once.
// A run requested while another is going waits for it.

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "engine/routine/routine.h"

class ZIVOMoveWithAccelerationRB;

class SlopeTrajectorySpawner : public engine::Behaviour {
  SKATE_TYPE(SlopeTrajectorySpawner, engine::Behaviour)

 public:
  // Lateral layout of the objects of one trajectory point.
  enum class SpawnPattern : int32_t {
    Random = 0,     // one, at a uniform offset within ±spawnWidth
    Alternate = 1,  // one, to +side and -side in turn (restarting at +side per start point)
    LeftOnly = 2,   // one, at -side
    RightOnly = 3,  // one, at +side
    Center = 4,     // one, on the point
    Zigzag = 5,     // one, at spawnWidth × sin(phase), the phase growing by 0.3 rad per point
    Both = 6,       // two, at -side and +side
  };

  // --- settings --------------------------------------------------------------------------
  engine::Ref<engine::Template> simulationPrefab;  // racer template with ZIVOMoveWithAccelerationRB
  float trajectoryLength = 100;   // metres of airborne travel to simulate (10..500)
  int coinCount = 50;             // trajectory points that receive objects (1..500)
  int sampleCount = 200;          // samples to record; sets the sampling step and the step budget (10..1000)
  float baseSpeedOverride = 0;    // above 0: replaces the copy's baseSpeed
  bool recordOnlyAirborne = false;  // a grounded step never records a sample
  engine::Ref<engine::Template> spawnPrefab;  // the object placed (the coin)
  float spawnWidth = 2;           // metres of lateral spread
  float verticalOffset = 0.5f;    // metres above the road (or above the sample when the ray misses)
  engine::Vec3 randomOffset{0.3f, 0.1f, 0.3f};  // metres: half-range of the uniform jitter per axis
  SpawnPattern pattern = SpawnPattern::Both;
  std::vector<engine::Ref<engine::Transform>> startPoints;  // where each simulated run starts
  engine::Ref<engine::Transform> initialDirection;  // its world rotation starts every simulated copy
  engine::Ref<engine::Transform> spawnParent;       // parent of created objects; none: this transform
  engine::LayerMask roadLayer = engine::LayerMask::Everything();  // layers the placement ray hits
  bool randomRotation = false;    // random rotation where no surface alignment applies
  bool alignToSurface = true;     // align placed objects to the hit surface
  engine::Vec3 rotationOffset{0.0f};  // degrees, applied in the object's own frame after the base rotation
  bool spawnOnStart = true;       // run once at the first frame
  int maxSpawnPerFrame = 50;      // placements per frame before the placement waits a frame (1..200)
  float minUpdateDelay = 0.5f;    // seconds between two accepted respawn requests (0.1..2)
  bool autoCreateObjects = true;  // create objects when the kept ones run out
  bool showSimulationInstance = false;  // leave the simulated copy visible
  // Editor drawing (kept for the authored data; the headless build draws nothing).
  bool showDebugGizmos = true;
  bool showTrajectoryLine = true;
  engine::Color trajectoryColor{0, 1, 1, 1};
  engine::Color airborneColor{1, 0, 0, 1};
  engine::Color groundedColor{0, 1, 0, 1};

  // With the spawner's own object when a run or a respawn starts and when it has finished.
  engine::Callback<engine::SceneObject*> onLock;
  engine::Callback<engine::SceneObject*> onUnlock;

  // Re-run requests (slope_trajectory_respawn.cpp). Safe to call at any time.
  void Respawn();
  void ForceRespawn();
  // A plain run over every start point.
  void PredictTrajectoryAndSpawn();
  // Destroys every placed object and forgets the change cache.
  void ClearSpawnedObjects();

  // --- read by tools and tests ---------------------------------------------------------------
  const std::vector<engine::Vec3>& PredictedTrajectory() const { return predictedTrajectory; }
  const std::vector<bool>& GroundedStates() const { return groundedStates; }
  const std::vector<engine::Ref<engine::SceneObject>>& SpawnedObjects() const { return allSpawnedObjects; }
  bool IsRespawning() const { return isRespawning; }
  bool IsBusy() const;  // a run or a respawn is going or waiting to go

  static void Bind(engine::TypeBuilder<SlopeTrajectorySpawner>& t);

 protected:
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // --- runs (slope_trajectory_spawner.cpp) ----------------------------------------------------
  // A run requested outside a respawn: waits a frame, then for any other run, then places.
  engine::Routine PredictAndSpawnAll();
  // The placement over every start point; raises its own lock only outside a respawn.
  engine::Routine PlaceAllStartPoints();
  engine::Routine PredictTrajectoryByDistance(engine::Ref<engine::Transform> startPoint);
  void DestroySimulationInstance();
  void DestroyCheckInstance();
  bool IsPlaying() const;

  // --- placement (slope_trajectory_placement.cpp) --------------------------------------------
  engine::Routine SpawnAlongTrajectory();
  std::vector<engine::Vec3> CalculateSpawnPositions(const engine::Vec3& basePosition,
                                                    const engine::Vec3& moveDirection);
  int UpdateObjectsAtPoint(const engine::Vec3& basePosition, const engine::Vec3& moveDirection);
  engine::Quat CalculateRotation(bool hit, const engine::RaycastHit& hitSurface, const engine::Vec3& moveDirection);
  engine::SceneObject* GetOrCreateObject();
  static void DisableVisualComponents(engine::SceneObject& obj);
  void DestroyExcessObjects();
  void DestroyObject(engine::SceneObject* obj);

  // --- respawn (slope_trajectory_respawn.cpp) --------------------------------------------------
  engine::Routine RespawnSmoothly();
  // Ends a respawn: the unlock its onLock is owed, and the lock released.
  void EndRespawn();
  void ResetChangeCache();

  void RaiseLock();
  void RaiseUnlock();

  // --- run state -------------------------------------------------------------------------------
  std::vector<engine::Vec3> predictedTrajectory;  // samples of the current start point
  std::vector<bool> groundedStates;               // one per sample
  std::vector<engine::Ref<engine::SceneObject>> allSpawnedObjects;  // in creation order; owned
  int currentObjectIndex = 0;      // next entry to reuse
  int objectsNeededThisSpawn = 0;  // entries used by the current run
  int alternateCounter = 0;
  float zigzagPhase = 0;           // radians
  engine::Ref<engine::SceneObject> simulationInstance;
  engine::Ref<ZIVOMoveWithAccelerationRB> simulationMovement;
  engine::Ref<engine::SceneObject> checkInstance;  // a respawn's copy for reading the final stats

  // A placement is under way; plainRuns counts the plain runs waiting for their turn.
  bool isPlacing = false;
  int plainRuns = 0;
  bool plainRunLocked = false;  // the running plain run raised onLock and owes its onUnlock

  // Respawn control.
  bool isRespawning = false;
  bool pendingUpdate = false;
  float lastUpdateTime = -999;  // scaled game time of the last accepted request
  engine::RoutineHandle currentRespawnCoroutine;
  float cachedTrajectoryLength = -1;
  float cachedBaseSpeed = -1;
  float cachedAcceleration = -1;
  bool hasSimulatedOnce = false;
};
SKATE_DECLARE_ENUM(SlopeTrajectorySpawner::SpawnPattern)
