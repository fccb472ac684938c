#include "game/race/demos/runner/ragdoll_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void RagdollManager::OnCreate() {
  animator = GetComponent<engine::Animator>();
  ragdollBodies.clear();
  for (engine::Rigidbody* b : sceneObject().GetComponentsInChildren<engine::Rigidbody>()) ragdollBodies.emplace_back(b);
  ragdollColliders.clear();
  for (engine::Collider* c : sceneObject().GetComponentsInChildren<engine::Collider>()) ragdollColliders.emplace_back(c);
  for (const engine::Ref<engine::Rigidbody>& b : ragdollBodies)
    if (b && !IsOwn(*b)) b->setIsKinematic(true);
  for (const engine::Ref<engine::Collider>& c : ragdollColliders)
    if (c && !IsOwn(*c)) c->setEnabled(false);
  if (startRagdoll) EnableRagdoll(true);
}

void RagdollManager::EnableRagdoll(bool enable) {
  for (const engine::Ref<engine::Rigidbody>& b : ragdollBodies)
    if (b && !IsOwn(*b)) b->setIsKinematic(!enable);
  for (const engine::Ref<engine::Collider>& c : ragdollColliders)
    if (c && !IsOwn(*c)) c->setEnabled(enable);
  if (animator) animator->setEnabled(!enable);
}

void RagdollManager::ResetToAnimation(engine::Vec3 position) {
  EnableRagdoll(false);
  transform().SetPositionAndRotation(position, engine::math::kIdentity);
}

void RagdollManager::Bind(engine::TypeBuilder<RagdollManager>& t) {
  t.Field("startRagdoll", &Self::startRagdoll).Header("Ragdoll Settings").Tooltip("Bật ragdoll ngay từ đầu khi scene chạy");
  t.Field("ragdollBodies", &Self::ragdollBodies);
  t.Field("ragdollColliders", &Self::ragdollColliders);
  t.Field("animator", &Self::animator);
  t.Method("EnableRagdoll", &Self::EnableRagdoll, {"enable"});
  t.Method("ResetToAnimation", &Self::ResetToAnimation, {"position"});
}

SKATE_REGISTER_TYPE(RagdollManager)

}  // namespace skate
