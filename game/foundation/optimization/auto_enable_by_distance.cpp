/*
 * Switches a visual object on and off by its distance from a target and by whether it lies in
 * front of that target. OnStart fills in missing references, checks once and starts CheckLoop,
 * which repeats the check until OnDisable stops it. isActive and wasInFront carry the last
 * decisions into the next check.
 */
#include "game/foundation/optimization/auto_enable_by_distance.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace skate {

void AutoEnableByDistance::OnStart() {
  if (!target)
    if (engine::Camera* camera = engine::Camera::main()) target = &camera->transform();
  if (!visual) {
    engine::SceneObject& own = sceneObject();
    visual = own.childCount() > 0 ? own.child(0) : &own;
  }
  // Starts from the visual's real state, because CheckDistance acts only on a difference from
  // isActive.
  isActive = visual ? visual->activeSelf() : true;
  CheckDistance();
  if (checkCoroutine) StopRoutine(checkCoroutine);
  checkCoroutine = {};
  // The check above may have switched this very object off.
  if (enabled() && sceneObject().activeInHierarchy()) checkCoroutine = StartRoutine(CheckLoop(checkInterval));
}

void AutoEnableByDistance::OnDisable() {
  if (checkCoroutine) StopRoutine(checkCoroutine);
  checkCoroutine = {};
}

engine::Routine AutoEnableByDistance::CheckLoop(float interval) {
  for (;;) {
    CheckDistance();
    co_await engine::Seconds(interval);
  }
}

void AutoEnableByDistance::CheckDistance() {
  engine::Transform* from = target.get();
  if (!from) return;
  const engine::Vec3 here = transform().position();
  const engine::Vec3 there = from->position();
  // Near 1 straight ahead of the target, 0 beside it, -1 behind. The side changes only once the
  // value passes the threshold on the far side of zero.
  const float dot = glm::dot(engine::math::Normalized(here - there), from->forward());
  const bool inFront = wasInFront ? dot > -kFrontHysteresis : dot > kFrontHysteresis;
  wasInFront = inFront;
  const float d = engine::math::Distance(here, there);

  bool switchOff = false;
  bool switchOn = false;
  if (!useSeparateDistances || inFront) {
    // Between the two distances neither flag is set and the state is kept: with enable 40 and
    // disable 50, an object at 45 stays as it is. Keep the enable distance no larger than the
    // disable distance, or positions between them toggle at each check.
    switchOff = d > frontDisableDistance;
    switchOn = d < frontEnableDistance;
  } else if (disableWhenBehind) {
    switchOff = true;
  } else {
    switchOff = d > backDisableDistance;
    switchOn = d < backEnableDistance;
  }

  if (switchOn && !isActive)
    SetVisualActive(true);
  else if (switchOff && isActive)
    SetVisualActive(false);
}

void AutoEnableByDistance::SetVisualActive(bool on) {
  isActive = on;
  if (engine::SceneObject* v = visual.get()) v->SetActive(on);
}

void AutoEnableByDistance::Bind(engine::TypeBuilder<AutoEnableByDistance>& t) {
  t.Field("target", &AutoEnableByDistance::target);
  t.Field("frontEnableDistance", &AutoEnableByDistance::frontEnableDistance);
  t.Field("frontDisableDistance", &AutoEnableByDistance::frontDisableDistance);
  t.Field("backEnableDistance", &AutoEnableByDistance::backEnableDistance);
  t.Field("backDisableDistance", &AutoEnableByDistance::backDisableDistance);
  t.Field("checkInterval", &AutoEnableByDistance::checkInterval);
  t.Field("visual", &AutoEnableByDistance::visual);
  t.Field("useSeparateDistances", &AutoEnableByDistance::useSeparateDistances);
  t.Field("disableWhenBehind", &AutoEnableByDistance::disableWhenBehind);
  t.Field("isActive", &AutoEnableByDistance::isActive).Private();
  t.Field("wasInFront", &AutoEnableByDistance::wasInFront).Private();
}

SKATE_REGISTER_TYPE(AutoEnableByDistance)

}  // namespace skate
