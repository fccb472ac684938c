/*
 * Builds an animator controller in the object's own world, fills it with the named parameters and
 * a single looping state, and attaches it to a new animator on that object.
 */
#pragma once
// An animator with one looping state and the float parameters a test names.

#include <initializer_list>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"

namespace skate::testing {

inline engine::Animator& AddDemoAnimator(engine::SceneObject& o, std::initializer_list<const char*> floats) {
  engine::AnimatorController& c = engine::AnimatorController::Create(o.world(), o.name() + " Controller");
  for (const char* name : floats) {
    engine::AnimatorControllerParameter p;
    // Everything but the name keeps the parameter's default.
    p.name = name;
    c.parameters.push_back(p);
  }
  engine::AnimatorState idle;
  idle.name = "Idle";
  idle.length = 1;
  idle.loop = true;
  c.states.push_back(idle);
  auto* a = o.AddComponent<engine::Animator>();
  // Assigned after the controller has been filled.
  a->runtimeAnimatorController = &c;
  return *a;
}

}  // namespace skate::testing
