#pragma once
// Switches a character between animation and ragdoll. At creation it gathers the animator on its
// own object and the active rigid bodies and colliders of its hierarchy, and holds the limbs still
// (kinematic bodies, colliders off); the bodies and colliders on its own object are never touched.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class RagdollManager : public engine::Behaviour {
  SKATE_TYPE(RagdollManager, engine::Behaviour)

 public:
  // Ragdoll Settings
  bool startRagdoll = false;  // ragdoll from the start of the scene
  std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
  std::vector<engine::Ref<engine::Collider>> ragdollColliders;
  engine::Ref<engine::Animator> animator;

  // On: the limbs fall under physics and the animator stops; off: the reverse.
  void EnableRagdoll(bool enable);
  // Ragdoll off, the object moved to `position` with no rotation.
  void ResetToAnimation(engine::Vec3 position);

  static void Bind(engine::TypeBuilder<RagdollManager>& t);

 protected:
  void OnCreate() override;

 private:
  bool IsOwn(const engine::Component& c) const { return &c.sceneObject() == &sceneObject(); }
};

}  // namespace skate
