#pragma once
// A rigid body: makes its scene object move under forces, gravity and contacts. The colliders on its
// object and on the children below it (down to the next body) give it its shape; its centre of mass
// is the centre of its one collider, or its object's origin when it has several.
//
// Moving the object's transform teleports the body (velocity kept); after every physics step the
// transform follows the body. A kinematic body is moved only by MovePosition / MoveRotation (or its
// transform) and pushes dynamic bodies without being pushed. Velocities are in m/s; angular
// velocities in degrees per second, like every angle of the engine; forces in newtons, torques in
// newton metres.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,          // newtons, applied over the step, scaled by 1 / mass
  Acceleration,   // m/s², applied over the step, whatever the mass
  Impulse,        // N·s, at once, scaled by 1 / mass
  VelocityChange  // m/s, at once, whatever the mass
};
SKATE_DECLARE_ENUM(ForceMode)

// Axes (of the world) along or about which the body does not move. Flags; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
SKATE_DECLARE_ENUM(RigidbodyConstraints)
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

enum class CollisionDetectionMode {
  Discrete,             // contacts at the step's poses only; fast bodies may pass thin colliders
  Continuous,           // the body's motion in each step is swept against other colliders
  ContinuousDynamic,    // the same (the sweep already covers moving colliders)
  ContinuousSpeculative // the same
};
SKATE_DECLARE_ENUM(CollisionDetectionMode)

class Rigidbody final : public Component {
  SKATE_TYPE(Rigidbody, Component)

 public:
  static constexpr float kMinMass = 1e-7f;  // kg: lighter bodies are given this mass

  Rigidbody();
  ~Rigidbody() override;

  // --- settings ---
  float mass() const { return mass_; }
  void setMass(float kg) { mass_ = kg; Apply(); }
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d; Apply(); }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d; Apply(); }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; Apply(); }
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on) { isKinematic_ = on; Apply(); }
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c) { constraints_ = c; Apply(); }
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void setCollisionDetectionMode(CollisionDetectionMode m) { collisionDetection_ = m; Apply(); }
  int solverIterations() const { return solverIterations_; }
  void setSolverIterations(int n) { solverIterations_ = n; Apply(); }
  int solverVelocityIterations() const { return solverVelocityIterations_; }
  void setSolverVelocityIterations(int n) { solverVelocityIterations_ = n; Apply(); }

  // --- state ---
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);         // ignored by kinematic bodies; frozen axes stay 0
  Vec3 angularVelocity() const;            // degrees per second about each world axis
  void setAngularVelocity(const Vec3& w);
  // The body's pose: its object's world position and rotation as the physics world has it.
  // Setting it teleports the body; the transform follows after the next physics step.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& r);
  Vec3 worldCenterOfMass() const;
  // Kinematic bodies travel to the pose during the next physics step, pushing what is in the way;
  // dynamic bodies are placed there.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& r);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);  // Acceleration: deg/s², VelocityChange: deg/s
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  static void Bind(TypeBuilder<Rigidbody>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // Pushes the settings into the Bullet body (the physics world also calls it every step, so that
  // fields written by reflection take effect).
  void Apply();
  // 1 on the axes the body may move along (turn about), 0 on the frozen ones.
  Vec3 linearFactor() const;
  Vec3 angularFactor() const;

  float mass_ = 1.0f;           // kg; values below kMinMass are raised to it
  float drag_ = 0.0f;           // 1/s: the velocity loses drag × Δt of itself every step
  float angularDrag_ = 0.05f;   // 1/s, the same for the angular velocity
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  int solverIterations_ = 6;          // the physics world runs the largest count any body asks for
  int solverVelocityIterations_ = 1;  // counted with the iterations (Bullet has one kind of pass)

  // --- state kept by the physics world while registered -------------------------------------
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btRigidBody> body_;          // exists while registered, in Bullet's world or not
  std::unique_ptr<btCompoundShape> compound_;  // holds the colliders when one shape will not do
  std::vector<Collider*> colliders_;           // attached colliders, in creation order
  std::vector<Collider*> shapeColliders_;      // the solid ones in the body's shape, by child index
  Vec3 centerOfMass_{0.0f};  // body-local offset of the centre of mass from the object's origin
  Vec3 storedVelocity_{0.0f};         // velocity while not in a physics world
  Vec3 storedAngularVelocity_{0.0f};  // degrees per second, likewise
  Vec3 stepStartVelocity_{0.0f};      // velocity before the step, for the contact reports
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  uint64_t stamp_ = 0;   // pose stamp of the object's chain when the physics world last matched it
  int depth_ = 0;        // number of ancestors, to write parents' poses before their children's
  bool shapeDirty_ = true;   // the shape, mass or flags must be rebuilt and the body re-added
  bool bodyInWorld_ = false; // body_ is in Bullet's world
  bool writeBack_ = false;   // the pose was set on the body: the transform takes it after the step
  bool recheckColliders_ = false;  // the object moved or scaled: colliders must look at their poses
  struct Applied {             // the settings as last pushed into Bullet
    float mass = -1, drag = -1, angularDrag = -1, dt = -1;
    bool useGravity = false, kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    int iterations = 0;
    Vec3 gravity{0.0f};
  } applied_;
};

}  // namespace engine
