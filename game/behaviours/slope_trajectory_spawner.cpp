/*
 * Turns each start point into a list of path samples and hands them to the placement step, then
 * cleans up after itself. A plain run goes from PredictAndSpawnAll through PlaceAllStartPoints to
 * PredictTrajectoryByDistance; a respawn joins at PlaceAllStartPoints and brings its own lock. The
 * sample lists belong to one start point at a time, while the object list and its index run on
 * across the points. The flags isPlacing, isRespawning and plainRuns keep the routines apart, so
 * each must be restored when a routine is cut short, which OnDisable does.
 */
#include "game/behaviours/slope_trajectory_spawner.h"

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

using engine::Log;
using engine::Vec3;
namespace math = engine::math;

namespace {
std::string F(const Vec3& v) { return math::ToString(v); }
}  // namespace

// Play mode here means that the owner is not a template object, so a template never starts a run.
bool SlopeTrajectorySpawner::IsPlaying() const { return !sceneObject().isTemplateObject(); }

// plainRuns covers requests that still wait for their turn; without it a queued run would look
// idle.
bool SlopeTrajectorySpawner::IsBusy() const { return isPlacing || isRespawning || plainRuns > 0; }

void SlopeTrajectorySpawner::OnStart() {
  if (spawnOnStart && IsPlaying()) StartRoutine(PredictAndSpawnAll());
}

// Has neither the throttle nor the change check of Respawn: each accepted call queues a complete
// run, even with unchanged parameters.
void SlopeTrajectorySpawner::PredictTrajectoryAndSpawn() {
  if (!IsPlaying()) {
    Log::Warning("[SlopeSpawner] Cần chạy trong Play mode!", this);
    return;
  }
  StartRoutine(PredictAndSpawnAll());
}

engine::Routine SlopeTrajectorySpawner::PredictAndSpawnAll() {
  ++plainRuns;
  co_await engine::NextFrame();
  // One run at a time: two runs would share the simulation copy and the object list.
  while (isPlacing || isRespawning) co_await engine::NextFrame();
  --plainRuns;
  co_await PlaceAllStartPoints();
}

// Start points are handled strictly one after another, since they share the simulation copy and
// the sample lists. An empty list returns before isPlacing is set or a lock raised, so there is
// nothing to undo on that path.
engine::Routine SlopeTrajectorySpawner::PlaceAllStartPoints() {
  if (startPoints.empty()) {
    Log::Warning("[SlopeSpawner] Không có startPoints!", this);
    co_return;
  }
  Log::Info(fmt::format("[SlopeSpawner] Bắt đầu spawn cho {} start points", startPoints.size()), this);
  // Marked before the lock is raised: a respawn requested from a listener must find the run going.
  isPlacing = true;
  // Inside a respawn the respawn brackets the run; otherwise the run owes its own unlock.
  const bool ownLock = !isRespawning;
  if (ownLock) {
    // Set before the event, so that a listener that deactivates the spawner lets OnDisable find
    // the unlock that is owed.
    plainRunLocked = true;
    RaiseLock();
  }
  // Reset once per run and not per point: the second start point goes on with the entries after
  // those the first one used.
  objectsNeededThisSpawn = 0;
  currentObjectIndex = 0;
  for (size_t i = 0; i < startPoints.size(); ++i) {
    // Looked up again on each turn, because a transform may have been destroyed while earlier
    // points were simulated. A null entry is skipped and the rest still run.
    engine::Ref<engine::Transform> point = startPoints[i];
    if (!point) {
      Log::Warning(fmt::format("[SlopeSpawner] Start point {} là null", i), this);
      continue;
    }
    Log::Info(fmt::format("[SlopeSpawner] --- Start point {}/{}: {} ---", i + 1, startPoints.size(), point->name()),
              this);
    // The pattern state restarts here, so the layout of a start point does not depend on how many
    // objects the previous one placed.
    alternateCounter = 0;
    zigzagPhase = 0;
    co_await PredictTrajectoryByDistance(point);
  }
  Log::Info(fmt::format("[SlopeSpawner] Hoàn thành! Objects needed: {}, Total: {}", objectsNeededThisSpawn,
                        allSpawnedObjects.size()),
            this);
  // Both flags are cleared before the unlock is raised: a listener that requests a run finds the
  // spawner free, and one that deactivates it does not cause a second unlock.
  isPlacing = false;
  if (ownLock) {
    plainRunLocked = false;
    RaiseUnlock();
  }
}

// Simulates one start point and places its objects. An early return gives up this point only; the
// caller goes on with the next.
engine::Routine SlopeTrajectorySpawner::PredictTrajectoryByDistance(engine::Ref<engine::Transform> startPoint) {
  if (!simulationPrefab) {
    Log::Error("[SlopeSpawner] Simulation Prefab không được assign!", this);
    co_return;
  }
  if (!spawnPrefab) {
    Log::Error("[SlopeSpawner] Spawn Prefab không được assign!", this);
    co_return;
  }
  predictedTrajectory.clear();
  groundedStates.clear();
  const Vec3 startPosition = startPoint->position();
  if (!initialDirection) {
    Log::Error("[SlopeSpawner] initialDirection là null! Không thể tính rotation!", this);
    co_return;
  }
  const engine::Quat startRotation = initialDirection->rotation();
  const Vec3 initialForward = initialDirection->forward();
  Log::Info("[SlopeSpawner] Creating simulation instance at " + F(startPosition), this);
  // + 0 turns a -0 angle into 0 for the text.
  Log::Info("[SlopeSpawner] InitialDirection rotation: " + F(math::EulerAngles(startRotation) + Vec3(0.0f)), this);
  Log::Info("[SlopeSpawner] InitialDirection forward: " + F(initialForward), this);

  engine::SceneObject& copy = world().Instantiate(*simulationPrefab, startPosition, startRotation);
  copy.setName("[Simulation Instance]");
  // Kept in members rather than locals so that OnDisable and OnDestroy can remove the copy when
  // the routine never gets to its end.
  simulationInstance = &copy;
  simulationMovement = copy.GetComponent<ZIVOMoveWithAccelerationRB>();
  if (!simulationMovement) {
    Log::Error("[SlopeSpawner] Không có ZIVOMoveWithAccelerationRB!", this);
    DestroySimulationInstance();
    co_return;
  }
  if (!showSimulationInstance) DisableVisualComponents(copy);
  // Pose and velocities are set on the transform and the body alike, so that the copy starts at
  // rest and facing initialDirection whatever its template holds.
  copy.transform().setRotation(startRotation);
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) {
    body->setPosition(startPosition);
    body->setRotation(startRotation);
    body->setVelocity(Vec3(0.0f));
    body->setAngularVelocity(Vec3(0.0f));
  }
  Log::Info("[SlopeSpawner] After setup - Instance forward: " + F(copy.transform().forward()), this);
  // Logs 1.000 when both directions agree, 0.000 when they are perpendicular and -1.000 when they
  // are opposite.
  Log::Info(fmt::format("[SlopeSpawner] Verify forward matches initialDirection: {:.3f}",
                        glm::dot(copy.transform().forward(), initialForward)),
            this);

  // The copy may be destroyed from outside while the steps pass; the point then places nothing.
  auto copyGone = [this] { return !simulationInstance || !simulationMovement; };
  co_await engine::NextFixedStep();
  co_await engine::NextFixedStep();
  if (copyGone()) co_return;
  simulationMovement->isPause = false;
  // Written after the fixed steps above, because the template's start-up applies its own racer
  // data and could replace an earlier value. Zero or less keeps the copy's own speed.
  if (baseSpeedOverride > 0) {
    simulationMovement->baseSpeed = baseSpeedOverride;
    Log::Info("[SlopeSpawner] Override baseSpeed -> " + math::FormatFloat(baseSpeedOverride), this);
  }
  Log::Info("[SlopeSpawner] Movement component ready, instance forward: " +
                F(simulationInstance->transform().forward()),
            this);
  co_await engine::NextFixedStep();
  if (copyGone()) co_return;
  simulationMovement->StartMove();
  co_await engine::NextFixedStep();
  if (copyGone()) co_return;
  simulationMovement->Move(engine::Vec2(0, 1));
  Log::Info("[SlopeSpawner] Started moving with Vector2.up on object with forward: " +
                F(simulationInstance->transform().forward()),
            this);

  const float target = trajectoryLength;
  // With a length of 100 and 200 samples, one sample is due every 0.5 m of airborne travel.
  const float interval = trajectoryLength / static_cast<float>(sampleCount);
  float travelled = 0;
  float airborne = 0;
  float lastSample = 0;
  // Starts at the start point, so the first measured step also includes whatever the copy moved
  // during the set-up steps.
  Vec3 lastPosition = startPosition;
  bool wasGrounded = false;
  int steps = 0;
  // Bounds the loop for a copy that gets stuck: neither distance grows then, so only the step
  // count can end it. 200 samples allow 4000 fixed steps.
  const int maxSteps = sampleCount * 20;
  Log::Info(fmt::format("[SlopeSpawner] Sampling {} points over {}m AIRBORNE distance (interval: {:.2f}m)",
                        sampleCount, math::FormatFloat(target), interval),
            this);
  while (airborne < target && steps < maxSteps) {
    ++steps;
    simulationMovement->Move(engine::Vec2(0, 1));
    co_await engine::NextFixedStep();
    if (copyGone()) break;
    const Vec3 p = simulationInstance->transform().position();
    const float d = math::Distance(p, lastPosition);
    travelled += d;
    const bool grounded = simulationMovement->IsGrounded();
    // A step counts by the ground state at its end, so the step that lands adds to travelled but
    // not to airborne.
    if (!grounded) airborne += d;
    if (grounded != wasGrounded) {
      Log::Info(fmt::format("[SlopeSpawner] {} at distance {:.2f}m (airborne: {:.2f}m)",
                            grounded ? "LANDED" : "TAKEOFF", travelled, airborne),
                this);
      wasGrounded = grounded;
    }
    // A step records at most one sample, and the next interval counts from the actual distance.
    // With a 0.5 m interval and the last sample at 3.0, a step reaching 3.6 records and the next
    // is due at 4.1, not 4.0. A copy flying 2 m per step therefore yields samples 2 m apart, about
    // 50 over 100 m instead of 200.
    if (airborne - lastSample >= interval && (!grounded || !recordOnlyAirborne)) {
      predictedTrajectory.push_back(p);
      groundedStates.push_back(grounded);
      lastSample = airborne;
      if (predictedTrajectory.size() % 20 == 0)
        Log::Info(fmt::format("[SlopeSpawner] Sampled {}/{} points, total: {:.2f}m, airborne: {:.2f}m [{}]",
                              predictedTrajectory.size(), sampleCount, travelled, airborne,
                              grounded ? "GROUNDED" : "AIRBORNE"),
                  this);
    }
    // Updated on unsampled steps too, so the distances add up along the curve and not along chords
    // between samples.
    lastPosition = p;
    if (static_cast<int>(predictedTrajectory.size()) >= sampleCount) break;
    // Ends a run that stays mostly on the ground: a length of 100 allows 500 m of total travel.
    // Samples recorded until then are still placed.
    if (travelled > 5 * target) {
      Log::Warning(fmt::format("[SlopeSpawner] Traveled {:.2f}m but only {:.2f}m airborne. Stopping.", travelled,
                               airborne),
                   this);
      break;
    }
  }
  Log::Info(fmt::format("[SlopeSpawner] Completed sampling: {} points, total distance: {:.2f}m, airborne "
                        "distance: {:.2f}m",
                        predictedTrajectory.size(), travelled, airborne),
            this);
  DestroySimulationInstance();
  // Awaited, so the next start point cannot clear the sample lists while the placement is reading
  // them.
  if (!predictedTrajectory.empty()) co_await SpawnAlongTrajectory();
}

// May be called with no copy present. Both references are dropped together, since the mover is a
// component of the copy.
void SlopeTrajectorySpawner::DestroySimulationInstance() {
  if (simulationInstance) {
    // Out of the physics world at once, so that the placement rays that follow cannot hit it.
    simulationInstance->SetActive(false);
    DestroyObject(simulationInstance.get());
  }
  simulationInstance = nullptr;
  simulationMovement = nullptr;
}

// The same for the respawn's copy, which must also leave the physics world at once, before a
// simulation or placement ray can meet it.
void SlopeTrajectorySpawner::DestroyCheckInstance() {
  if (checkInstance) {
    checkInstance->SetActive(false);
    DestroyObject(checkInstance.get());
  }
  checkInstance = nullptr;
}

// Entries whose object was already destroyed elsewhere are skipped.
void SlopeTrajectorySpawner::ClearSpawnedObjects() {
  Log::Info(fmt::format("[SlopeSpawner] Destroying {} objects", allSpawnedObjects.size()), this);
  for (const auto& obj : allSpawnedObjects)
    if (obj) DestroyObject(obj.get());
  allSpawnedObjects.clear();
  currentObjectIndex = 0;
  objectsNeededThisSpawn = 0;
  alternateCounter = 0;
  zigzagPhase = 0;
  // Makes the next respawn count as the first. With the old values kept, it would find nothing
  // changed and leave the road empty.
  ResetChangeCache();
}

// Ended routines never reach their closing code, so their flags, copies and unlocks are settled
// here. An isPlacing left true would make every later run wait forever.
void SlopeTrajectorySpawner::OnDisable() {
  // Switching the component off leaves its routines running; deactivating the object ends them.
  if (world().routines().CountOwnedBy(*this) > 0) return;
  // Read before the flags are cleared; the events come last, so listeners see an idle spawner.
  const bool plainOwed = plainRunLocked;
  const bool respawnOwed = isRespawning;
  plainRunLocked = false;
  isPlacing = false;
  plainRuns = 0;
  isRespawning = false;
  // A respawn cut short may have cached its parameters without placing by them: the next one must
  // not skip its re-run as unchanged.
  if (respawnOwed) hasSimulatedOnce = false;
  DestroySimulationInstance();
  DestroyCheckInstance();
  if (world().isTearingDown()) return;
  // Both can be owed at once: a respawn that waits behind a plain run has already raised its own
  // lock.
  if (plainOwed) RaiseUnlock();
  if (respawnOwed) RaiseUnlock();
}

void SlopeTrajectorySpawner::OnDestroy() {
  if (world().isTearingDown()) return;  // the scene goes with everything in it
  DestroySimulationInstance();
  DestroyCheckInstance();
  // Placed objects may sit under spawnParent, outside this object, so they have to be destroyed
  // explicitly.
  ClearSpawnedObjects();
}

void SlopeTrajectorySpawner::RaiseLock() { onLock.Raise(&sceneObject()); }
void SlopeTrajectorySpawner::RaiseUnlock() { onUnlock.Raise(&sceneObject()); }

void SlopeTrajectorySpawner::Bind(engine::TypeBuilder<SlopeTrajectorySpawner>& t) {
  t.Field("simulationPrefab", &Self::simulationPrefab);
  t.Field("trajectoryLength", &Self::trajectoryLength).Range(10, 500);
  t.Field("coinCount", &Self::coinCount).Range(1, 500);
  // The lower bound must stay above zero, because the sampling interval is the trajectory length
  // divided by this count.
  t.Field("sampleCount", &Self::sampleCount).Range(10, 1000);
  t.Field("baseSpeedOverride", &Self::baseSpeedOverride);
  t.Field("recordOnlyAirborne", &Self::recordOnlyAirborne);
  t.Field("spawnPrefab", &Self::spawnPrefab);
  t.Field("spawnWidth", &Self::spawnWidth);
  t.Field("verticalOffset", &Self::verticalOffset);
  t.Field("randomOffset", &Self::randomOffset);
  t.Field("pattern", &Self::pattern);
  t.Field("startPoints", &Self::startPoints);
  t.Field("initialDirection", &Self::initialDirection);
  t.Field("spawnParent", &Self::spawnParent);
  t.Field("roadLayer", &Self::roadLayer);
  t.Field("randomRotation", &Self::randomRotation);
  t.Field("alignToSurface", &Self::alignToSurface);
  t.Field("rotationOffset", &Self::rotationOffset);
  t.Field("spawnOnStart", &Self::spawnOnStart);
  t.Field("maxSpawnPerFrame", &Self::maxSpawnPerFrame).Range(1, 200);
  t.Field("minUpdateDelay", &Self::minUpdateDelay).Range(0.1f, 2);
  t.Field("autoCreateObjects", &Self::autoCreateObjects);
  t.Field("showSimulationInstance", &Self::showSimulationInstance);
  t.Field("showDebugGizmos", &Self::showDebugGizmos);
  t.Field("showTrajectoryLine", &Self::showTrajectoryLine);
  t.Field("trajectoryColor", &Self::trajectoryColor);
  t.Field("airborneColor", &Self::airborneColor);
  t.Field("groundedColor", &Self::groundedColor);
  t.Event("onLock", &Self::onLock);
  t.Event("onUnlock", &Self::onUnlock);
  t.Method("Respawn", &Self::Respawn);
  t.Method("ForceRespawn", &Self::ForceRespawn);
  t.Method("PredictTrajectoryAndSpawn", &Self::PredictTrajectoryAndSpawn);
  t.Method("ClearSpawnedObjects", &Self::ClearSpawnedObjects);
  // Run state is registered as private from here on. The references to the copies, isPlacing,
  // plainRuns and plainRunLocked are not registered.
  t.Field("predictedTrajectory", &Self::predictedTrajectory).Private();
  t.Field("groundedStates", &Self::groundedStates).Private();
  t.Field("allSpawnedObjects", &Self::allSpawnedObjects).Private();
  t.Field("currentObjectIndex", &Self::currentObjectIndex).Private();
  t.Field("objectsNeededThisSpawn", &Self::objectsNeededThisSpawn).Private();
  t.Field("alternateCounter", &Self::alternateCounter).Private();
  t.Field("zigzagPhase", &Self::zigzagPhase).Private();
  t.Field("isRespawning", &Self::isRespawning).Private();
  t.Field("pendingUpdate", &Self::pendingUpdate).Private();
  t.Field("lastUpdateTime", &Self::lastUpdateTime).Private();
  t.Field("cachedTrajectoryLength", &Self::cachedTrajectoryLength).Private();
  t.Field("cachedBaseSpeed", &Self::cachedBaseSpeed).Private();
  t.Field("cachedAcceleration", &Self::cachedAcceleration).Private();
  t.Field("hasSimulatedOnce", &Self::hasSimulatedOnce).Private();
}

// Repeats the enumerators of the header in the same order; a new pattern has to be added in both
// places.
SKATE_DEFINE_ENUM_NAMED(SlopeTrajectorySpawner::SpawnPattern, "SlopeTrajectorySpawner::SpawnPattern", Random,
                        Alternate, LeftOnly, RightOnly, Center, Zigzag, Both)
SKATE_REGISTER_TYPE(SlopeTrajectorySpawner)
