#pragma once
// Moves a main object (the camera) smoothly from where it stands to the pose of a target object,
// with a choice of easing curves: the switch between two framings, such as the race and the finish
// views. The target's pose is read once, when a transition starts; a new transition stops a running
// one and starts from the pose reached, so the camera never jumps back. Every transition ends
// exactly on the target's pose.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class CameraTargetController : public engine::Behaviour {
  SKATE_TYPE(CameraTargetController, engine::Behaviour)

 public:
  enum class EasingType { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, Spring = 4 };

  engine::Ref<engine::SceneObject> targetA;
  engine::Ref<engine::SceneObject> targetB;
  engine::Ref<engine::SceneObject> mainObject;  // the object moved
  float transitionDuration = 1.5f;              // seconds of game time
  EasingType easingType = EasingType::EaseInOut;

  void TargetA();
  void TargetB();
  void MoveToTarget(engine::SceneObject* target);
  // The easing curve at t in [0, 1].
  float ApplyEasing(float t) const;
  bool IsTransitioning() const;

  static void Bind(engine::TypeBuilder<CameraTargetController>& t);

 private:
  engine::Routine SmoothTransition(engine::Vec3 fromPos, engine::Quat fromRot, engine::Vec3 toPos, engine::Quat toRot);

  engine::RoutineHandle _currentTransition;
};

SKATE_DECLARE_ENUM(CameraTargetController::EasingType)

}  // namespace skate
