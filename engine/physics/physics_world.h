#pragma once
// The physics world of one engine World, over Bullet: created on first use (by a collider, a body or
// a query) and owned and stepped by that World, after the fixed updates of every fixed step.
//
// A step: the scene is matched (teleports, changed shapes, settings, layers, hierarchy), Bullet runs
// one step, every awake body writes its pose back into its transform, and the contacts of the step
// are turned into collision and trigger messages (enter / stay / exit) to the behaviours of the
// colliders' objects and of their bodies' objects. A collider that is switched off, deactivated or
// destroyed while touching something sends the exits at once, to those of both sides that are still
// active.
//
// Layers: a collider collides with another when the layer collision matrix allows their objects'
// layers (all pairs do unless ignored). Static colliders meet nothing on their own; kinematic bodies
// meet dynamic bodies and triggers.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/value.h"

class btBroadphaseProxy;
class btTransform;
class btCollisionObject;
class btCollisionShape;
class btManifoldPoint;
struct btCollisionObjectWrapper;

namespace engine {

class Collider;
class Rigidbody;
struct Collision;

class PhysicsWorld final : public PhysicsStepper {
 public:
  static constexpr float kDefaultGravity = -9.81f;  // m/s², along y
  // Queries longer than this are cut to it (Bullet needs a finite segment).
  static constexpr float kMaxQueryDistance = 1e5f;  // metres

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics world, created (and handed to the world) on first use.
  static PhysicsWorld& Of(World& world);
  World& world() const { return world_; }

  void Step(float dt) override;

  // --- settings ---
  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);
  // Whether queries with QueryTriggerInteraction::UseGlobal see trigger colliders.
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  const LayerCollisionMatrix& layerCollisionMatrix() const { return matrix_; }
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const { return !matrix_.Collides(layerA, layerB); }

  // --- queries (they see the scene as it stands: moved transforms are matched first) ---
  // The nearest collider along the ray within maxDistance on the mask's layers. A collider the ray
  // starts inside is not hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
               QueryTriggerInteraction triggers);
  // Every collider the ray meets (its nearest hit on each), nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                     QueryTriggerInteraction triggers);
  // A sphere of `radius` swept along the direction: the first collider it touches. Colliders the
  // sphere overlaps where it starts are not hit.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                  LayerMask mask, QueryTriggerInteraction triggers);
  // The colliders touching or inside the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                       QueryTriggerInteraction triggers);
  // Matches the physics world to the transforms now (steps and queries do it themselves).
  void SyncTransforms();
  // The same, only when something may have changed since the last match.
  void SyncIfNeeded();

  // --- diagnostics ---
  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  int solverIterations() const;

  // --- used by the components ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);  // sends the collider's exits
  void DropCollider(Collider& c);    // silent, for a collider destroyed without being switched off
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void DropBody(Rigidbody& b);
  void ApplyBodySettings(Rigidbody& b, bool full = false);
  void BodyPoseSet(Rigidbody& b);  // a pose written straight into a body
  void MarkDirty() { dirty_ = true; }

 private:
  struct Bullet;    // Bullet's objects
  struct Contacts;  // contact pairs of the last step and the messages made from them

  // Bullet's hooks: which broadphase pairs may touch, which children of compound shapes, and the
  // materials (and smoothed mesh edges) of every new contact point.
  static bool ObjectsMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b);
  static bool ShapesMeet(const btCollisionShape* a, const btCollisionShape* b);
  static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                           const btCollisionObjectWrapper* b, int partB, int indexB);

  void Sync();
  void SyncBody(Rigidbody& b);
  void SyncCollider(Collider& c);
  void RebuildBody(Rigidbody& b);
  void RebuildCollider(Collider& c, const Vec3& scale, bool hull);
  void PlaceOwnObject(Collider& c);
  void LeaveBullet(Collider& c);
  void LeaveBullet(Rigidbody& b);
  void Attach(Collider& c, Rigidbody* body);
  Rigidbody* FindBody(const Collider& c) const;
  void FollowBodies();
  void RefreshBoxes();
  void WriteBack();
  void UpdateSolverIterations();
  void SortBodies();

  // Poses of a collider's shape, in the world and in its body's frame (from the body's origin).
  static void ShapeWorldPose(const Collider& c, Vec3& position, Quat& rotation);
  static void ShapeBodyPose(const Collider& c, const Rigidbody& b, Vec3& position, Quat& rotation);
  // The Bullet object a collider is tested through (its body or its own object) and its shape's
  // world transform there; false while it is not in Bullet's world.
  bool QueryTarget(const Collider& c, btCollisionObject*& object, btTransform& shapePose) const;
  // Fills candidates_ with the accepted colliders whose boxes meet the segment (swept by radius) or,
  // for overlaps, the box.
  void CollectAlong(const Vec3& from, const Vec3& to, float radius, LayerMask mask, QueryTriggerInteraction q);
  void CollectInBox(const Vec3& lo, const Vec3& hi, LayerMask mask, QueryTriggerInteraction q);
  void AddCandidates(const btCollisionObject* object, LayerMask mask, QueryTriggerInteraction q);
  bool Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction q) const;
  bool RayTest(const Collider& c, const Vec3& from, const Vec3& to, float& fraction, Vec3& normal) const;
  static void MakeHit(Collider& c, float distance, const Vec3& point, const Vec3& normal, RaycastHit& hit);

  // Contact messages (contact_reports.cpp).
  struct ContactMessage;
  static Collider* ColliderAt(const btCollisionObject* object, int childIndex);
  void ReportContacts();
  void SendExits(Collider& c);
  void ForgetPairs(const Collider& c);
  void Deliver(const ContactMessage& message);
  bool StillTouching(const ContactMessage& message) const;
  void FillReport(Collision& report, const ContactMessage& message, bool sideA) const;
  // Calls `call` on every behaviour of the collider's object and of its body's object (while they
  // are active and both parties exist), catching what they throw.
  template <class F>
  static void SendToSide(Collider& self, const Collider& other, const char* what, F call);

  World& world_;
  std::unique_ptr<Bullet> bt_;
  std::unique_ptr<Contacts> contacts_;
  std::vector<Collider*> colliders_;  // registered, in registration order
  std::vector<Rigidbody*> bodies_;    // registered, parents before children once sorted
  std::vector<Collider*> watched_;    // colliders built from an asset that may change (meshes)
  std::vector<Collider*> candidates_;                 // scratch of the queries
  std::vector<const btCollisionObject*> objects_;     // likewise
  LayerCollisionMatrix matrix_;
  Vec3 gravity_{0.0f, kDefaultGravity, 0.0f};
  float lastDt_ = 0.02f;  // seconds; the drag of the bodies is converted for it
  bool queriesHitTriggers_ = true;
  bool dirty_ = true;         // something was added, removed or changed since the last match
  bool bodiesUnsorted_ = false;
  bool iterationsDirty_ = true;
  bool refilter_ = false;     // the matrix changed: every object's broadphase filter is stale
  uint64_t syncedPoses_ = 0;  // Transform::anyPoseVersion() when the scene was last matched
};

}  // namespace engine
