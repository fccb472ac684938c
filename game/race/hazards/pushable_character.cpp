/*
 * Runs a knock-off as a timed sequence guarded by isPushing. PushBy and PushByNothing raise their
 * events, switch the lane avoidance off, give KnockOff a launch direction and start
 * DestroyAndReviveAfterDelay. That routine waits, restores the racer through ResetBeforePush and,
 * a frame later, switches the driving parts on and clears the flag. What the first half switches
 * off the second half has to switch on again, so a change to one side needs its match on the
 * other.
 */
#include "game/race/hazards/pushable_character.h"

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/behaviours/zivo_ragdoll_blender.h"
#include "game/race/hazards/death.h"
#include "game/race/shown_name.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

namespace math = engine::math;

namespace {
// The player's racer root carries this name.
constexpr const char* kPlayerName = "Player";
// Slots of the references warned about once.
enum Slot { kMover, kFollower, kTargetBody, kRagdoll, kHips, kCollider, kDeath };
}  // namespace

// Each reference has a slot of its own, so a warning about one does not use up the warning of
// another.
template <class T>
bool PushableCharacter::Has(const engine::Ref<T>& ref, int slot, std::string_view field, std::string_view skipped) {
  return warnings_.Present(ref, slot, "[PushableCharacter] ", ShownName(name()), field, skipped, this);
}

void PushableCharacter::PushBy(engine::Rigidbody* pusher) {
  if (isPushing) return;
  Raise(onDeath);
  Raise(onDeathBy);
  if (!pusher) {
    engine::Log::Warning("PushBy() called with null pusher.", this);
    return;
  }
  engine::Log::Info("PushBy() called: " + ShownName(pusher->name()), this);
  DisableAI();
  KnockOff(transform().forward());  // the knocked racer's own facing
  StartRoutine(DestroyAndReviveAfterDelay(destroyDelayByOther, false));
  isPushing = true;
}

void PushableCharacter::PushByNothing() {
  const engine::SceneObject* parent = sceneObject().parent();
  if (parent && parent->name() == kPlayerName) engine::Log::Info("debug____", this);
  if (isPushing) return;
  Raise(onDeath);
  Raise(onDeathSelf);
  DisableAI();
  // Half way between the travel direction and the road's up; not normalised again.
  engine::Vec3 launch = math::kZero;
  // Travel along (0, 0, 1) with a road normal of (0, 1, 0) gives (0, 0.5, 0.5), whose length is
  // about 0.71, so a fall launches more weakly than a push along a unit forward. Without a mover
  // the launch stays zero and the bodies get no velocity from it.
  if (Has(mover, kMover, "mover", "the racer is neither halted nor launched"))
    launch = (math::Normalized(mover->direction) + mover->RoadNormal()) / 2.0f;
  KnockOff(launch);
  StartRoutine(DestroyAndReviveAfterDelay(destroyDelayByNothing, true));
  isPushing = true;
  engine::Log::Info("PushByNothing_doing", this);
}

// The state found here is not remembered: ResetBeforePush switches the avoidance on whenever there
// is one.
void PushableCharacter::DisableAI() {
  if (SimpleAIAvoid* ai = simpleAI.get(); ai && ai->enabled())
    ai->setEnabled(false);
  else
    engine::Log::Info("AI disabled or missing — skipping.", this);
}

void PushableCharacter::KnockOff(const engine::Vec3& launch) {
  if (Has(mainCollider, kCollider, "mainCollider", "the racer keeps its collider")) mainCollider->setEnabled(false);
  if (Has(ragdollBlender, kRagdoll, "ragdollBlender", "the character stays animated")) ragdollBlender->EnableRagdoll();
  Launch(targetRigidbody, kTargetBody, "targetRigidbody", launch);
  Launch(hipsRigidbody, kHips, "hipsRigidbody", launch);
  if (Has(mover, kMover, "mover", "the racer is neither halted nor launched")) {
    // Halted as well as switched off, since switching it off does not by itself ask the mover to
    // give up its speed.
    mover->forceSpeed(0);
    mover->setEnabled(false);
  }
  if (Has(splineTripProcessor, kFollower, "splineTripProcessor", "the track follower keeps following"))
    splineTripProcessor->setEnabled(false);
}

void PushableCharacter::Launch(const engine::Ref<engine::Rigidbody>& body, int slot, std::string_view field,
                               const engine::Vec3& launch) {
  if (!Has(body, slot, field, "it is not launched")) return;
  // A kinematic body does not react to forces, so this has to come before AddForce.
  body->setIsKinematic(false);
  // With the default pushForce of 10, a launch of length 1 adds 10 x 30 = 300 m/s.
  body->AddForce(launch * pushForce * kLaunchScale, engine::ForceMode::VelocityChange);
}

// References are read again after each wait, because their objects may be destroyed meanwhile.
// Those tested with a plain get() are skipped quietly, as KnockOff has already warned about the
// missing ones.
engine::Routine PushableCharacter::DestroyAndReviveAfterDelay(float delay, bool invokeReset) {
  co_await engine::Seconds(delay);
  // Takes back the follower's saved nearest point; nothing saves one, so it is "none" (-1) and the
  // revive goes by the last checkpoint.
  if (SplineTripProcessor* follower = splineTripProcessor.get()) follower->RestoreCached();
  ResetBeforePush();
  // The racer is already back in place here, so mover and follower start again from there and not
  // from where it fell.
  co_await engine::NextFrame();
  if (ZIVOMoveWithAccelerationRB* m = mover.get()) m->setEnabled(true);
  if (SplineTripProcessor* follower = splineTripProcessor.get()) follower->setEnabled(true);
  // Cleared before onReset goes out, so a listener that asks for a new knock-off is not turned
  // away.
  isPushing = false;
  if (invokeReset) Raise(onReset);
  // Comes on last, so the onReset listeners run while the main collider is still off.
  if (engine::Collider* collider = mainCollider.get()) collider->setEnabled(true);
}

// Can also be called by name through reflection. It leaves isPushing, the mover, the follower and
// the main collider as they are; the routine sees to those.
void PushableCharacter::ResetBeforePush() {
  if (SimpleAIAvoid* ai = simpleAI.get()) ai->setEnabled(true);
  // Done before the ragdoll is switched off, so animation takes over with the racer already at its
  // new place.
  if (Has(death, kDeath, "death", "the racer is not put back on the track")) death->revive();
  if (ZIVORagdollBlender* ragdoll = ragdollBlender.get()) ragdoll->DisableRagdoll();
  if (engine::SceneObject* o = parentToDestroy.get()) o->SetActive(true);
  if (engine::Transform* child = childToUnparent.get()) child->sceneObject().SetActive(true);
  engine::Log::Info("✅ ResetBeforePush: Character state restored before push.", this);
}

void PushableCharacter::Bind(engine::TypeBuilder<PushableCharacter>& t) {
  using P = PushableCharacter;
  t.Field("mover", &P::mover);
  t.Field("splineTripProcessor", &P::splineTripProcessor);
  t.Field("targetRigidbody", &P::targetRigidbody);
  t.Field("ragdollBlender", &P::ragdollBlender);
  t.Field("hipsRigidbody", &P::hipsRigidbody);
  t.Field("simpleAI", &P::simpleAI);
  t.Field("mainCollider", &P::mainCollider);
  t.Field("childToUnparent", &P::childToUnparent);
  t.Field("parentToDestroy", &P::parentToDestroy);
  t.Field("death", &P::death);
  t.Field("destroyDelayByOther", &P::destroyDelayByOther);
  t.Field("destroyDelayByNothing", &P::destroyDelayByNothing);
  t.Field("pushForce", &P::pushForce);
  t.Field("isPushing", &P::isPushing).Private();
  t.Event("onDeath", &P::onDeath);
  t.Event("onDeathBy", &P::onDeathBy);
  t.Event("onDeathSelf", &P::onDeathSelf);
  t.Event("onReset", &P::onReset);
  t.Method("PushBy", &P::PushBy, {"pusher"});
  t.Method("PushByNothing", &P::PushByNothing);
  t.Method("ResetBeforePush", &P::ResetBeforePush);
}

SKATE_REGISTER_TYPE(PushableCharacter)

}  // namespace skate
