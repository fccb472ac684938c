#pragma once
// Turns spawn commands into spawn requests; it creates nothing itself. Each request leaves through
// OnSpawn in the object pool's request shape (parent, world position, world rotation, scale,
// arguments); node adapters carry it to the pool. On top of the component's own pose it adds an
// offset, an optional random rotation, a cooldown, a spacing that grows with every plain spawn and a
// timed auto-spawn loop.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "engine/routine/routine.h"

class ZIVOSpawner : public engine::Behaviour {
  SKATE_TYPE(ZIVOSpawner, engine::Behaviour)

 public:
  engine::Ref<engine::SceneObject> parent;  // parent named in the requests
  engine::Vec3 positionOffset{0.0f};        // metres, added to the spawn position
  engine::Vec3 defaultScale{1.0f};          // scale named in the requests
  bool useRandomRotation = false;           // random Euler rotation instead of the component's own
  engine::Vec3 randomRotationMin{0.0f};     // degrees, per axis
  engine::Vec3 randomRotationMax{0.0f, 360.0f, 0.0f};
  float spawnInterval = 1;     // seconds between the auto-spawn loop's requests
  bool useSpawnCooldown = true;
  float spawnCooldown = 0.5f;  // seconds between cooled-down spawns
  bool useSpacing = false;     // add the spacing offset to plain spawns
  engine::Vec3 spacingDirection{1.0f, 0.0f, 0.0f};
  float spacingDistance = 2;   // metres of growth per plain spawn
  bool accumulateSpacing = true;

  engine::Callback<engine::SceneObject*, engine::Vec3, engine::Quat, engine::Vec3, engine::ValueArray> OnSpawn;

  // A plain spawn when the cooldown passes.
  void Spawn();
  // A plain spawn whatever the cooldown; it still restarts the cooldown.
  void SpawnImmediate();
  // Exactly the given request; no cooldown, nothing recorded.
  void Spawn(engine::SceneObject* customParent, engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale,
             engine::ValueArray args);
  // At position + positionOffset, without the spacing.
  void SpawnAtPosition(engine::Vec3 position);
  // At the component's own pose; takes the own object as parent when none is set.
  void SpawnAtCurrentTransform();

  // A plain spawn at once, then one every spawnInterval seconds until StopAutoSpawn.
  void StartAutoSpawn();
  void StopAutoSpawn();

  void ResetSpacing();
  void SetSpacingOffset(engine::Vec3 offset);
  engine::Vec3 GetCurrentSpacingOffset() const { return currentSpacingOffset; }

  void ResetCooldown();
  bool CanSpawn() const;
  float GetCooldownRemaining() const;

  static void Bind(engine::TypeBuilder<ZIVOSpawner>& t);

 protected:
  void OnEnable() override;

 private:
  static constexpr float kNeverSpawned = -999;  // seconds: any first spawn passes the cooldown

  void DoSpawn();
  engine::Quat GetFinalRotation() const;
  void Request(engine::SceneObject* requestParent, const engine::Vec3& position, const engine::Quat& rotation,
               const engine::Vec3& scale, engine::ValueArray args);
  engine::Routine AutoSpawnLoop(bool spawnAtOnce);
  bool AutoSpawnRunning() const;

  float lastSpawnTime = kNeverSpawned;  // scaled game time of the last recorded spawn
  engine::Vec3 currentSpacingOffset{0.0f};
  engine::RoutineHandle autoSpawnRoutine;
  bool autoSpawnWanted = false;  // between StartAutoSpawn and StopAutoSpawn
};
