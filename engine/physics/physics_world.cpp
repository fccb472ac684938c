/*
 * Keeps a Bullet dynamics world matched to the scene's colliders and rigidbodies, steps it and
 * carries the results back into the transforms. Registration and setting changes mostly just mark
 * things stale, and Sync then compares stamps and built values with the scene and rebuilds what
 * differs. Solid colliders of a body are merged into that body's shape, while triggers and
 * bodiless colliders get a collision object of their own. Step runs Sync, the simulation, the
 * write-back, the trigger and box updates and last the contact reports, in that order. The static
 * hooks at the end decide which pairs meet and how their surfaces combine.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// A body falls asleep after two seconds below both speeds (about a kinetic energy of 0.005 J/kg).
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
// Solver passes per step when no dynamic body asks for any (Bullet's own default).
constexpr int kDefaultIterations = 10;
constexpr int kMaxIterations = 255;
// Continuous collision sweeps a sphere inside the body once it moves further in one step than its
// smallest half-extent (less cannot carry it through anything its contacts would not catch).
constexpr float kCcdThresholdPart = 1.0f;
// The swept sphere sits well inside the shape, as Bullet advises: a large one makes every sweep of a
// body resting on a mesh test the triangles under it.
constexpr float kCcdSphereRadiusPart = 0.2f;  // of the smallest half-extent
// Below this a change of a collider's place in its body is noise of the float arithmetic.
constexpr float kPoseTolerance = 1e-5f;  // metres, and quaternion components

// The running hash is shifted into the sum, so the result depends on the order of the values as
// well as on the values themselves.
uint64_t Mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// Changes whenever `from` or one of its ancestors below `stop` moves, or the chain itself changes.
uint64_t PoseStamp(const SceneObject& from, const SceneObject* stop) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const SceneObject* o = &from; o && o != stop; o = o->parent()) {
    // The address goes in beside the version, so putting the object under another parent changes
    // the stamp even when the version numbers happen to match.
    h = Mix(h, reinterpret_cast<uintptr_t>(o));
    h = Mix(h, o->transform().poseVersion());
  }
  return h;
}

// Counts the ancestors, so a root object has depth 0 and its direct child depth 1. SortBodies
// relies on a parent having a smaller depth than its children.
int Depth(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// Compares component by component, so each axis may differ by up to the tolerance on its own.
bool Near(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kPoseTolerance))); }
bool Near(const Quat& a, const Quat& b) {
  return Near(Vec3(a.x, a.y, a.z), Vec3(b.x, b.y, b.z)) && std::abs(a.w - b.w) <= kPoseTolerance;
}

// An object counts as below itself, which lets a collider on the same object as a new body be
// picked up too.
bool IsBelow(const SceneObject& o, const SceneObject& ancestor) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// Bullet's damping keeps (1 - d)^dt of the velocity per step; the engine's drag keeps 1 - drag·dt.
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // With drag 1 and dt 0.02 keep is 0.98, and 1 - 0.98^50 gives a damping of about 0.636; Bullet
  // then keeps 0.364^0.02 = 0.98 of the velocity in that step. Once drag times dt reaches 1, keep
  // is clamped to 0 and the damping is 1, which stops the body instead of reversing it.
  double keep = std::max(0.0, 1.0 - static_cast<double>(drag) * dt);
  return static_cast<float>(1.0 - std::pow(keep, 1.0 / dt));
}

// RebuildCollider stores the collider in the shape's user pointer. The shared empty shape and a
// body's compound carry none, so they give null here.
Collider* ColliderOfShape(const btCollisionShape* s) { return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr; }

// The collider of a wrapper of the narrow phase: the nearest shape up the chain that is one of ours
// (a triangle of a mesh is wrapped below its mesh, a compound's child below the compound's object).
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (Collider* c = ColliderOfShape(w->getCollisionShape())) return c;
  return nullptr;
}

// Bullet places a body at its centre of mass, the scene at the object's origin. This steps back
// from one to the other: a body at (0, 5, 0), unrotated, with its centre at (0, 1, 0) has its
// frame at (0, 4, 0).
btTransform BodyFrame(const btRigidBody& rb, const Vec3& centerOfMass) {
  const btTransform& t = rb.getWorldTransform();
  return btTransform(t.getRotation(), t.getOrigin() - t.getBasis() * ToBt(centerOfMass));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<Contacts>()) {
  // Process-wide hooks of Bullet; every physics world installs the same functions.
  gContactAddedCallback = &PhysicsWorld::ContactAdded;
  // A compound enters the broadphase under the merged layers of its children, so the layer matrix
  // has to be asked again for each pair of child shapes.
  gCompoundChildShapePairCallback = &PhysicsWorld::ShapesMeet;
  gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ShapesMeet;
  bt_->dynamics.setGravity(ToBt(gravity_));
  bt_->dynamics.getSolverInfo().m_numIterations = kDefaultIterations;
}

// Each drop erases its own entry from the list, which is what ends these loops. Colliders go
// first, so that every body has let go of their shapes before it is dropped itself.
PhysicsWorld::~PhysicsWorld() {
  // Components still registered here (objects torn down outside the world's scenes) leave silently.
  while (!colliders_.empty()) DropCollider(*colliders_.back());
  while (!bodies_.empty()) DropBody(*bodies_.back());
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* existing = dynamic_cast<PhysicsWorld*>(world.physics())) return *existing;
  auto made = std::make_unique<PhysicsWorld>(world);
  // The reference is taken before the move, since the unique_ptr is empty afterwards.
  PhysicsWorld& physics = *made;
  world.adoptPhysics(std::move(made));
  return physics;
}

void PhysicsWorld::setGravity(const Vec3& g) {
  gravity_ = g;
  bt_->dynamics.setGravity(ToBt(g));
  // Bullet passes a new world gravity on only to bodies that are awake, so every body also
  // receives it through its own settings.
  for (Rigidbody* b : bodies_) ApplyBodySettings(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Returns when the pair is already as asked: with ignore true and a pair that does not collide,
  // Collides gives false, which differs from true. This spares a refilter, which takes every
  // object out of Bullet and back in.
  if (matrix_.Collides(layerA, layerB) != ignore) return;
  matrix_.Set(layerA, layerB, !ignore);
  refilter_ = true;
  dirty_ = true;
}

int PhysicsWorld::solverIterations() const { return bt_->dynamics.getSolverInfo().m_numIterations; }

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider& c) {
  // Registering twice does nothing; a second entry in colliders_ would outlive the single erase in
  // DropCollider.
  if (c.physics_) return;
  c.physics_ = this;
  c.body_ = nullptr;
  // The body is looked up in the next Sync and not here, so the order in which colliders and
  // bodies register does not matter.
  c.resolve_ = true;
  c.builtLayer_ = -1;  // nothing built yet
  c.objectInWorld_ = false;
  colliders_.push_back(&c);
  // A change of the asset moves no transform and sets no flag here, so SyncIfNeeded has to compare
  // the shape keys of these colliders itself.
  if (c.followsAsset()) watched_.push_back(&c);
  dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.physics_ != this) return;
  // The handle is taken before the exits are sent, because a receiver may destroy the collider and
  // the reference would then dangle.
  ObjectHandle handle = c.handle();
  if (!world_.isTearingDown()) SendExits(c);
  if (!handle.Get()) return;  // a receiver destroyed it; its destructor has dropped it
  // Asked again because a receiver may also have unregistered the collider without destroying it.
  if (c.physics_ == this) DropCollider(c);
}

void PhysicsWorld::DropCollider(Collider& c) {
  if (c.physics_ != this) return;
  // The order matters: the pairs are forgotten and Bullet lets go of the collider's object, then
  // Attach makes the body drop any shape that contains this one. Only after that may the object
  // and the shape be freed.
  ForgetPairs(c);
  LeaveBullet(c);
  if (c.body_) Attach(c, nullptr);
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
  if (auto w = std::find(watched_.begin(), watched_.end(), &c); w != watched_.end()) watched_.erase(w);
  c.object_.reset();
  c.shape_.reset();
  c.physics_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.physics_) return;
  b.physics_ = this;
  // The body starts with the shared empty shape and a placeholder inertia. RebuildBody puts in the
  // real shape and mass properties when the next Sync brings it into Bullet.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(b.mass_, Rigidbody::kMinMass), nullptr, &bt_->empty, btVector3(1, 1, 1));
  b.body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& rb = *b.body_;
  rb.setUserIndex(kBodyObject);
  rb.setUserPointer(&b);
  rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
  rb.setFriction(PhysicsMaterial::kDefaultFriction);
  Transform& t = b.transform();
  btTransform pose = ToBt(t.position(), t.rotation());
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  rb.setLinearVelocity(ToBt(b.storedVelocity_));
  // The engine stores angular velocity in degrees per second, while Bullet works in radians.
  rb.setAngularVelocity(ToBt(b.storedAngularVelocity_ * math::kDeg2Rad));
  b.centerOfMass_ = Vec3(0.0f);
  b.shapeDirty_ = true;
  b.bodyInWorld_ = false;
  b.writeBack_ = false;
  // Recording the stamp now keeps the next SyncBody from taking the starting pose for a move.
  b.stamp_ = PoseStamp(b.sceneObject(), nullptr);
  b.depth_ = Depth(b.sceneObject());
  b.applied_ = Rigidbody::Applied{};
  bodies_.push_back(&b);
  bodiesUnsorted_ = true;
  iterationsDirty_ = true;
  // Colliders below it may belong to it now.
  for (Collider* c : colliders_)
    if (IsBelow(c->sceneObject(), b.sceneObject())) c->resolve_ = true;
  dirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) { DropBody(b); }

void PhysicsWorld::DropBody(Rigidbody& b) {
  if (b.physics_ != this) return;
  // Leaves Bullet first, so that the simulation holds no pointer to the body when it is freed
  // below.
  LeaveBullet(b);
  // A copy, because Attach erases the collider from b.colliders_ while this loop runs.
  std::vector<Collider*> attached = b.colliders_;
  for (Collider* c : attached) {
    Attach(*c, nullptr);
    c->resolve_ = true;  // it becomes static, or belongs to a body further up
  }
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &b));
  // AddBody starts a body from the stored velocities, so clearing them keeps old motion from
  // returning when the body is registered again.
  b.storedVelocity_ = Vec3(0.0f);
  b.storedAngularVelocity_ = Vec3(0.0f);
  b.movePosition_.reset();
  b.moveRotation_.reset();
  b.body_.reset();
  b.compound_.reset();
  b.shapeColliders_.clear();
  b.colliders_.clear();
  b.physics_ = nullptr;
  iterationsDirty_ = true;
  dirty_ = true;
}

// Takes the object out of the simulation but keeps it and its shape, so that PlaceOwnObject can
// enter it again in Sync.
void PhysicsWorld::LeaveBullet(Collider& c) {
  if (!c.objectInWorld_) return;
  bt_->dynamics.removeCollisionObject(c.object_.get());
  c.objectInWorld_ = false;
}

// Besides removing the body this marks its shape stale, so the next Sync rebuilds it from its
// colliders. It may be called for a body that is already out, and still releases the compound and
// the shape pointers then.
void PhysicsWorld::LeaveBullet(Rigidbody& b) {
  b.shapeDirty_ = true;
  dirty_ = true;
  if (b.bodyInWorld_) {
    bt_->dynamics.removeRigidBody(b.body_.get());
    b.bodyInWorld_ = false;
  }
  // The colliders' shapes may be about to go: the body must not point at them meanwhile.
  if (b.body_) b.body_->setCollisionShape(&bt_->empty);
  b.shapeColliders_.clear();
  b.compound_.reset();
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* body) {
  if (c.body_ == body) return;
  // Both the old and the new body are taken out of Bullet, since the merged shape of each changes
  // with the move.
  if (Rigidbody* old = c.body_) {
    old->colliders_.erase(std::find(old->colliders_.begin(), old->colliders_.end(), &c));
    LeaveBullet(*old);
  }
  LeaveBullet(c);
  c.body_ = body;
  c.builtLayer_ = -1;  // its own object and, for meshes, its shape depend on the body
  if (body) {
    // The list is kept in creation order, so the children of the compound come in the same order
    // however the colliders were registered or moved between bodies.
    auto at = std::upper_bound(body->colliders_.begin(), body->colliders_.end(), &c,
                               [](const Collider* x, const Collider* y) { return x->creationOrder() < y->creationOrder(); });
    body->colliders_.insert(at, &c);
    LeaveBullet(*body);
  }
  dirty_ = true;
}

// The nearest registered body wins, starting at the collider's own object. A body that is not
// registered in this world is passed over and the search goes on upward.
Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.sceneObject(); o; o = o->parent()) {
    Rigidbody* b = o->GetComponent<Rigidbody>();
    if (b && b->physics_ == this) return b;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Matching the scene

void PhysicsWorld::SyncTransforms() { Sync(); }

// The cheap tests come first: the flags and the global pose version. The shape keys are compared
// only if those show no change, and the loop stops at the first difference.
void PhysicsWorld::SyncIfNeeded() {
  bool changed = dirty_ || refilter_ || Transform::anyPoseVersion() != syncedPoses_;
  for (size_t i = 0; !changed && i < watched_.size(); ++i) changed = !(watched_[i]->shapeKey() == watched_[i]->builtKey_);
  if (changed) Sync();
}

// The order of the passes matters. Bodies take their new poses first, because colliders are placed
// relative to them; the collider pass may then throw bodies out of Bullet, so bodies are rebuilt
// after it; triggers come last, because their pose is derived from the finished body.
void PhysicsWorld::Sync() {
  if (refilter_) {
    // Broadphase filters are fixed when an object enters Bullet: every object enters again.
    for (Rigidbody* b : bodies_) LeaveBullet(*b);
    for (Collider* c : colliders_) LeaveBullet(*c);
    refilter_ = false;
  }
  for (Rigidbody* b : bodies_) SyncBody(*b);
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  for (Rigidbody* b : bodies_) {
    if (b->shapeDirty_ || !b->bodyInWorld_) RebuildBody(*b);
    // Cleared only now, since SyncCollider reads it for each collider of the body in the pass
    // before.
    b->recheckColliders_ = false;
  }
  for (Collider* c : colliders_)
    if (c->object_ && !c->objectInWorld_) PlaceOwnObject(*c);
  if (bodiesUnsorted_) SortBodies();
  if (iterationsDirty_) UpdateSolverIterations();
  FollowBodies();
  syncedPoses_ = Transform::anyPoseVersion();
  dirty_ = false;
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
  ApplyBodySettings(b);
  uint64_t stamp = PoseStamp(b.sceneObject(), nullptr);
  // WriteBack stores a fresh stamp after it moves a transform, so the simulation's own movement
  // stops here and is not fed back into Bullet.
  if (stamp == b.stamp_) return;
  // The transform was moved: the body goes there, keeping its velocity.
  b.stamp_ = stamp;
  int depth = Depth(b.sceneObject());
  if (depth != b.depth_) {
    b.depth_ = depth;
    bodiesUnsorted_ = true;
  }
  Transform& t = b.transform();
  Quat r = t.rotation();
  btTransform pose = ToBt(t.position() + r * b.centerOfMass_, r);
  btRigidBody& rb = *b.body_;
  rb.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the way between the interpolation pose and the
  // world pose. Setting both makes this a jump that pushes nothing, unlike the target pose in
  // Step, which sets only the world pose.
  rb.setInterpolationWorldTransform(pose);
  rb.activate(true);
  if (b.bodyInWorld_) bt_->dynamics.updateSingleAabb(&rb);
  b.recheckColliders_ = true;  // the body's scale may have changed with it
}

void PhysicsWorld::SyncCollider(Collider& c) {
  SceneObject& o = c.sceneObject();
  bool moved = false;
  // The chain stops at the body's object, so a collider's stamp stays the same while the whole
  // body moves. For a collider on the body's own object the chain is empty and the stamp constant,
  // which is why recheckColliders_ is needed as well.
  uint64_t stamp = PoseStamp(o, c.body_ ? &c.body_->sceneObject() : nullptr);
  if (c.resolve_ || stamp != c.stamp_ || (c.body_ && c.body_->recheckColliders_)) {
    moved = true;
    if (Rigidbody* body = FindBody(c); body != c.body_) Attach(c, body);
    c.resolve_ = false;
    // Computed again because Attach may have changed the body and with it the point where the
    // chain ends.
    c.stamp_ = PoseStamp(o, c.body_ ? &c.body_->sceneObject() : nullptr);
  }
  Vec3 center = c.shapeCenter();
  if (center != c.builtCenter_) moved = true;
  // The world scale is worked out only when something moved or nothing is built yet; otherwise the
  // scale last built with still holds.
  Vec3 scale = moved || c.builtLayer_ < 0 ? c.worldScale() : c.builtScale_;
  // True only for a solid collider on a body that is not kinematic. Since it is compared with
  // builtHull_ below, switching a body between kinematic and dynamic rebuilds its solid colliders.
  bool hull = c.body_ && !c.body_->isKinematic_ && !c.isTrigger_;
  if (c.builtLayer_ < 0 || !(c.shapeKey() == c.builtKey_) || scale != c.builtScale_ || o.layer() != c.builtLayer_ ||
      c.isTrigger_ != c.builtTrigger_ || hull != c.builtHull_) {
    RebuildCollider(c, scale, hull);
    return;
  }
  if (!moved) return;
  c.builtCenter_ = center;
  if (!c.body_) {
    // An object outside Bullet needs no update here, because PlaceOwnObject works out its pose
    // afresh when it enters.
    if (!c.objectInWorld_) return;
    Vec3 p;
    Quat r;
    ShapeWorldPose(c, p, r);
    c.object_->setWorldTransform(ToBt(p, r));
    c.object_->setInterpolationWorldTransform(ToBt(p, r));
    bt_->dynamics.updateSingleAabb(c.object_.get());
    return;
  }
  Vec3 p;
  Quat r;
  ShapeBodyPose(c, *c.body_, p, r);
  // Each move of the body leads here, and the relative pose comes back with small rounding
  // differences. Without the tolerance those would rebuild the body's shape although nothing in it
  // had changed.
  if (Near(p, c.localPosition_) && Near(r, c.localRotation_)) return;
  c.localPosition_ = p;
  c.localRotation_ = r;
  // A trigger needs no rebuild: it has its own object, which FollowBodies places from the new
  // local pose.
  if (!c.isTrigger_ && c.shape_) LeaveBullet(*c.body_);  // its place in the body's shape changed
}

void PhysicsWorld::RebuildCollider(Collider& c, const Vec3& scale, bool hull) {
  LeaveBullet(c);
  if (c.body_) LeaveBullet(*c.body_);  // before the shape it may hold goes
  c.object_.reset();
  c.shape_.reset();
  c.shape_ = c.BuildShape(scale, hull);
  if (c.shape_) c.shape_->setUserPointer(&c);
  // The built values are recorded even when no shape came out, so a collider without geometry is
  // not built again on each Sync but only once one of them changes.
  c.builtKey_ = c.shapeKey();
  c.builtScale_ = scale;
  c.builtCenter_ = c.shapeCenter();
  c.builtLayer_ = c.sceneObject().layer();
  c.builtTrigger_ = c.isTrigger_;
  c.builtHull_ = hull;
  if (c.body_) ShapeBodyPose(c, *c.body_, c.localPosition_, c.localRotation_);
  if (!c.shape_ || (c.body_ && !c.isTrigger_)) return;  // no geometry, or part of its body's shape
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *c.object_;
  obj.setCollisionShape(c.shape_.get());
  obj.setUserIndex(kColliderObject);
  obj.setUserPointer(&c);
  // Bullet calls ContactAdded only for pairs in which at least one object carries this flag.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body is marked kinematic because it is moved along with that body; a collider
  // without one is static.
  flags |= c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  obj.setCollisionFlags(flags);
  dirty_ = true;
}

void PhysicsWorld::PlaceOwnObject(Collider& c) {
  btCollisionObject& obj = *c.object_;
  btTransform pose;
  if (c.body_) {
    // The pose comes from Bullet's body, not from the scene's transform, so that the trigger sits
    // exactly where the simulation has the body.
    pose = BodyFrame(*c.body_->body_, c.body_->centerOfMass_) * ToBt(c.localPosition_, c.localRotation_);
  } else {
    Vec3 p;
    Quat r;
    ShapeWorldPose(c, p, r);
    pose = ToBt(p, r);
  }
  obj.setWorldTransform(pose);
  obj.setInterpolationWorldTransform(pose);
  int layer = c.builtLayer_;
  // The group is the single bit of the collider's layer and the mask is that layer's row of the
  // matrix. Both are fixed on entry, so a change of layer goes through RebuildCollider and a
  // change of the matrix through a refilter.
  bt_->dynamics.addCollisionObject(&obj, static_cast<int>(LayerMask::Of(layer).bits),
                                   static_cast<int>(matrix_.Row(layer).bits));
  // A static object sleeps (moving bodies find it); one riding a body stays awake to be checked.
  obj.forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.objectInWorld_ = true;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
  LeaveBullet(b);
  btRigidBody& rb = *b.body_;
  Quat r = FromBt(rb.getWorldTransform().getRotation());
  // The object's origin is recovered with the old centre of mass before that is replaced, so the
  // object stays in place when its centre shifts. An unrotated body at (0, 5, 0) with centre 0
  // that gets the centre (0, 1, 0) is set to (0, 6, 0), and its origin is still (0, 5, 0).
  Vec3 origin = FromBt(rb.getWorldTransform().getOrigin()) - r * b.centerOfMass_;

  b.shapeColliders_.clear();
  // The body enters with the union of its colliders' layers and masks, which can let through more
  // than single children allow; ShapesMeet sorts those pairs out later. A body without solid
  // shapes keeps 0 for both and so meets nothing.
  uint32_t group = 0, mask = 0;
  for (Collider* c : b.colliders_) {
    if (c->builtTrigger_ || !c->shape_) continue;
    b.shapeColliders_.push_back(c);
    group |= LayerMask::Of(c->builtLayer_).bits;
    mask |= matrix_.Row(c->builtLayer_).bits;
  }
  btCollisionShape* shape = &bt_->empty;
  Vec3 centerOfMass(0.0f);
  // The shortcut works only without a relative rotation, because the body's frame can shift to the
  // collider's centre but keeps the object's rotation.
  if (b.shapeColliders_.size() == 1 && Near(b.shapeColliders_[0]->localRotation_, math::kIdentity)) {
    // One collider: the body is its shape, centred on it.
    shape = b.shapeColliders_[0]->shape_.get();
    centerOfMass = b.shapeColliders_[0]->localPosition_;
  } else if (!b.shapeColliders_.empty()) {
    // The argument turns on the compound's bounding volume tree, used here from nine children up.
    // In the compound case the centre of mass stays at the object's origin.
    b.compound_ = std::make_unique<btCompoundShape>(b.shapeColliders_.size() > 8);
    for (Collider* c : b.shapeColliders_)
      b.compound_->addChildShape(ToBt(c->localPosition_, c->localRotation_), c->shape_.get());
    shape = b.compound_.get();
  }
  b.centerOfMass_ = centerOfMass;
  rb.setCollisionShape(shape);
  btTransform pose = ToBt(origin + r * centerOfMass, r);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  // The settings go in before the body is added, because Bullet looks at its mass and flags to
  // decide how to treat it on entry.
  ApplyBodySettings(b, true);
  bt_->dynamics.addRigidBody(&rb, static_cast<int>(group), static_cast<int>(mask));
  ApplyBodySettings(b, true);  // adding a body overwrites its gravity and activation
  b.bodyInWorld_ = true;
  b.shapeDirty_ = false;
}

// Pushes into Bullet only what differs from b.applied_, the values last handed over, so it is
// cheap to call on each Sync. With full set those are forgotten and everything is written, as
// RebuildBody needs after giving the body a new shape.
void PhysicsWorld::ApplyBodySettings(Rigidbody& b, bool full) {
  if (!b.body_) return;
  btRigidBody& rb = *b.body_;
  Rigidbody::Applied& a = b.applied_;
  if (full) a = Rigidbody::Applied{};
  bool kinematic = b.isKinematic_;
  if (!full && kinematic != a.kinematic) {
    // The applied value is left as it was; RebuildBody makes the switch with a full pass when the
    // next Sync brings the body back.
    LeaveBullet(b);  // a kinematic body enters Bullet as another kind of object
    return;
  }
  float mass = std::max(b.mass_, Rigidbody::kMinMass);
  if (full || mass != a.mass) {
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      // Without solid shapes there is nothing to compute an inertia from. A unit cube has m/6
      // about each axis, so 6 kg gives 1, and the body can still turn under torque.
      if (b.shapeColliders_.empty())
        inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
      else
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    rb.setMassProps(kinematic ? 0.0f : mass, inertia);
    rb.updateInertiaTensor();
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Setting a mass of 0 makes Bullet mark the body static, so that flag is taken off again where
    // the kinematic one goes on.
    if (kinematic)
      flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    else
      flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // The state is forced because Bullet's plain setter does not leave DISABLE_DEACTIVATION; a
    // body that becomes dynamic again could then never fall asleep.
    if (kinematic)
      rb.forceActivationState(DISABLE_DEACTIVATION);
    else if (rb.getActivationState() == DISABLE_DEACTIVATION || full)
      rb.forceActivationState(ACTIVE_TAG);
    a.mass = mass;
    a.kinematic = kinematic;
  }
  if (full || b.useGravity_ != a.useGravity || gravity_ != a.gravity) {
    bool falls = b.useGravity_ && !kinematic;
    // The flag keeps Bullet from putting the world's gravity on a body that should not fall, both
    // when the body is added and when the world's gravity changes.
    rb.setFlags(falls ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(falls ? ToBt(gravity_) : btVector3(0, 0, 0));
    a.useGravity = b.useGravity_;
    a.gravity = gravity_;
  }
  if (full || b.constraints_ != a.constraints) {
    rb.setLinearFactor(ToBt(b.linearFactor()));
    rb.setAngularFactor(ToBt(b.angularFactor()));
    // The factors only hold back later impulses. Speed the body already has along an axis that is
    // now frozen must be removed here, or it would keep drifting.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    a.constraints = b.constraints_;
  }
  // The step length is compared too, because the damping that matches a given drag depends on it.
  if (full || b.drag_ != a.drag || b.angularDrag_ != a.angularDrag || lastDt_ != a.dt) {
    rb.setDamping(DampingFor(b.drag_, lastDt_), DampingFor(b.angularDrag_, lastDt_));
    a.drag = b.drag_;
    a.angularDrag = b.angularDrag_;
    a.dt = lastDt_;
  }
  if (full || b.collisionDetection_ != a.collisionDetection) {
    float threshold = 0, sphere = 0;
    // For half-extents of 0.5, 0.1 and 1 the smallest is 0.1, so sweeping starts beyond 0.1 per
    // step with a sphere of radius 0.02. Both values stay 0 in discrete mode or without solid
    // shapes, which turns the sweep off.
    if (b.collisionDetection_ != CollisionDetectionMode::Discrete && !b.shapeColliders_.empty()) {
      btVector3 lo, hi;
      rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 half = (hi - lo) * 0.5f;
      float smallest = std::min(half.x(), std::min(half.y(), half.z()));
      threshold = kCcdThresholdPart * smallest;
      sphere = kCcdSphereRadiusPart * smallest;
    }
    rb.setCcdMotionThreshold(threshold);
    rb.setCcdSweptSphereRadius(sphere);
    a.collisionDetection = b.collisionDetection_;
  }
  // Bullet has one pass count for the whole solver, so the larger of the two requests stands for
  // the body.
  int iterations = std::max(b.solverIterations_, b.solverVelocityIterations_);
  if (iterations != a.iterations) {
    a.iterations = iterations;
    iterationsDirty_ = true;
  }
}

// The most demanding dynamic body sets the count for the whole world: requests of 6 and 40 give
// 40, a request of 300 is cut to 255, and with kinematic bodies alone the default of 10 applies.
void PhysicsWorld::UpdateSolverIterations() {
  int most = 0;
  for (const Rigidbody* b : bodies_)
    if (!b->isKinematic_) most = std::max(most, std::max(b->solverIterations_, b->solverVelocityIterations_));
  bt_->dynamics.getSolverInfo().m_numIterations = most > 0 ? std::min(most, kMaxIterations) : kDefaultIterations;
  iterationsDirty_ = false;
}

// Parents come before their children, which WriteBack depends on: moving a parent afterwards would
// carry an already written child along. Creation order settles ties, so the result does not depend
// on the order of registration.
void PhysicsWorld::SortBodies() {
  std::sort(bodies_.begin(), bodies_.end(), [](const Rigidbody* x, const Rigidbody* y) {
    if (x->depth_ != y->depth_) return x->depth_ < y->depth_;
    return x->creationOrder() < y->creationOrder();
  });
  bodiesUnsorted_ = false;
}

void PhysicsWorld::ShapeWorldPose(const Collider& c, Vec3& position, Quat& rotation) {
  position = c.worldCenter();
  rotation = c.transform().rotation();
}

// Only the rotation is undone, not the scale, so the position is in world units along the body's
// axes. With the body at (1, 0, 0) turned 90 degrees about z, a centre at (1, 2, 0) comes out as
// (2, 0, 0).
void PhysicsWorld::ShapeBodyPose(const Collider& c, const Rigidbody& b, Vec3& position, Quat& rotation) {
  const Transform& bt = b.transform();
  Quat inverse = math::Inverse(bt.rotation());
  position = inverse * (c.worldCenter() - bt.position());
  rotation = math::Normalize(inverse * c.transform().rotation());
}

void PhysicsWorld::BodyPoseSet(Rigidbody& b) {
  if (!b.body_) return;
  // The pose is already in Bullet's body at this point; the flag makes the next WriteBack copy it
  // to the transform even if the body is kinematic or asleep.
  b.writeBack_ = true;
  b.body_->activate(true);
  if (b.bodyInWorld_) bt_->dynamics.updateSingleAabb(b.body_.get());
  for (Collider* c : b.colliders_)
    if (c->objectInWorld_) {
      // Triggers riding the body are moved at once, so queries made before the next step find them
      // at the new place.
      c->object_->setWorldTransform(BodyFrame(*b.body_, b.centerOfMass_) * ToBt(c->localPosition_, c->localRotation_));
      bt_->dynamics.updateSingleAabb(c->object_.get());
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  lastDt_ = dt;  // drag follows at the match below
  Sync();
  for (Rigidbody* b : bodies_) {
    if (!b->bodyInWorld_) continue;
    btRigidBody& rb = *b->body_;
    // Kept from before the simulation, which overwrites the body's velocity with the result of the
    // collisions.
    b->stepStartVelocity_ = FromBt(rb.getLinearVelocity());
    if (b->applied_.kinematic && (b->movePosition_ || b->moveRotation_)) {
      // The target pose: Bullet derives the body's velocity from the way there, so it pushes.
      const btTransform& t = rb.getWorldTransform();
      Quat r = b->moveRotation_ ? math::Normalize(*b->moveRotation_) : FromBt(t.getRotation());
      // With only a rotation given, the object's origin stays where it is and the centre of mass
      // swings around it.
      Vec3 p = b->movePosition_ ? *b->movePosition_ : FromBt(t.getOrigin()) - FromBt(t.getRotation()) * b->centerOfMass_;
      rb.setWorldTransform(ToBt(p + r * b->centerOfMass_, r));
      b->writeBack_ = true;
    }
    // A target lasts for one step. It is cleared for dynamic bodies too, on which it has no
    // effect.
    b->movePosition_.reset();
    b->moveRotation_.reset();
  }
  // With zero substeps allowed Bullet makes exactly one step of length dt, and neither splits the
  // time nor saves a remainder for later.
  bt_->dynamics.stepSimulation(dt, 0, dt);
  WriteBack();
  FollowBodies();
  RefreshBoxes();
  // Recorded after the write-back, so the transforms just written do not count as a change, and
  // before the reports, so whatever those move in the scene is noticed by SyncIfNeeded.
  syncedPoses_ = Transform::anyPoseVersion();
  ReportContacts();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->bodyInWorld_) continue;
    btRigidBody& rb = *b->body_;
    // Kinematic bodies follow the scene and sleeping ones have not moved, so both are skipped
    // unless writeBack_ asks for them. Leaving their transforms alone also leaves the pose
    // versions unchanged.
    if (!b->writeBack_ && (b->applied_.kinematic || !rb.isActive())) continue;
    b->writeBack_ = false;
    const btTransform& t = rb.getWorldTransform();
    Quat r = FromBt(t.getRotation());
    b->transform().SetPositionAndRotation(FromBt(t.getOrigin()) - r * b->centerOfMass_, r);
    b->stamp_ = PoseStamp(b->sceneObject(), nullptr);  // parents are written first (bodies_ is sorted)
  }
}

void PhysicsWorld::RefreshBoxes() {
  // The broadphase boxes Bullet made at the step's start span the start pose and the predicted end
  // pose; a body the solver sent elsewhere must get a new box before queries look.
  auto refresh = [&](btCollisionObject& o) {
    // The box is replaced only when the tight one sticks out of it on some axis. One that is
    // merely too large still finds the object and is left as it is.
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btBroadphaseProxy* box = o.getBroadphaseHandle();
    if (!box) return;
    for (int i = 0; i < 3; ++i)
      if (lo[i] < box->m_aabbMin[i] || hi[i] > box->m_aabbMax[i]) {
        bt_->dynamics.updateSingleAabb(&o);
        return;
      }
  };
  for (Rigidbody* b : bodies_) {
    if (!b->bodyInWorld_ || !b->body_->isActive()) continue;
    refresh(*b->body_);
    for (Collider* c : b->colliders_)
      if (c->objectInWorld_) refresh(*c->object_);
  }
}

// Carries the triggers along with their bodies, since Bullet knows nothing of the link between the
// two objects. Solid colliders are skipped here, having no object of their own.
void PhysicsWorld::FollowBodies() {
  for (Rigidbody* b : bodies_) {
    if (!b->body_) continue;
    for (Collider* c : b->colliders_) {
      if (!c->objectInWorld_) continue;
      btTransform pose = BodyFrame(*b->body_, b->centerOfMass_) * ToBt(c->localPosition_, c->localRotation_);
      c->object_->setWorldTransform(pose);
      c->object_->setInterpolationWorldTransform(pose);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Bullet's hooks

bool PhysicsWorld::ObjectsMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  // Each side's group must be in the other's mask; one side alone accepting is not enough.
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto party = [](const btBroadphaseProxy* p, const Rigidbody*& body, bool& trigger) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    // The user index tells whether the user pointer holds a Rigidbody or a Collider, and the casts
    // below are valid only after this test.
    if (o->getUserIndex() == kBodyObject) {
      body = static_cast<const Rigidbody*>(o->getUserPointer());
      trigger = false;
    } else {
      const auto* c = static_cast<const Collider*>(o->getUserPointer());
      body = c->body_;
      trigger = c->builtTrigger_;
    }
  };
  const Rigidbody *ba = nullptr, *bb = nullptr;
  bool ta = false, tb = false;
  party(a, ba, ta);
  party(b, bb, tb);
  if (ba && ba == bb) return false;  // a body and its own triggers
  if (!ba && !bb) return false;      // static meets static
  // A pair with a trigger skips this test, so a trigger also notices kinematic bodies. Two solids
  // need at least one dynamic body between them, as otherwise neither could be pushed.
  if (!ta && !tb) {
    bool dynamicA = ba && !ba->applied_.kinematic, dynamicB = bb && !bb->applied_.kinematic;
    if (!dynamicA && !dynamicB) return false;  // kinematic and static solids pass through each other
  }
  return true;
}

bool PhysicsWorld::ShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const Collider* ca = ColliderOfShape(a);
  const Collider* cb = ColliderOfShape(b);
  // A shape that belongs to no collider has no layer to test, so the pair is let through.
  if (!ca || !cb || !ca->physics_) return true;
  return ca->physics_->matrix_.Collides(ca->builtLayer_, cb->builtLayer_);
}

bool PhysicsWorld::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                const btCollisionObjectWrapper* b, int partB, int indexB) {
  const Collider* ca = ColliderOfWrapper(a);
  const Collider* cb = ColliderOfWrapper(b);
  const PhysicsMaterial* ma = ca ? ca->material_.get() : nullptr;
  const PhysicsMaterial* mb = cb ? cb->material_.get() : nullptr;
  auto friction = [](const PhysicsMaterial* m) { return m ? m->dynamicFriction : PhysicsMaterial::kDefaultFriction; };
  auto bounce = [](const PhysicsMaterial* m) { return m ? m->bounciness : PhysicsMaterial::kDefaultBounciness; };
  auto frictionMode = [](const PhysicsMaterial* m) { return m ? m->frictionCombine : PhysicsMaterialCombine::Average; };
  auto bounceMode = [](const PhysicsMaterial* m) { return m ? m->bounceCombine : PhysicsMaterialCombine::Average; };
  // Replaces the friction and bounce Bullet worked out from the two objects. A merged body has one
  // value for all its shapes, whereas here each contact uses the materials of the two colliders
  // that touch.
  point.m_combinedFriction = PhysicsMaterial::Combine(friction(ma), frictionMode(ma), friction(mb), frictionMode(mb));
  point.m_combinedRestitution = PhysicsMaterial::Combine(bounce(ma), bounceMode(ma), bounce(mb), bounceMode(mb));
  // Against a mesh (always the second party of a convex-concave pair): no bumps at inner edges.
  btAdjustInternalEdgeContacts(point, b, a, partB, indexB);
  return false;
}

}  // namespace engine
