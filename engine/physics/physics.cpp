/*
 * Forwards each static call to the physics of the current world. No state is kept here: world()
 * looks up the PhysicsWorld on every call, so a change of current world takes effect with the next
 * call. Gravity, the trigger setting and ignored layer pairs are therefore read from and written
 * to whichever world is current at that moment. Arguments pass through unchanged.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

PhysicsWorld& Physics::world() { return PhysicsWorld::Of(World::Current()); }

Vec3 Physics::gravity() { return world().gravity(); }
void Physics::setGravity(const Vec3& g) { world().setGravity(g); }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers(); }
void Physics::setQueriesHitTriggers(bool on) { world().setQueriesHitTriggers(on); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { world().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  // The world's Raycast needs somewhere to write its hit, so this yes-or-no form passes a local
  // one and drops it. The work done is the same as in the other overload.
  RaycastHit hit;
  return world().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  return world().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
  return world().RaycastAll(origin, direction, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction triggers) {
  return world().SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  return world().OverlapSphere(center, radius, mask, triggers);
}

void Physics::SyncTransforms() { world().SyncTransforms(); }

}  // namespace engine
