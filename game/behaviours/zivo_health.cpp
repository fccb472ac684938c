/*
 * Applies hits to an integer health and raises callbacks for them. The two-argument overload of
 * takeDamage does the work, and the argument-less one passes it default_damage and no dealer.
 * Listeners run synchronously in the middle of a hit, so the order of the state changes between
 * the raises matters.
 */
#include "game/behaviours/zivo_health.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

void ZIVOHealth::takeDamage(int damage, engine::SceneObject* other) {
  if (!isAlive) return;
  health -= damage;
  engine::Ref<ZIVOHealth> alive(this);  // a listener may destroy the object at once
  engine::SceneObject* self = &sceneObject();
  OnTakeDamagePosition.Raise(transform().position());
  OnTakeDamageSelf.Raise(self);
  OnTakeDamageOther.Raise(other);
  OnTakeDamageHealth.Raise(health);
  OnTakeDamageDamage.Raise(damage);
  // The reference is tested first, because health may be read only while the object still exists.
  if (!alive || health > 0) return;
  // With health 15 and damage 20, OnTakeDamageHealth has already reported -5 before this floor.
  health = 0;
  // Cleared before the death callbacks, so a hit dealt from inside one of them returns at once.
  isAlive = false;
  OnDeadPosition.Raise(transform().position());
  OnDeadSelf.Raise(self);
  OnDeadOther.Raise(other);
  OnDeadDamage.Raise(damage);
}

void ZIVOHealth::takeDamage() { takeDamage(default_damage, nullptr); }

void ZIVOHealth::Bind(engine::TypeBuilder<ZIVOHealth>& t) {
  using engine::Overload;
  t.Field("health", &ZIVOHealth::health).Header("Config");
  t.Field("default_damage", &ZIVOHealth::default_damage);
  t.Field("isAlive", &ZIVOHealth::isAlive).Header("State");
  t.Event("OnTakeDamagePosition", &ZIVOHealth::OnTakeDamagePosition);
  t.Event("OnTakeDamageSelf", &ZIVOHealth::OnTakeDamageSelf);
  t.Event("OnTakeDamageOther", &ZIVOHealth::OnTakeDamageOther);
  t.Event("OnTakeDamageHealth", &ZIVOHealth::OnTakeDamageHealth);
  t.Event("OnTakeDamageDamage", &ZIVOHealth::OnTakeDamageDamage);
  t.Event("OnDeadPosition", &ZIVOHealth::OnDeadPosition);
  t.Event("OnDeadSelf", &ZIVOHealth::OnDeadSelf);
  t.Event("OnDeadOther", &ZIVOHealth::OnDeadOther);
  t.Event("OnDeadDamage", &ZIVOHealth::OnDeadDamage);
  t.Method("takeDamage", Overload<int, engine::SceneObject*>(&ZIVOHealth::takeDamage), {"damage", "other"});
  t.Method("takeDamage", Overload<>(&ZIVOHealth::takeDamage));
}

SKATE_REGISTER_TYPE(ZIVOHealth)
