/*
 * Each frame takes one of three paths: destroy the element, follow the target, or go home.
 * Creation records the home parent, and the start fetches the layer root and measures the offset.
 * Whether the element is in its layer or at home is read from its actual parent, so parents and
 * visibility are switched only on a change.
 */
#include "game/presentation/ui/zivo_ui_object_follow.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/presentation/ui/zivo_ui_manager.h"

namespace skate {

namespace math = engine::math;

void ZIVOUIObjectFollow::OnCreate() {
  // Taken at creation, before Follow can move the element under a layer root.
  if (!currentCanvas && transform().parent()) currentCanvas = transform().parent();
}

void ZIVOUIObjectFollow::OnStart() {
  // The manager publishes itself in OnCreate, so the lookup waits for OnStart.
  if (ZIVOUIManager* manager = ZIVOUIManager::Instance())
    targetCanvas = layer == UILayer::Back ? manager->backCanvas : manager->frontCanvas;
  if (autoInitOffset && targetObject) {
    // An element at (3, 5, 0) over a target at (3, 3, 0) gets the offset (0, 2, 0) and stays 2
    // above it.
    offset = transform().position() - targetObject->position();
    initialPosition = transform().position();
  }
}

void ZIVOUIObjectFollow::OnUpdate() {
  engine::Transform* target = targetObject.get();
  if (!target && destroyWithTarget) {
    // Follow hid the home; without this it would stay hidden once the element is gone.
    if (currentCanvas && transform().parent() != currentCanvas.get()) currentCanvas->sceneObject().SetActive(true);
    world().Destroy(&sceneObject());
    return;
  }
  if (target && target->sceneObject().activeInHierarchy()) {
    Follow(*target);
    return;
  }
  // Reached for an inactive target, and for a missing one when destroyWithTarget is off.
  GoHome();
}

void ZIVOUIObjectFollow::Follow(engine::Transform& target) {
  engine::Transform& self = transform();
  if (targetCanvas && self.parent() != targetCanvas.get()) {
    self.SetParent(targetCanvas.get(), true);
    // The element has already left its home here; hiding the home while still under it would hide
    // the element too.
    if (currentCanvas) currentCanvas->sceneObject().SetActive(false);
  }
  isFollowing = true;
  const engine::Vec3 goal = target.position() + offset;
  // The fixed share is measured from the start position and does not build up: at 0.25 a goal 8
  // away puts the element 2 along, every frame. At 0 the element eases instead: speed 10 and a
  // frame of 0.02 s cover 0.2 of the remaining gap, and the clamp stops a long frame from
  // overshooting.
  if (followPercent > 0)
    self.setPosition(initialPosition + math::Clamp01(followPercent) * (goal - initialPosition));
  else
    self.setPosition(self.position() + (goal - self.position()) * math::Clamp01(followSpeed * engine::Time::deltaTime()));
}

void ZIVOUIObjectFollow::GoHome() {
  engine::Transform& self = transform();
  // Once the element is home this test fails, so repeated calls leave the home's visibility alone.
  if (currentCanvas && self.parent() != currentCanvas.get()) {
    self.SetParent(currentCanvas.get(), true);
    currentCanvas->sceneObject().SetActive(true);
  }
  isFollowing = false;
}

void ZIVOUIObjectFollow::Bind(engine::TypeBuilder<ZIVOUIObjectFollow>& t) {
  t.Field("layer", &Self::layer);
  t.Field("currentCanvas", &Self::currentCanvas);
  t.Field("targetObject", &Self::targetObject);
  t.Field("autoInitOffset", &Self::autoInitOffset);
  t.Field("destroyWithTarget", &Self::destroyWithTarget);
  t.Field("followSpeed", &Self::followSpeed);
  t.Field("followPercent", &Self::followPercent).Range(0, 1);
  t.Field("targetCanvas", &Self::targetCanvas).Private();
  t.Field("offset", &Self::offset).Private();
  t.Field("initialPosition", &Self::initialPosition).Private();
  t.Field("isFollowing", &Self::isFollowing).Private();
}

SKATE_DEFINE_ENUM_NAMED(ZIVOUIObjectFollow::UILayer, "ZIVOUIObjectFollow::UILayer", Back, Front)
SKATE_REGISTER_TYPE(ZIVOUIObjectFollow)

}  // namespace skate
