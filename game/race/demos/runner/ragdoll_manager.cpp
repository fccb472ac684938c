/*
 * Collects a character's limb bodies and colliders once at creation and then flips them together
 * with the animator. The two lists filled in OnCreate are what EnableRagdoll walks, so limbs added
 * later are not switched. ResetToAnimation builds on EnableRagdoll and then places the object.
 */
#include "game/race/demos/runner/ragdoll_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace skate {

namespace {

// Switched on along the whole way up to `root`. The hierarchy below an object that is being created
// is still coming up, so its objects' own switches are read rather than their state in the scene.
bool OnBelow(const engine::SceneObject& o, const engine::SceneObject& root) {
  // The walk stops before testing root, so root's own switch does not count; a component on root
  // itself passes at once.
  for (const engine::SceneObject* p = &o; p && p != &root; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

template <class T>
void CollectActive(const engine::SceneObject& root, std::vector<engine::Ref<T>>& out) {
  // Whatever the scene stored in the list is replaced by what is found here.
  out.clear();
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (OnBelow(c->sceneObject(), root)) out.emplace_back(c);
}

}  // namespace

void RagdollManager::OnCreate() {
  animator = GetComponent<engine::Animator>();
  CollectActive(sceneObject(), ragdollBodies);
  CollectActive(sceneObject(), ragdollColliders);
  // The same limb state as EnableRagdoll(false), but the animator's enabled state is left as
  // authored.
  for (const engine::Ref<engine::Rigidbody>& b : ragdollBodies)
    if (b && !IsOwn(*b)) b->setIsKinematic(true);
  for (const engine::Ref<engine::Collider>& c : ragdollColliders)
    if (c && !IsOwn(*c)) c->setEnabled(false);
  // Must follow the collecting above, since EnableRagdoll works on those lists.
  if (startRagdoll) EnableRagdoll(true);
}

void RagdollManager::EnableRagdoll(bool enable) {
  for (const engine::Ref<engine::Rigidbody>& b : ragdollBodies)
    if (b && !IsOwn(*b)) b->setIsKinematic(!enable);
  for (const engine::Ref<engine::Collider>& c : ragdollColliders)
    if (c && !IsOwn(*c)) c->setEnabled(enable);
  // The animator runs opposite to the ragdoll, so that the two do not both drive the limbs.
  if (animator) animator->setEnabled(!enable);
}

void RagdollManager::ResetToAnimation(engine::Vec3 position) {
  // Physics lets go of the limbs before the object is moved.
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
