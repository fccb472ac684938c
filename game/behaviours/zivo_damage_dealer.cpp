/*
 * Turns a damage request into a timed routine. The object overload looks up a health component and
 * passes it to the health overload, which starts DealRoutine; that calls Hit one or more times and
 * then EndRun. isDealing is the lock they share: the routine sets it, and EndRun or OnDisable
 * clears it.
 */
#include "game/behaviours/zivo_damage_dealer.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace {

// The object's own component wins over its children's; after that the first child branch that has
// one ends the search.
ZIVOHealth* FindHealth(const engine::SceneObject& target) {
  if (auto* own = target.GetComponent<ZIVOHealth>()) return own;
  for (const auto& child : target.children())
    if (auto* found = child->GetComponentInChildren<ZIVOHealth>()) return found;
  return nullptr;
}

}  // namespace

void ZIVODamageDealer::dealDamage(engine::SceneObject* targetGO) {
  // A busy dealer or a null object is passed over silently; the warning below is kept for an
  // object without health.
  if (isDealing || !targetGO) return;
  ZIVOHealth* health = FindHealth(*targetGO);
  if (!health) {
    engine::Log::Warning("Target và các node con không có ZIVOHealth!", this);
    return;
  }
  dealDamage(health);
}

void ZIVODamageDealer::dealDamage(ZIVOHealth* obj) {
  // Tested here as well because this overload is also registered and can be called directly.
  if (isDealing) return;
  dealRoutine = StartRoutine(DealRoutine(engine::Ref<ZIVOHealth>(obj)));
}

void ZIVODamageDealer::dealDamage() {
  if (targetHealth) dealDamage(targetHealth.get());
}

engine::Routine ZIVODamageDealer::DealRoutine(engine::Ref<ZIVOHealth> target) {
  isDealing = true;
  if (duration <= 0) {
    Hit(target);
  } else {
    // The wait follows each hit, the last included: a duration of 2.5 hits at timer 2.5, 1.5 and
    // 0.5, and the run ends about three seconds after it began.
    for (float timer = duration; timer > 0; timer -= 1) {
      Hit(target);
      co_await engine::Seconds(1);
    }
  }
  EndRun(target);
}

void ZIVODamageDealer::Hit(const engine::Ref<ZIVOHealth>& target) {
  // A target that vanishes during a run skips the hit and its callbacks, but the countdown goes
  // on.
  if (!target) return;
  // Taken before the damage, since takeDamage or a listener may remove the health component; the
  // health is tested again below and reported as 0 if gone.
  engine::Ref<engine::SceneObject> targetObject(&target->sceneObject());
  target->takeDamage(damage, &sceneObject());
  engine::SceneObject* self = &sceneObject();
  OnDealDamagePosition.Raise(transform().position());
  OnDealDamageSelf.Raise(self);
  OnDealDamageOther.Raise(targetObject.get());
  OnDealDamageHealth.Raise(target ? target->health : 0);
  OnDealDamageDamage.Raise(damage);
}

void ZIVODamageDealer::EndRun(const engine::Ref<ZIVOHealth>& target) {
  engine::SceneObject* self = &sceneObject();
  OnDeadPosition.Raise(transform().position());
  OnDeadSelf.Raise(self);
  OnDeadOther.Raise(target ? &target->sceneObject() : nullptr);
  OnDeadDamage.Raise(damage);
  // Cleared last, so a dealDamage call made from one of the end callbacks above is still ignored.
  isDealing = false;
}

void ZIVODamageDealer::OnDisable() {
  // Deactivating the object ends the run without its end callbacks; the dealer must not stay busy
  // for ever after it, so later calls can start new runs.
  if (isDealing && !world().routines().IsRunning(dealRoutine)) isDealing = false;
}

void ZIVODamageDealer::Bind(engine::TypeBuilder<ZIVODamageDealer>& t) {
  using engine::Overload;
  t.Field("targetHealth", &ZIVODamageDealer::targetHealth).Header("Config");
  t.Field("damage", &ZIVODamageDealer::damage);
  t.Field("duration", &ZIVODamageDealer::duration);
  t.Field("isDealing", &ZIVODamageDealer::isDealing).Header("State");
  t.Event("OnDealDamagePosition", &ZIVODamageDealer::OnDealDamagePosition);
  t.Event("OnDealDamageSelf", &ZIVODamageDealer::OnDealDamageSelf);
  t.Event("OnDealDamageOther", &ZIVODamageDealer::OnDealDamageOther);
  t.Event("OnDealDamageHealth", &ZIVODamageDealer::OnDealDamageHealth);
  t.Event("OnDealDamageDamage", &ZIVODamageDealer::OnDealDamageDamage);
  t.Event("OnDeadPosition", &ZIVODamageDealer::OnDeadPosition);
  t.Event("OnDeadSelf", &ZIVODamageDealer::OnDeadSelf);
  t.Event("OnDeadOther", &ZIVODamageDealer::OnDeadOther);
  t.Event("OnDeadDamage", &ZIVODamageDealer::OnDeadDamage);
  t.Method("dealDamage", Overload<engine::SceneObject*>(&ZIVODamageDealer::dealDamage), {"targetGO"});
  t.Method("dealDamage", Overload<ZIVOHealth*>(&ZIVODamageDealer::dealDamage), {"obj"});
  t.Method("dealDamage", Overload<>(&ZIVODamageDealer::dealDamage));
}

SKATE_REGISTER_TYPE(ZIVODamageDealer)
