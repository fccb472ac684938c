/*
 * Moves a scene object through a Bullet body that the physics world creates, keeps and removes.
 * Enabling the component registers it with the world's PhysicsWorld and disabling it takes it out.
 * State calls go to the Bullet body while one exists; without one, velocities are kept in stored
 * fields, poses come from the transform, and forces are dropped. Bullet places a body by its
 * centre of mass and turns it in radians, so poses are shifted by centerOfMass_ and angles
 * converted from degrees on the way through.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

Rigidbody::Rigidbody() = default;

// PhysicsWorld keeps raw pointers to its bodies, so a body still registered when it is destroyed
// has to be dropped from those lists here.
Rigidbody::~Rigidbody() {
  if (physics_) physics_->DropBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).AddBody(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
}

// Before registration there is no Bullet body to update, so the setters only store their field.
void Rigidbody::Apply() {
  if (physics_) physics_->ApplyBodySettings(*this);
}

Vec3 Rigidbody::linearFactor() const {
  using RC = RigidbodyConstraints;
  // Turns the flags into a multiplier per axis: with FreezePositionY alone the factor is (1, 0,
  // 1), and a velocity of (3, 4, 5) becomes (3, 0, 5).
  auto free = [&](RC axis) { return HasAny(constraints_, axis) ? 0.0f : 1.0f; };
  return Vec3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ));
}

Vec3 Rigidbody::angularFactor() const {
  using RC = RigidbodyConstraints;
  auto free = [&](RC axis) { return HasAny(constraints_, axis) ? 0.0f : 1.0f; };
  return Vec3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ));
}

// --- state ----------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : storedVelocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
  if (isKinematic_) return;
  Vec3 free = v * linearFactor();
  if (!body_) {
    storedVelocity_ = free;
    return;
  }
  body_->setLinearVelocity(ToBt(free));
  // Bullet does not integrate a sleeping body, so a new velocity would have no effect without
  // waking it. A zero velocity leaves a resting body asleep.
  if (!math::IsZero(free)) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) * math::kRad2Deg : storedAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (isKinematic_) return;
  Vec3 free = w * angularFactor();
  // The stored value stays in degrees per second, matching what the getter returns without a body;
  // only the value given to Bullet is in radians.
  if (!body_) {
    storedAngularVelocity_ = free;
    return;
  }
  body_->setAngularVelocity(ToBt(free * math::kDeg2Rad));
  if (!math::IsZero(free)) body_->activate(true);
}

Vec3 Rigidbody::position() const {
  if (!body_) return transform().position();
  physics_->SyncIfNeeded();  // a moved transform has teleported the body
  const btTransform& t = body_->getWorldTransform();
  // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the object's
  // origin. With an offset of (0, 1, 0), no rotation and Bullet's origin at (0, 5, 0), the result
  // is (0, 4, 0).
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * centerOfMass_;
}

Quat Rigidbody::rotation() const {
  if (!body_) return transform().rotation();
  physics_->SyncIfNeeded();
  return FromBt(body_->getWorldTransform().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (!body_) return transform().TransformPoint(centerOfMass_);
  physics_->SyncIfNeeded();
  return FromBt(body_->getWorldTransform().getOrigin());
}

void Rigidbody::setPosition(const Vec3& p) {
  if (!body_) {
    transform().setPosition(p);
    return;
  }
  btTransform t = body_->getWorldTransform();
  // The inverse of the conversion in position(): the object's origin goes to p, so the centre of
  // mass goes to p plus the rotated offset.
  t.setOrigin(ToBt(p + FromBt(t.getRotation()) * centerOfMass_));
  body_->setWorldTransform(t);
  // Bullet keeps a separate pose for interpolation. It has to jump along with the body, or
  // interpolated motion would still start from the old place.
  body_->setInterpolationWorldTransform(t);
  physics_->BodyPoseSet(*this);
}

void Rigidbody::setRotation(const Quat& r) {
  if (!body_) {
    transform().setRotation(r);
    return;
  }
  // The object's origin is read before turning because it must stay put while the centre of mass
  // swings around it. With the origin at zero and an offset of (1, 0, 0), a quarter turn about z
  // moves the centre of mass to (0, 1, 0).
  Vec3 p = position();
  Quat q = math::Normalize(r);
  btTransform t = ToBt(p + q * centerOfMass_, q);
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  physics_->BodyPoseSet(*this);
}

void Rigidbody::MovePosition(const Vec3& p) {
  // Only the target is kept here, so a second call before the step replaces the first.
  if (body_ && isKinematic_)
    movePosition_ = p;
  else
    setPosition(p);
}

void Rigidbody::MoveRotation(const Quat& r) {
  if (body_ && isKinematic_)
    moveRotation_ = r;
  else
    setRotation(r);
}

// --- forces ---------------------------------------------------------------------------------

namespace {
// The world inertia tensor times v: turns an angular acceleration into the torque that makes it.
btVector3 InertiaTimes(const btRigidBody& rb, const btVector3& v) {
  // Bullet holds the inertia as a diagonal in the body's own axes, so v is turned into those axes,
  // scaled there and turned back.
  const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
  return basis * (rb.getLocalInertia() * (basis.transpose() * v));
}
}  // namespace

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!body_ || isKinematic_ || math::IsZero(force)) return;
  btRigidBody& rb = *body_;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Bullet divides forces by the mass, so multiplying by it first cancels that: 3 m/s² on a 2 kg
    // body is applied as 6 N. The mass is raised to kMinMass as the body's own is.
    case ForceMode::Acceleration: rb.applyCentralForce(f * std::max(mass_, kMinMass)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(f * std::max(mass_, kMinMass)); break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || isKinematic_ || math::IsZero(torque)) return;
  btRigidBody& rb = *body_;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    // Only the acceleration and velocity modes convert from degrees; the other two take newton
    // metres, or that times seconds, as they are.
    case ForceMode::Acceleration: rb.applyTorque(InertiaTimes(rb, t * math::kDeg2Rad)); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.applyTorqueImpulse(InertiaTimes(rb, t * math::kDeg2Rad)); break;
  }
  rb.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (!body_ || isKinematic_ || math::IsZero(force)) return;
  btRigidBody& rb = *body_;
  btVector3 f = ToBt(force);
  // Bullet expects the lever arm relative to the centre of mass in world axes, not a world
  // position. A zero arm gives no turning.
  btVector3 arm = ToBt(position) - rb.getWorldTransform().getOrigin();  // from the centre of mass
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, arm); break;
    case ForceMode::Acceleration: rb.applyForce(f * std::max(mass_, kMinMass), arm); break;
    case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: rb.applyImpulse(f * std::max(mass_, kMinMass), arm); break;
  }
  rb.activate(true);
}

// --- sleep ----------------------------------------------------------------------------------

void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  // The velocities are cleared first so that the body does not resume its old motion when
  // something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

// A body that is not registered, or is kinematic, reports false.
bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }

// --- registration ---------------------------------------------------------------------------

void Rigidbody::Bind(TypeBuilder<Rigidbody>& t) {
  // Fields are written straight to the members, past the setters and their Apply(), while the
  // properties below run the setters with their kinematic and frozen-axis checks.
  t.Field("mass", &Rigidbody::mass_);
  t.Field("drag", &Rigidbody::drag_);
  t.Field("angularDrag", &Rigidbody::angularDrag_);
  t.Field("useGravity", &Rigidbody::useGravity_);
  t.Field("isKinematic", &Rigidbody::isKinematic_);
  t.Field("constraints", &Rigidbody::constraints_);
  t.Field("collisionDetectionMode", &Rigidbody::collisionDetection_);
  t.Field("solverIterations", &Rigidbody::solverIterations_);
  t.Field("solverVelocityIterations", &Rigidbody::solverVelocityIterations_);
  t.Property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  t.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
  t.Property("position", &Rigidbody::position, &Rigidbody::setPosition);
  t.Property("rotation", &Rigidbody::rotation, &Rigidbody::setRotation);
  t.Method("MovePosition", &Rigidbody::MovePosition, {"position"});
  t.Method("MoveRotation", &Rigidbody::MoveRotation, {"rotation"});
  // A member function pointer carries no default arguments, so the header's default mode is
  // repeated here and the two must be kept equal.
  t.Method("AddForce", &Rigidbody::AddForce, {"force", "mode"})
      .Defaults({Value::Enum(TypeOf<ForceMode>(), static_cast<int64_t>(ForceMode::Force))});
  t.Method("AddTorque", &Rigidbody::AddTorque, {"torque", "mode"})
      .Defaults({Value::Enum(TypeOf<ForceMode>(), static_cast<int64_t>(ForceMode::Force))});
  t.Method("AddForceAtPosition", &Rigidbody::AddForceAtPosition, {"force", "position", "mode"})
      .Defaults({Value::Enum(TypeOf<ForceMode>(), static_cast<int64_t>(ForceMode::Force))});
  t.Method("Sleep", &Rigidbody::Sleep);
  t.Method("WakeUp", &Rigidbody::WakeUp);
  t.Method("IsSleeping", &Rigidbody::IsSleeping);
}

SKATE_DEFINE_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)
SKATE_DEFINE_ENUM(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX,
                  FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll)
SKATE_DEFINE_ENUM(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative)
SKATE_REGISTER_TYPE(Rigidbody)

}  // namespace engine
