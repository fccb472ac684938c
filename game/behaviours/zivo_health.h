#pragma once
// Integer hit points of a scene object. Every hit is reported (position, self, the dealer, the health
// right after the subtraction, the damage); the hit that brings the health to 0 or below also reports
// the death, after the hit's own callbacks. A dead health ignores further hits; nothing in the kit
// revives it (a scene may set health and isAlive again).

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

class ZIVOHealth : public engine::Behaviour {
  SKATE_TYPE(ZIVOHealth, engine::Behaviour)

 public:
  int health = 100;         // hit points; never below 0 after a hit
  int default_damage = 10;  // damage of the argument-less takeDamage()
  bool isAlive = true;      // false once health has reached 0

  engine::Callback<engine::Vec3> OnTakeDamagePosition;        // the health's own position
  engine::Callback<engine::SceneObject*> OnTakeDamageSelf;    // its own object
  engine::Callback<engine::SceneObject*> OnTakeDamageOther;   // who dealt the hit, possibly none
  engine::Callback<int> OnTakeDamageHealth;                   // health before the floor at 0
  engine::Callback<int> OnTakeDamageDamage;
  engine::Callback<engine::Vec3> OnDeadPosition;
  engine::Callback<engine::SceneObject*> OnDeadSelf;
  engine::Callback<engine::SceneObject*> OnDeadOther;  // who dealt the killing hit, possibly none
  engine::Callback<int> OnDeadDamage;

  // The sign of the damage is not checked: a negative damage heals, without an upper bound.
  void takeDamage(int damage, engine::SceneObject* other);
  void takeDamage();

  static void Bind(engine::TypeBuilder<ZIVOHealth>& t);
};
