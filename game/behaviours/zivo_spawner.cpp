/*
 * Spawn commands all end in Request, which raises OnSpawn. Plain spawns and the auto-spawn loop
 * pass through DoSpawn, which applies the spacing offset and then grows it; the other variants
 * build their request themselves. The cooldown is handled outside both: Spawn, SpawnAtPosition and
 * SpawnAtCurrentTransform test CanSpawn first and record lastSpawnTime afterwards, while the loop
 * and the five-argument Spawn do neither. Starting, stopping and re-enabling share a routine
 * handle and a wanted flag, which lets the loop resume after a deactivation.
 */
#include "game/behaviours/zivo_spawner.h"

#include <memory>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Vec3;

void ZIVOSpawner::Spawn() {
  if (!CanSpawn()) return;
  DoSpawn();
  lastSpawnTime = engine::Time::time();
}

void ZIVOSpawner::SpawnImmediate() {
  DoSpawn();
  lastSpawnTime = engine::Time::time();
}

void ZIVOSpawner::Spawn(engine::SceneObject* customParent, Vec3 position, engine::Quat rotation, Vec3 scale,
                        engine::ValueArray args) {
  Request(customParent, position, rotation, scale, std::move(args));
}

void ZIVOSpawner::SpawnAtPosition(Vec3 position) {
  if (!CanSpawn()) return;
  Request(parent.get(), position + positionOffset, GetFinalRotation(), defaultScale,
          std::make_shared<engine::ValueList>());
  lastSpawnTime = engine::Time::time();
}

// Uses the component's own rotation even when useRandomRotation is set.
void ZIVOSpawner::SpawnAtCurrentTransform() {
  // Written to the field before the cooldown test, so the own object stays the parent of later
  // spawns even if this one is refused.
  if (!parent) parent = &sceneObject();
  if (!CanSpawn()) return;
  // A zero default scale stands for "as the spawner itself is scaled" here only.
  Vec3 scale = engine::math::IsZero(defaultScale) ? transform().localScale() : defaultScale;
  Request(parent.get(), transform().position() + positionOffset, transform().rotation(), scale,
          std::make_shared<engine::ValueList>());
  lastSpawnTime = engine::Time::time();
}

// The offset is used before it grows: from zero, with the default direction and distance,
// successive spawns sit 0, 2 and 4 metres along X. It is added to the position unrotated, so
// turning the spawner does not turn the row. Without accumulateSpacing it keeps its current value.
void ZIVOSpawner::DoSpawn() {
  Vec3 position = transform().position() + positionOffset;
  if (useSpacing) position += currentSpacingOffset;
  Request(parent.get(), position, GetFinalRotation(), defaultScale, std::make_shared<engine::ValueList>());
  if (useSpacing && accumulateSpacing)
    currentSpacingOffset += engine::math::Normalized(spacingDirection) * spacingDistance;
}

engine::Quat ZIVOSpawner::GetFinalRotation() const {
  if (!useRandomRotation) return transform().rotation();
  engine::Random& random = engine::Random::Shared();
  // Drawn into locals because C++ does not fix the order in which call arguments are evaluated;
  // this way the draws go X, Y, Z. The result replaces the spawner's rotation rather than adding
  // to it.
  float x = random.Range(randomRotationMin.x, randomRotationMax.x);
  float y = random.Range(randomRotationMin.y, randomRotationMax.y);
  float z = random.Range(randomRotationMin.z, randomRotationMax.z);
  return engine::math::Euler(x, y, z);
}

void ZIVOSpawner::Request(engine::SceneObject* requestParent, const Vec3& position, const engine::Quat& rotation,
                          const Vec3& scale, engine::ValueArray args) {
  // Without a listener the request is dropped, yet the callers still record the spawn time and
  // grow the spacing.
  if (!OnSpawn.HasSubscribers()) return;
  OnSpawn.Raise(requestParent, position, rotation, scale, std::move(args));
}

void ZIVOSpawner::StartAutoSpawn() {
  // A loop that deactivation ended leaves its handle behind; it no longer holds the spawner back.
  if (AutoSpawnRunning()) return;
  autoSpawnRoutine = StartRoutine(AutoSpawnLoop(true));
  // An empty handle means no loop was started, and then OnEnable has nothing to resume.
  autoSpawnWanted = static_cast<bool>(autoSpawnRoutine);
}

void ZIVOSpawner::StopAutoSpawn() {
  // Stopping the routine alone would not be enough: with the flag still set, OnEnable would start
  // the loop again.
  autoSpawnWanted = false;
  if (autoSpawnRoutine) StopRoutine(autoSpawnRoutine);
  autoSpawnRoutine = {};
}

void ZIVOSpawner::OnEnable() {
  // Back from a deactivation that ended the loop: it goes on, one interval from now, rather than
  // bursting a spawn at every reactivation.
  if (autoSpawnWanted && !AutoSpawnRunning()) autoSpawnRoutine = StartRoutine(AutoSpawnLoop(false));
}

// The handle stays set after its routine has ended, so the world's routines have to be asked as
// well.
bool ZIVOSpawner::AutoSpawnRunning() const {
  return autoSpawnRoutine && world().routines().IsRunning(autoSpawnRoutine);
}

// Calls DoSpawn directly, so the loop neither waits for the cooldown nor restarts it. It has no
// exit of its own and runs until its routine is ended from outside.
engine::Routine ZIVOSpawner::AutoSpawnLoop(bool spawnAtOnce) {
  if (spawnAtOnce) DoSpawn();
  for (;;) {
    // Read again on each round, so a changed interval counts from the next wait.
    co_await engine::Seconds(spawnInterval);
    DoSpawn();
  }
}

void ZIVOSpawner::ResetSpacing() { currentSpacingOffset = Vec3(0.0f); }
void ZIVOSpawner::SetSpacingOffset(Vec3 offset) { currentSpacingOffset = offset; }

void ZIVOSpawner::ResetCooldown() { lastSpawnTime = kNeverSpawned; }

// The limit is inclusive: with a cooldown of 0.5 and a last spawn at 10.0, time 10.25 is refused
// and 10.5 passes.
bool ZIVOSpawner::CanSpawn() const {
  return !useSpawnCooldown || engine::Time::time() - lastSpawnTime >= spawnCooldown;
}

float ZIVOSpawner::GetCooldownRemaining() const {
  if (!useSpawnCooldown) return 0;
  // Same figures: at 10.25 this leaves 0.25 seconds. Once the cooldown is over it turns negative,
  // hence the floor at 0.
  float remaining = spawnCooldown - (engine::Time::time() - lastSpawnTime);
  return remaining > 0 ? remaining : 0;
}

void ZIVOSpawner::Bind(engine::TypeBuilder<ZIVOSpawner>& t) {
  using engine::Overload;
  t.Field("parent", &ZIVOSpawner::parent);
  t.Field("positionOffset", &ZIVOSpawner::positionOffset);
  t.Field("defaultScale", &ZIVOSpawner::defaultScale);
  t.Field("useRandomRotation", &ZIVOSpawner::useRandomRotation);
  t.Field("randomRotationMin", &ZIVOSpawner::randomRotationMin);
  t.Field("randomRotationMax", &ZIVOSpawner::randomRotationMax);
  t.Field("spawnInterval", &ZIVOSpawner::spawnInterval);
  t.Field("useSpawnCooldown", &ZIVOSpawner::useSpawnCooldown);
  t.Field("spawnCooldown", &ZIVOSpawner::spawnCooldown);
  t.Field("useSpacing", &ZIVOSpawner::useSpacing);
  t.Field("spacingDirection", &ZIVOSpawner::spacingDirection);
  t.Field("spacingDistance", &ZIVOSpawner::spacingDistance);
  t.Field("accumulateSpacing", &ZIVOSpawner::accumulateSpacing);
  t.Event("OnSpawn", &ZIVOSpawner::OnSpawn);
  t.Method("Spawn", Overload<>(&ZIVOSpawner::Spawn));
  t.Method("SpawnImmediate", &ZIVOSpawner::SpawnImmediate);
  t.Method("Spawn",
           Overload<engine::SceneObject*, Vec3, engine::Quat, Vec3, engine::ValueArray>(&ZIVOSpawner::Spawn),
           {"customParent", "position", "rotation", "scale", "args"});
  t.Method("SpawnAtPosition", &ZIVOSpawner::SpawnAtPosition, {"position"});
  t.Method("SpawnAtCurrentTransform", &ZIVOSpawner::SpawnAtCurrentTransform);
  t.Method("StartAutoSpawn", &ZIVOSpawner::StartAutoSpawn);
  t.Method("StopAutoSpawn", &ZIVOSpawner::StopAutoSpawn);
  t.Method("ResetSpacing", &ZIVOSpawner::ResetSpacing);
  t.Method("SetSpacingOffset", &ZIVOSpawner::SetSpacingOffset, {"offset"});
  t.Method("GetCurrentSpacingOffset", &ZIVOSpawner::GetCurrentSpacingOffset);
  t.Method("ResetCooldown", &ZIVOSpawner::ResetCooldown);
  t.Method("CanSpawn", &ZIVOSpawner::CanSpawn);
  t.Method("GetCooldownRemaining", &ZIVOSpawner::GetCooldownRemaining);
  t.Field("lastSpawnTime", &ZIVOSpawner::lastSpawnTime).Private();
  t.Field("currentSpacingOffset", &ZIVOSpawner::currentSpacingOffset).Private();
}

SKATE_REGISTER_TYPE(ZIVOSpawner)
