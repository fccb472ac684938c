/*
 * Switches a character rig between its animator and a physics ragdoll, and blends the bones toward
 * a captured ragdoll pose. Creation gathers the bone parts and enters animation mode; the start
 * routine then caches the animated pose, and until that is done ragdoll requests and blending have
 * no effect. Mode changes are spread over routines that wait for frames or fixed steps, so a
 * return to animation raises a session number that makes a waiting ragdoll start or capture give
 * up. Blend commands set a target weight, the update eases the weight toward it, and the late
 * update mixes the captured rotations in.
 */
#include "game/behaviours/zivo_ragdoll_blender.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Physics;
namespace math = engine::math;

namespace {
constexpr float kMinBodyMass = 0.1f;        // kg: lighter bone bodies are given 1 kg in ragdoll
// Must stay below kBlendedOutWeight: a blend to 0 can come to rest at up to this weight, and the
// routine that leaves the ragdoll waits for the weight to drop under the other limit.
constexpr float kWeightSettled = 0.01f;     // the blend weight stops moving this close to its target
constexpr float kBlendedOutWeight = 0.1f;   // a blend back to animation leaves the ragdoll below this
constexpr float kBlendOutGrace = 0.1f;      // s after the blend duration before the first look
// Both capture delays count fixed steps, not frames. The first runs from the moment the bodies are
// released, the second from the blend request, so it also covers the step spent waiting for that
// release.
constexpr int kCaptureAfterPhysicsSteps = 2;
constexpr int kCaptureAfterBlendSteps = 5;

// Every component of type T on `object` and below it, leaving out objects switched off themselves
// (and what lies under them). The rig is walked at creation, when the children below this object
// are not yet marked active, so their own switches decide.
template <class T>
void CollectActive(const engine::SceneObject& object, std::vector<T*>& out) {
  if (!object.activeSelf()) return;
  for (T* c : object.GetComponents<T>()) out.push_back(c);
  for (const auto& child : object.children()) CollectActive(*child, out);
}
template <class T>
std::vector<T*> ActiveInRig(const engine::SceneObject& root) {
  std::vector<T*> out;
  CollectActive(root, out);
  return out;
}
}  // namespace

// Gathers the rig once; bones added or switched on later are not in the lists. ForceAnimationMode
// comes last because it works on these lists, and with no pose cached yet it just enables and
// updates the animator.
void ZIVORagdollBlender::OnCreate() {
  engine::SceneObject& self = sceneObject();
  animator = self.GetComponent<engine::Animator>();
  if (!animator) animator = self.AddComponent<engine::Animator>();
  if (forceAlwaysAnimate) animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;

  for (engine::Rigidbody* body : ActiveInRig<engine::Rigidbody>(self)) {
    body->setIsKinematic(false);
    // The body on this object itself is left non-kinematic and stays out of the list, so the mode
    // changes below do not touch it.
    if (&body->sceneObject() == &self) continue;
    boneRigidbodies.emplace_back(body);
    // Pushed together with the body, so that index i means the same bone in both lists.
    // ForceAnimationMode relies on this when it puts the drags back.
    originalDrags.push_back({body->drag(), body->angularDrag()});
  }
  for (engine::Collider* collider : ActiveInRig<engine::Collider>(self))
    if (&collider->sceneObject() != &self) boneColliders.emplace_back(collider);
  for (engine::Transform* bone : ActiveInRig<engine::Transform>(self)) boneTransforms.emplace_back(bone);

  ForceAnimationMode();
}

void ZIVORagdollBlender::OnStart() { StartRoutine(CacheInitialAnimationPose()); }

void ZIVORagdollBlender::Debug(const std::string& text) const {
  if (showDebugInfo) engine::Log::Info(text, this);
}

// Accepts an empty handle, and leaves the handle empty so that a later call does not stop the same
// routine twice.
void ZIVORagdollBlender::StopPending(engine::RoutineHandle& handle) {
  if (handle) StopRoutine(handle);
  handle = {};
}

// --- modes -------------------------------------------------------------------------------------

void ZIVORagdollBlender::ForceAnimationMode() {
  // Routines that noted the old number stop at their next check. Without this, a ragdoll start
  // still waiting for its fixed step would release the bodies after the return to animation.
  ++ragdollSession_;
  StopPending(blendOutRoutine_);
  for (size_t i = 0; i < boneRigidbodies.size(); ++i) {
    engine::Rigidbody* body = boneRigidbodies[i].get();
    if (!body) continue;
    body->setVelocity(math::kZero);
    body->setAngularVelocity(math::kZero);
    body->setDrag(originalDrags[i].drag);
    body->setAngularDrag(originalDrags[i].angularDrag);
    body->setIsKinematic(true);
  }
  for (const auto& collider : boneColliders)
    if (collider) collider->setEnabled(false);

  // With the weight at 0, blending off and the captured pose gone, the late update leaves the
  // bones alone until a new blend is set up.
  isRagdollEnabled = false;
  blendWeight = 0;
  targetBlendWeight = 0;
  enableBlending = false;
  ragdollPose.clear();
  Physics::SyncTransforms();

  // A restoration already under way is stopped first, so that two of them do not switch the
  // animator on and off against each other. An object inactive in the hierarchy gets its pose in
  // one go instead of through a routine.
  StopPending(restoreRoutine_);
  if (animationPose.empty()) {
    if (animator) {
      animator->setEnabled(true);
      animator->Update(0);
    }
  } else if (sceneObject().activeInHierarchy()) {
    restoreRoutine_ = StartRoutine(RestoreAnimationPoseGradually());
  } else {
    RestorePoseNow();
  }
  Debug("FORCED Animation Mode with pose restoration");
}

// Does the work of RestoreAnimationPoseGradually without its frame waits, and does not switch the
// animator off first.
void ZIVORagdollBlender::RestorePoseNow() {
  for (const BonePose& pose : animationPose)
    if (pose.bone) pose.bone->setLocalRotation(pose.rotation);
  for (const BonePose& pose : animationPose)
    if (pose.bone) pose.bone->setLocalPosition(pose.position);
  Physics::SyncTransforms();
  if (!animator) return;
  animator->setEnabled(true);
  animator->Update(0);
  animator->Rebind();
  animator->Update(0);
}

// The animator stays off until the last wait is over, so that it does not overwrite the cached
// pose while the bones are being set. Pose, physics sync and animator restart each fall in a
// separate frame.
engine::Routine ZIVORagdollBlender::RestoreAnimationPoseGradually() {
  if (animator) animator->setEnabled(false);
  co_await engine::NextFrame();
  for (const BonePose& pose : animationPose)
    if (pose.bone) pose.bone->setLocalRotation(pose.rotation);
  for (const BonePose& pose : animationPose)
    if (pose.bone) pose.bone->setLocalPosition(pose.position);
  co_await engine::NextFrame();
  Physics::SyncTransforms();
  co_await engine::NextFrame();
  if (animator) {
    animator->setEnabled(true);
    animator->Update(0);
    animator->Rebind();
    animator->Update(0);
  }
  Debug("Animation pose restored from cache");
  restoreRoutine_ = {};
}

// Ignored until the animation pose is cached, since there would be no pose to return to. The
// ragdoll flag is set at once, while the bodies are released in the routine after the next fixed
// step.
void ZIVORagdollBlender::EnableRagdoll() {
  if (!isInitialized) return;
  // A restoration still running would switch the animator back on at its end.
  StopPending(restoreRoutine_);
  if (animator) animator->setEnabled(false);
  Debug("Animator disabled in EnableRagdoll");
  isRagdollEnabled = true;
  StartRoutine(EnableRagdollPhysics());
}

engine::Routine ZIVORagdollBlender::EnableRagdollPhysics() {
  // Kept in the routine's own frame, so it still holds the old number if ForceAnimationMode runs
  // during the wait.
  const int session = ragdollSession_;
  co_await engine::NextFixedStep();
  if (session != ragdollSession_) co_return;  // back in animation meanwhile
  for (const auto& ref : boneRigidbodies) {
    engine::Rigidbody* body = ref.get();
    if (!body) continue;
    body->setIsKinematic(false);
    body->setVelocity(math::kZero);
    body->setAngularVelocity(math::kZero);
    body->setDrag(ragdollDrag);
    body->setAngularDrag(ragdollAngularDrag);
    // A bone of 0.05 kg becomes 1 kg, not 0.1 kg; one of exactly 0.1 kg keeps its mass.
    if (body->mass() < kMinBodyMass) body->setMass(1);
  }
  for (const auto& collider : boneColliders)
    if (collider) collider->setEnabled(true);
  Physics::SyncTransforms();
  Debug("Ragdoll physics enabled");
  StartRoutine(CaptureRagdollAfterFrames(kCaptureAfterPhysicsSteps));
}

void ZIVORagdollBlender::DisableRagdoll() {
  ForceAnimationMode();
  Debug("Ragdoll Disabled");
}

void ZIVORagdollBlender::ToggleRagdoll() {
  if (isRagdollEnabled)
    DisableRagdoll();
  else
    EnableRagdoll();
}

void ZIVORagdollBlender::ResetToAnimationMode() { ForceAnimationMode(); }

void ZIVORagdollBlender::ReCacheAnimationPose() {
  if (animator) animator->setEnabled(true);
  StartRoutine(CacheInitialAnimationPose());
}

// --- poses -------------------------------------------------------------------------------------

engine::Routine ZIVORagdollBlender::CacheInitialAnimationPose() {
  co_await engine::EndOfFrame();
  co_await engine::EndOfFrame();
  animationPose.clear();
  for (const auto& bone : boneTransforms)
    if (bone) animationPose.push_back({bone, bone->localRotation(), bone->localPosition()});
  isInitialized = true;
  Debug("Animation pose cached (" + std::to_string(animationPose.size()) + " bones)");
  // Runs after every caching, so ReCacheAnimationPose leads here as well.
  if (startAsRagdoll) StartRoutine(DelayedRagdollStart());
}

engine::Routine ZIVORagdollBlender::DelayedRagdollStart() {
  Debug("Waiting " + math::FormatFloat(ragdollStartDelay) + "s before enabling ragdoll...");
  co_await engine::Seconds(ragdollStartDelay);
  if (animator) animator->setEnabled(false);
  Debug("Animator disabled before ragdoll");
  co_await engine::NextFixedStep();
  EnableRagdoll();
}

void ZIVORagdollBlender::CaptureRagdollPose() {
  ragdollPose.clear();
  for (const auto& bone : boneTransforms)
    if (bone) ragdollPose.push_back({bone, bone->localRotation(), bone->localPosition()});
  Debug("Ragdoll pose captured (" + std::to_string(ragdollPose.size()) + " bones)");
}

// Despite its name, frameCount is a number of fixed steps. The pose is taken if the same session
// is still running and the ragdoll is on, so a capture that comes too late cannot refill the pose
// that ForceAnimationMode cleared.
engine::Routine ZIVORagdollBlender::CaptureRagdollAfterFrames(int frameCount) {
  const int session = ragdollSession_;
  for (int i = 0; i < frameCount; ++i) co_await engine::NextFixedStep();
  if (session == ragdollSession_ && isRagdollEnabled && isInitialized) CaptureRagdollPose();
}

// --- blending ----------------------------------------------------------------------------------

void ZIVORagdollBlender::EnableBlending() {
  enableBlending = true;
  Debug("Blending: ON");
}

// Drops the weight to 0 at once instead of easing it out. The captured pose is kept, so blending
// can be switched on again without a new capture.
void ZIVORagdollBlender::DisableBlending() {
  enableBlending = false;
  blendWeight = 0;
  targetBlendWeight = 0;
  Debug("Blending: OFF");
}

void ZIVORagdollBlender::ToggleBlending() {
  const bool wasOn = enableBlending;
  enableBlending = !wasOn;
  if (wasOn) {
    blendWeight = 0;
    targetBlendWeight = 0;
  }
}

// Sets the target, clamped to 0..1; the weight itself moves in OnUpdate, and there only while
// blending is on.
void ZIVORagdollBlender::SetBlendWeight(float weight) {
  targetBlendWeight = math::Clamp01(weight);
  Debug("Target blend weight: " + math::FormatFloat(targetBlendWeight));
}

// From animation, the late update has nothing to blend until the first capture arrives. The
// duration is a divisor and must be positive.
void ZIVORagdollBlender::BlendToRagdoll(float duration) {
  if (isRagdollEnabled) {
    CaptureRagdollPose();
  } else {
    EnableRagdoll();
    StartRoutine(CaptureRagdollAfterFrames(kCaptureAfterBlendSteps));
  }
  enableBlending = true;
  // The duration is a time constant, not an end time: 0.5 s gives a speed of 2, and after 0.5 s
  // the weight has covered about 63% of the way.
  blendSpeed = 1.0f / duration;
  SetBlendWeight(1);
}

void ZIVORagdollBlender::BlendToAnimation(float duration) {
  blendSpeed = 1.0f / duration;
  enableBlending = true;
  SetBlendWeight(0);
  // A second call restarts the wait with the new duration, so there is at most one routine waiting
  // to leave the ragdoll.
  StopPending(blendOutRoutine_);
  blendOutRoutine_ = StartRoutine(LeaveRagdollWhenBlendedOut(duration));
}

engine::Routine ZIVORagdollBlender::LeaveRagdollWhenBlendedOut(float duration) {
  co_await engine::Seconds(duration + kBlendOutGrace);
  // The exponential approach needs about 2.3 durations to come below the threshold: keep looking
  // until it does, unless the blend has been sent elsewhere meanwhile.
  while (!(blendWeight < kBlendedOutWeight)) {
    if (targetBlendWeight != 0) {
      blendOutRoutine_ = {};
      co_return;
    }
    co_await engine::NextFrame();
  }
  // The handle is emptied before DisableRagdoll, because ForceAnimationMode stops whatever routine
  // it refers to, which here would be this one.
  blendOutRoutine_ = {};
  DisableRagdoll();
  enableBlending = false;
}

void ZIVORagdollBlender::OnUpdate() {
  if (!isInitialized) return;
  if (enableBlending && std::fabs(blendWeight - targetBlendWeight) > kWeightSettled)
    blendWeight += (targetBlendWeight - blendWeight) * math::Clamp01(engine::Time::deltaTime() * blendSpeed);
  if (showDebugInfo) DebugKeys();
}

void ZIVORagdollBlender::DebugKeys() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::R)) ToggleRagdoll();
  if (Input::GetKeyDown(KeyCode::B)) {
    ToggleBlending();
    Debug(std::string("Blending: ") + (enableBlending ? "ON" : "OFF"));
  }
  // The number keys set just the target weight; they neither switch blending on nor capture a
  // pose.
  if (Input::GetKeyDown(KeyCode::Alpha1)) SetBlendWeight(0);
  if (Input::GetKeyDown(KeyCode::Alpha2)) SetBlendWeight(1);
}

void ZIVORagdollBlender::OnLateUpdate() {
  if (!isInitialized || blendWeight <= 0 || !enableBlending || ragdollPose.empty()) return;
  // Mixes rotations alone; the captured positions are not used. The pose is a snapshot, and a
  // weight of 0.25 turns a bone a quarter of the way from its present rotation to the captured
  // one.
  for (const BonePose& pose : ragdollPose)
    if (pose.bone) pose.bone->setLocalRotation(math::Slerp(pose.bone->localRotation(), pose.rotation, blendWeight));
}

// The strings are the names by which the members are reached from outside the code, so renaming a
// C++ member should leave them as they are.
void ZIVORagdollBlender::Bind(engine::TypeBuilder<ZIVORagdollBlender>& t) {
  // Values given to blendWeight and enableBlending before creation do not last, because OnCreate
  // ends in ForceAnimationMode, which resets both.
  t.Field("blendWeight", &ZIVORagdollBlender::blendWeight).Range(0, 1);
  t.Field("blendSpeed", &ZIVORagdollBlender::blendSpeed);
  t.Field("enableBlending", &ZIVORagdollBlender::enableBlending);
  t.Field("startAsRagdoll", &ZIVORagdollBlender::startAsRagdoll);
  t.Field("ragdollStartDelay", &ZIVORagdollBlender::ragdollStartDelay);
  t.Field("ragdollDrag", &ZIVORagdollBlender::ragdollDrag);
  t.Field("ragdollAngularDrag", &ZIVORagdollBlender::ragdollAngularDrag);
  t.Field("showDebugInfo", &ZIVORagdollBlender::showDebugInfo);
  t.Field("forceAlwaysAnimate", &ZIVORagdollBlender::forceAlwaysAnimate);
  t.Method("EnableRagdoll", &ZIVORagdollBlender::EnableRagdoll);
  t.Method("DisableRagdoll", &ZIVORagdollBlender::DisableRagdoll);
  t.Method("ToggleRagdoll", &ZIVORagdollBlender::ToggleRagdoll);
  t.Method("EnableBlending", &ZIVORagdollBlender::EnableBlending);
  t.Method("DisableBlending", &ZIVORagdollBlender::DisableBlending);
  t.Method("ToggleBlending", &ZIVORagdollBlender::ToggleBlending);
  t.Method("SetBlendWeight", &ZIVORagdollBlender::SetBlendWeight, {"weight"});
  t.Method("BlendToRagdoll", &ZIVORagdollBlender::BlendToRagdoll, {"duration"});
  t.Method("BlendToAnimation", &ZIVORagdollBlender::BlendToAnimation, {"duration"});
  t.Method("ResetToAnimationMode", &ZIVORagdollBlender::ResetToAnimationMode);
  t.Method("ReCacheAnimationPose", &ZIVORagdollBlender::ReCacheAnimationPose);
  t.Property("IsRagdollEnabled", &ZIVORagdollBlender::IsRagdollEnabled);
  t.Property("IsBlendingEnabled", &ZIVORagdollBlender::IsBlendingEnabled);
  t.Property("CurrentBlendWeight", &ZIVORagdollBlender::CurrentBlendWeight);
  t.Property("TargetBlendWeight", &ZIVORagdollBlender::TargetBlendWeight);
  t.Property("IsInitialized", &ZIVORagdollBlender::IsInitialized);
}

SKATE_REGISTER_TYPE(ZIVORagdollBlender)
