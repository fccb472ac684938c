// The placement half of the trajectory coin spawner: which samples get objects, the lateral
// patterns, the drop onto the road, rotations, the supply of kept and new objects, and hiding the
// simulated copy's visuals.

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "game/behaviours/slope_trajectory_spawner.h"

using engine::Log;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kRayLift = 5;         // metres above the position where the placement ray starts
// Less the lift, the ray still reaches 5 m below the position.
constexpr float kRayLength = 10;      // metres
constexpr float kZigzagStep = 0.3f;   // radians of zigzag phase per point
constexpr float kMinAlignedForward = 0.01f;  // squared length below which the surface gives no forward
}  // namespace

// Coroutine that spreads coinCount points evenly over the sample indices, not over distance, and
// has UpdateObjectsAtPoint fill each one. It yields a frame once enough objects have been placed,
// so the trajectory and the object list must stay usable between frames.
engine::Routine SlopeTrajectorySpawner::SpawnAlongTrajectory() {
  const int n = static_cast<int>(predictedTrajectory.size());
  // A direction needs two neighbouring samples.
  if (n < 2) {
    Log::Warning("[SlopeSpawner] Trajectory quá ngắn!", this);
    co_return;
  }
  Log::Info(fmt::format("[SlopeSpawner] Trajectory có {} điểm sample", n), this);
  Log::Info(fmt::format("[SlopeSpawner] Target coin count: {}", coinCount), this);
  const float step = static_cast<float>(n) / static_cast<float>(coinCount);
  Log::Info(fmt::format("[SlopeSpawner] Step: {:.2f} (mỗi {:.2f} điểm lấy 1 coin)", step, step), this);

  const std::vector<Vec3>& samples = predictedTrajectory;
  int placedThisFrame = 0;
  int handled = 0;
  for (int i = 0; i < coinCount; ++i) {
    // With 100 samples and 30 coins the step is 3.33 and the last coin takes sample 97. With 10
    // samples and 20 coins samples repeat, and the last index, 9.5 rounded to 10, is clamped to 9.
    const int index = math::Clamp(math::RoundToInt(step * static_cast<float>(i)), 0, n - 1);
    // The first sample has no predecessor, so it borrows the direction toward the second.
    const Vec3 direction = math::Normalized(index > 0 ? samples[index] - samples[index - 1] : samples[1] - samples[0]);
    // Counts objects, not points: under Both with a limit of 5, a frame can place 6 before it
    // yields.
    placedThisFrame += UpdateObjectsAtPoint(samples[index], direction);
    ++handled;
    // A point's positions are never split across frames.
    if (placedThisFrame >= maxSpawnPerFrame) {
      placedThisFrame = 0;
      co_await engine::NextFrame();
    }
  }
  Log::Info(fmt::format("[SlopeSpawner] ✓ Spawned {} coins (target: {}), Total objects: {}", handled, coinCount,
                        objectsNeededThisSpawn),
            this);
}

// Gives one position per point, or two for Both. The side vector has no vertical part, so the
// offsets stay level even on a slope. Alternate and Zigzag advance member state on each call, so
// call this once per point and in track order.
std::vector<Vec3> SlopeTrajectorySpawner::CalculateSpawnPositions(const Vec3& basePosition, const Vec3& moveDirection) {
  // The direction crossed with world up: (-d.z, 0, d.x).
  const Vec3 side = math::Normalized(Vec3(-moveDirection.z, 0, moveDirection.x));
  const float w = spawnWidth;
  switch (pattern) {
    case SpawnPattern::Random: return {basePosition + side * engine::Random::Shared().Range(-w, w)};
    case SpawnPattern::Alternate: {
      // Counter 0 gives plus w, 1 gives minus w, and so on.
      const float sign = alternateCounter % 2 == 0 ? 1.0f : -1.0f;
      ++alternateCounter;
      return {basePosition + side * (w * sign)};
    }
    case SpawnPattern::LeftOnly: return {basePosition - side * w};
    case SpawnPattern::RightOnly: return {basePosition + side * w};
    case SpawnPattern::Center: return {basePosition};
    case SpawnPattern::Zigzag:
      // The phase advances before use, so the first offset is sin(0.3), about 0.30 of the width; a
      // full wave takes about 21 points.
      zigzagPhase += kZigzagStep;
      return {basePosition + side * (w * std::sin(zigzagPhase))};
    case SpawnPattern::Both: return {basePosition - side * w, basePosition + side * w};
  }
  // Reached only for a value outside the listed patterns; the empty result places nothing.
  return {};
}

int SlopeTrajectorySpawner::UpdateObjectsAtPoint(const Vec3& basePosition, const Vec3& moveDirection) {
  int placed = 0;
  for (Vec3 q : CalculateSpawnPositions(basePosition, moveDirection)) {
    engine::SceneObject* obj = GetOrCreateObject();
    // A position without an object is skipped and not counted toward the frame's limit.
    if (!obj) continue;
    engine::RaycastHit hit;
    // Starting above the sample finds a road surface that lies somewhat higher than it. On a miss
    // the sample's own height is kept, and verticalOffset is added in both cases.
    const bool didHit = engine::Physics::Raycast(q + Vec3(0, kRayLift, 0), math::kDown, hit, kRayLength, roadLayer);
    if (didHit)
      q = hit.point + Vec3(0, verticalOffset, 0);
    else
      q.y += verticalOffset;
    engine::Random& random = engine::Random::Shared();
    // Separate statements fix the order of the random draws, which C++ leaves open for function
    // arguments. The jitter comes after the drop, so the ray does not undo its vertical part.
    const float jx = random.Range(-randomOffset.x, randomOffset.x);
    const float jy = random.Range(-randomOffset.y, randomOffset.y);
    const float jz = random.Range(-randomOffset.z, randomOffset.z);
    q += Vec3(jx, jy, jz);
    obj->transform().SetPositionAndRotation(q, CalculateRotation(didHit, hit, moveDirection));
    ++placed;
  }
  return placed;
}

// Surface alignment wins over random rotation; with both on, the random one is used only where the
// ray missed.
engine::Quat SlopeTrajectorySpawner::CalculateRotation(bool hit, const engine::RaycastHit& hitSurface,
                                                       const Vec3& moveDirection) {
  engine::Quat base = math::kIdentity;
  if (alignToSurface && hit) {
    const Vec3 forward = math::Normalized(math::ProjectOnPlane(moveDirection, hitSurface.normal));
    // When the movement runs along the normal, its projection has no usable length, so only the up
    // axis is turned onto the normal.
    base = math::SqrMagnitude(forward) > kMinAlignedForward ? math::LookRotation(forward, hitSurface.normal)
                                                            : math::FromToRotation(math::kUp, hitSurface.normal);
  } else if (randomRotation) {
    engine::Random& random = engine::Random::Shared();
    const float x = random.Range(0.0f, 360.0f);
    const float y = random.Range(0.0f, 360.0f);
    const float z = random.Range(0.0f, 360.0f);
    base = math::Euler(x, y, z);
  }
  // Multiplied on the right, the offset turns the object about its own axes, after alignment.
  return base * math::Euler(rotationOffset);
}

// Hands out kept objects from the front of the list first and creates new ones only when the list
// is used up. Entries before currentObjectIndex are already taken in this run. Null means that no
// object could be supplied.
engine::SceneObject* SlopeTrajectorySpawner::GetOrCreateObject() {
  // Entries destroyed from outside are dropped, so that reuse goes on with the next live entry and
  // no entry is used twice in one run.
  while (currentObjectIndex < static_cast<int>(allSpawnedObjects.size())) {
    engine::SceneObject* entry = allSpawnedObjects[static_cast<size_t>(currentObjectIndex)].get();
    if (!entry) {
      // The index stays put, because erasing moves the next entry into this place.
      allSpawnedObjects.erase(allSpawnedObjects.begin() + currentObjectIndex);
      continue;
    }
    ++currentObjectIndex;
    ++objectsNeededThisSpawn;
    return entry;
  }
  if (!autoCreateObjects) {
    Log::Warning("[SlopeSpawner] Không đủ objects và autoCreateObjects = false!", this);
    return nullptr;
  }
  if (!spawnPrefab) return nullptr;  // taken away during the run
  engine::SceneObject* parent = spawnParent ? &spawnParent->sceneObject() : &sceneObject();
  engine::SceneObject& created = world().Instantiate(*spawnPrefab, Vec3(0.0f), math::kIdentity, parent);
  allSpawnedObjects.emplace_back(&created);
  // The new entry sits at the end of the list, so stepping past it keeps the next call from
  // handing it out again.
  ++currentObjectIndex;
  ++objectsNeededThisSpawn;
  Log::Info(fmt::format("[SlopeSpawner] Tạo object mới: {} total", allSpawnedObjects.size()), this);
  return &created;
}

// Renderers, canvases and audio sources are disabled as components, so their objects stay active.
void SlopeTrajectorySpawner::DisableVisualComponents(engine::SceneObject& obj) {
  for (auto* renderer : obj.GetComponentsInChildren<engine::Renderer>()) renderer->setEnabled(false);
  for (auto* canvas : obj.GetComponentsInChildren<engine::Canvas>()) canvas->setEnabled(false);
  for (auto* audio : obj.GetComponentsInChildren<engine::AudioSource>()) audio->setEnabled(false);
  // Collected before any is switched off: switching an object off hides its descendants' systems.
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  for (auto* system : obj.GetComponentsInChildren<engine::ParticleSystem>()) particles.emplace_back(system);
  for (const auto& system : particles) {
    // The references are checked again, since a system may have gone while earlier ones were being
    // handled.
    if (!system) continue;
    system->Stop(true);
    // The copy itself stays on: it must go on driving.
    if (&system->sceneObject() != &obj) system->sceneObject().SetActive(false);
  }
}

// Run this only after spawning has finished, when objectsNeededThisSpawn is final. Used objects
// fill the front of the list, so the excess is its tail: with 50 kept and 30 used, the last 20 go.
void SlopeTrajectorySpawner::DestroyExcessObjects() {
  const size_t needed = static_cast<size_t>(objectsNeededThisSpawn);
  if (allSpawnedObjects.size() <= needed) {
    Log::Info(fmt::format("[SlopeSpawner] Không có object thừa (Needed: {}, Have: {})", objectsNeededThisSpawn,
                          allSpawnedObjects.size()),
              this);
    return;
  }
  Log::Info(fmt::format("[SlopeSpawner] Destroying {} excess objects", allSpawnedObjects.size() - needed), this);
  while (allSpawnedObjects.size() > needed) {
    if (engine::SceneObject* obj = allSpawnedObjects.back().get()) DestroyObject(obj);
    // Popped even when the object is already gone, so the loop always ends.
    allSpawnedObjects.pop_back();
  }
  Log::Info(fmt::format("[SlopeSpawner] ✓ Total objects: {}", allSpawnedObjects.size()), this);
}

// Leaves the list entry alone; the caller removes it.
void SlopeTrajectorySpawner::DestroyObject(engine::SceneObject* obj) {
  if (!obj) return;
  if (IsPlaying())
    world().Destroy(obj);
  else
    world().DestroyImmediate(obj);
}
