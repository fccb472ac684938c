/*
 * Declares a stateless front to the current world's physics, so that callers need no PhysicsWorld
 * at hand. The queries share their defaults: unlimited distance for casts, the world's own trigger
 * setting, and a layer mask that differs between casts and overlaps.
 */
#pragma once
// The physics of the current world (World::Current()), in the usual static form: gravity, the layer
// collision matrix and the queries. See PhysicsWorld for what each does.

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/value.h"

namespace engine {

// Forward declarations are enough, as only pointers and references to these types appear below.
class Collider;
class PhysicsWorld;

class Physics {
 public:
  // As a distance this means no limit from the caller; PhysicsWorld still cuts it to
  // kMaxQueryDistance.
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The bit cleared from the default cast mask: 1u << 2 is 4, and its complement is 0xFFFFFFFB.
  static constexpr int kIgnoreRaycastLayer = 2;
  // What queries see unless told otherwise: every layer but "Ignore Raycast".
  static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(1u << kIgnoreRaycastLayer));
  static constexpr LayerMask kAllLayers = LayerMask::Everything();

  static PhysicsWorld& world();

  static Vec3 gravity();
  static void setGravity(const Vec3& g);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // hit is written only when the result is true; after a miss it keeps its old contents.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            LayerMask mask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Unlike the casts, this defaults to all layers, so it also finds colliders on layer 2.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static void SyncTransforms();
};

}  // namespace engine
