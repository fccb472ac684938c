// Ray casts, sphere casts and sphere overlaps. The broadphase finds the objects whose boxes meet the
// query; each of their colliders is then tested on its own (a body's colliders one by one), so that
// layers, triggers and "starts inside" are decided per collider.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// The query's length, or -1 when it cannot hit anything.
float QueryLength(float maxDistance) {
  // NaN is tested on its own because it fails every comparison. Infinity passes and is cut to
  // kMaxQueryDistance, which keeps the end point of the query finite.
  if (std::isnan(maxDistance) || maxDistance < 0) return -1;
  return std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
}

// Keeps the nearest hit on one collider. Returning the closest fraction so far lets Bullet discard
// anything farther along the ray.
struct NearestRay : btCollisionWorld::RayResultCallback {
  btVector3 normal{0, 0, 0};
  bool normalInWorld = true;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      normal = r.m_hitNormalLocal;
      normalInWorld = inWorld;
    }
    return m_closestHitFraction;
  }
};

// The sweep counterpart of NearestRay, which also records the contact point and whether there was
// a hit at all.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  bool normalInWorld = true;
  bool hit = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      normal = r.m_hitNormalLocal;
      point = r.m_hitPointLocal;
      normalInWorld = inWorld;
      hit = true;
    }
    return m_closestHitFraction;
  }
};

struct GatherAlong : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* found = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // True keeps the broadphase going, so all objects in reach are gathered and not just the
    // first.
    return true;
  }
};

struct GatherInBox : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* found = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Broadphase order depends on its internal tree, so sorting by creation order makes ties between
// colliders repeatable.
bool Earlier(const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); }

}  // namespace

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction q) const {
  if (!mask.Contains(c.sceneObject().layer())) return false;
  if (!c.isTrigger_) return true;
  // An explicit choice by the caller overrides the world's setting; only UseGlobal consults
  // queriesHitTriggers_.
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

void PhysicsWorld::AddCandidates(const btCollisionObject* object, LayerMask mask, QueryTriggerInteraction q) {
  // The user index tells what the user pointer holds: a Rigidbody, which stands for several
  // colliders, or a single Collider. The cast depends on it.
  if (object->getUserIndex() == kBodyObject) {
    for (Collider* c : static_cast<const Rigidbody*>(object->getUserPointer())->shapeColliders_)
      if (Accepts(*c, mask, q)) candidates_.push_back(c);
  } else if (auto* c = static_cast<Collider*>(object->getUserPointer()); Accepts(*c, mask, q)) {
    candidates_.push_back(c);
  }
}

// Fills candidates_ with the accepted colliders whose object boxes the swept query may meet. Both
// vectors are members reused by each query, so the results last only until the next one.
void PhysicsWorld::CollectAlong(const Vec3& from, const Vec3& to, float radius, LayerMask mask,
                                QueryTriggerInteraction q) {
  candidates_.clear();
  objects_.clear();
  GatherAlong gather;
  gather.found = &objects_;
  btVector3 f = ToBt(from), t = ToBt(to);
  btVector3 dir = (t - f).normalized();
  for (int i = 0; i < 3; ++i) {
    // The broadphase box test multiplies by these inverses, so a zero component gets a huge value
    // in place of a division by zero. Direction (0, 0, -1) gives signs 0, 0, 1.
    gather.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    gather.m_signs[i] = gather.m_rayDirectionInverse[i] < 0;
  }
  gather.m_lambda_max = dir.dot(t - f);
  // Boxes are widened by the radius on every side, so the sphere can be treated as a ray along its
  // centre; a plain ray passes 0.
  btVector3 r(radius, radius, radius);
  bt_->broadphase.rayTest(f, t, gather, -r, r);
  for (const btCollisionObject* o : objects_) AddCandidates(o, mask, q);
  std::sort(candidates_.begin(), candidates_.end(), Earlier);
}

void PhysicsWorld::CollectInBox(const Vec3& lo, const Vec3& hi, LayerMask mask, QueryTriggerInteraction q) {
  candidates_.clear();
  objects_.clear();
  GatherInBox gather;
  gather.found = &objects_;
  bt_->broadphase.aabbTest(ToBt(lo), ToBt(hi), gather);
  for (const btCollisionObject* o : objects_) AddCandidates(o, mask, q);
  std::sort(candidates_.begin(), candidates_.end(), Earlier);
}

// Finds the Bullet object that carries the collider and the world pose of its shape. It fails for
// a collider without a shape, or with no object or body in the world.
bool PhysicsWorld::QueryTarget(const Collider& c, btCollisionObject*& object, btTransform& shapePose) const {
  if (!c.shape_) return false;
  if (c.objectInWorld_) {
    object = c.object_.get();
  } else if (c.body_ && c.body_->bodyInWorld_ && !c.builtTrigger_) {
    object = c.body_->body_.get();
  } else {
    return false;
  }
  shapePose = object->getWorldTransform();
  if (object->getUserIndex() == kBodyObject) {
    const Rigidbody& b = *c.body_;
    // Bullet places a body at its centre of mass, while collider poses are relative to the body's
    // own frame. Unrotated at (0, 5, 0) with centre of mass (0, 1, 0), the frame is at (0, 4, 0),
    // and a collider at local (1, 0, 0) lands at (1, 4, 0).
    btTransform frame(shapePose.getBasis(), shapePose.getOrigin() - shapePose.getBasis() * ToBt(b.centerOfMass_));
    shapePose = frame * ToBt(c.localPosition_, c.localRotation_);
  }
  return true;
}

// Tests this one shape even when its body has several. fraction and normal are set only on a hit;
// fraction runs from 0 at from to 1 at to.
bool PhysicsWorld::RayTest(const Collider& c, const Vec3& from, const Vec3& to, float& fraction, Vec3& normal) const {
  btCollisionObject* object = nullptr;
  btTransform shapePose;
  if (!QueryTarget(c, object, shapePose)) return false;
  NearestRay result;
  // Meshes are hit from their front only, as their surfaces face.
  result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                  btTransform(btQuaternion::getIdentity(), ToBt(to)), object, c.shape_.get(), shapePose,
                                  result);
  if (!result.hasHit()) return false;
  fraction = result.m_closestHitFraction;
  // Some shapes report the normal in their own space, so it is rotated into the world; the
  // position plays no part for a direction.
  btVector3 n = result.normalInWorld ? result.normal : shapePose.getBasis() * result.normal;
  normal = math::Normalized(FromBt(n));
  return true;
}

void PhysicsWorld::MakeHit(Collider& c, float distance, const Vec3& point, const Vec3& normal, RaycastHit& hit) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = &c;
  hit.rigidbody = c.body_;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
  Vec3 dir = math::Normalized(direction);
  float length = QueryLength(maxDistance);
  // Without a direction or a valid length there is nothing to test, so this returns before the
  // sync.
  if (math::IsZero(dir) || length < 0) return false;
  // Must come before collecting, so that the broadphase and the poses reflect moved objects.
  SyncIfNeeded();
  Vec3 to = origin + dir * length;
  CollectAlong(origin, to, 0, mask, triggers);
  Collider* best = nullptr;
  // Hit fractions do not exceed 1, so starting at 2 lets the first hit win.
  float bestFraction = 2;
  Vec3 bestNormal(0.0f);
  for (Collider* c : candidates_) {
    // A collider that holds the origin is left out entirely, so a ray cast from inside an object
    // does not hit that object.
    if (c->Contains(origin)) continue;
    float fraction = 0;
    Vec3 normal;
    // The strict comparison leaves a tie with the collider created first.
    if (RayTest(*c, origin, to, fraction, normal) && fraction < bestFraction) {
      best = c;
      bestFraction = fraction;
      bestNormal = normal;
    }
  }
  if (!best) return false;
  float distance = bestFraction * length;
  MakeHit(*best, distance, origin + dir * distance, bestNormal, hit);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  Vec3 dir = math::Normalized(direction);
  float length = QueryLength(maxDistance);
  if (math::IsZero(dir) || length < 0) return hits;
  SyncIfNeeded();
  Vec3 to = origin + dir * length;
  CollectAlong(origin, to, 0, mask, triggers);
  for (Collider* c : candidates_) {
    if (c->Contains(origin)) continue;
    float fraction = 0;
    Vec3 normal;
    if (!RayTest(*c, origin, to, fraction, normal)) continue;
    RaycastHit& hit = hits.emplace_back();
    // The fraction is of the clamped length: 0.25 of 40 metres is a distance of 10.
    float distance = fraction * length;
    MakeHit(*c, distance, origin + dir * distance, normal, hit);
  }
  // Candidates come in creation order, so equal distances keep it.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  // Too small a sphere is cast as a ray. The negated form also sends a NaN radius this way.
  if (!(radius > shape_geometry::kMinExtent)) return Raycast(origin, direction, hit, maxDistance, mask, triggers);
  Vec3 dir = math::Normalized(direction);
  float length = QueryLength(maxDistance);
  if (math::IsZero(dir) || length < 0) return false;
  SyncIfNeeded();
  Vec3 to = origin + dir * length;
  CollectAlong(origin, to, radius, mask, triggers);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin)), until(btQuaternion::getIdentity(), ToBt(to));
  Collider* best = nullptr;
  float bestFraction = 2;
  Vec3 bestNormal(0.0f), bestPoint(0.0f);
  for (Collider* c : candidates_) {
    if (c->OverlapsSphere(origin, radius)) continue;  // already touching where the sweep starts
    btCollisionObject* object = nullptr;
    btTransform shapePose;
    if (!QueryTarget(*c, object, shapePose)) continue;
    NearestSweep result;
    btCollisionWorld::objectQuerySingle(&sphere, from, until, object, c->shape_.get(), shapePose, result, 0);
    // result.hit is checked first, because the closest fraction holds its starting value when
    // nothing was struck.
    if (!result.hit || result.m_closestHitFraction >= bestFraction) continue;
    best = c;
    bestFraction = result.m_closestHitFraction;
    btVector3 n = result.normalInWorld ? result.normal : shapePose.getBasis() * result.normal;
    bestNormal = math::Normalized(FromBt(n));
    bestPoint = FromBt(result.point);
  }
  if (!best) return false;
  // The distance is how far the sphere's centre travels, while the point is where its surface
  // touches, so the point is in general not origin plus direction times distance.
  MakeHit(*best, bestFraction * length, bestPoint, bestNormal, hit);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  // Rejects negative and NaN radii; zero is allowed and tests a single point.
  if (!(radius >= 0)) return found;
  SyncIfNeeded();
  // The box around the sphere is only a first filter. An object near a corner of the box can pass
  // it without touching the sphere, so each collider is tested again below.
  CollectInBox(center - Vec3(radius), center + Vec3(radius), mask, triggers);
  for (Collider* c : candidates_)
    if (c->OverlapsSphere(center, radius)) found.push_back(c);
  return found;
}

}  // namespace engine
