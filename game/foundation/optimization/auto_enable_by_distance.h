#pragma once
// Switches a visual object on and off by its distance to a target (the main camera unless set),
// with separate distances in front of and behind the target and a gap between the switch-on and
// switch-off distances, so that an object at a boundary does not flicker. The front/behind decision
// has a gap too: once in front an object counts as behind only when the cosine to the target's
// forward falls to -0.3, and back in front only above 0.3. Checks run every checkInterval seconds of
// game time, not every frame; they start at the first frame and end for good when the component is
// disabled.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace skate {

class AutoEnableByDistance : public engine::Behaviour {
  SKATE_TYPE(AutoEnableByDistance, engine::Behaviour)

 public:
  static constexpr float kFrontHysteresis = 0.3f;  // cosine gap of the front/behind decision

  engine::Ref<engine::Transform> target;  // the main camera's when unset at the first frame
  float frontEnableDistance = 590.0f;     // m
  float frontDisableDistance = 600.0f;    // m
  float backEnableDistance = 35.0f;       // m
  float backDisableDistance = 40.0f;      // m
  float checkInterval = 0.1f;             // s of game time between checks
  engine::Ref<engine::SceneObject> visual;  // the first child (or this object) when unset
  bool useSeparateDistances = true;       // behind the target, use the back distances
  bool disableWhenBehind = false;         // with separate distances: behind means off

  static void Bind(engine::TypeBuilder<AutoEnableByDistance>& t);

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  engine::Routine CheckLoop(float interval);
  void CheckDistance();
  void SetVisualActive(bool on);

  bool isActive = true;    // the state last set or found
  bool wasInFront = true;  // the last front/behind decision
  engine::RoutineHandle checkCoroutine;
};

}  // namespace skate
