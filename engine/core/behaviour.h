#pragma once
// A behaviour: a component with an on/off switch that takes part in the frame loop (first frame,
// update, fixed step, late update), receives application and physics messages and runs routines.
//
// Within each pass of the frame loop (fixed steps, updates, late updates) behaviours run by their
// type's execution order, lowest first, and in creation order within one order. A type sets its
// order with t.Attr(Behaviour::kExecutionOrderAttribute, Value(order)) in its Bind (inherited by
// derived types); without one it is 0. Use it where one behaviour must see another's results of
// the same step, whatever order their objects and components were made in.

#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
  SKATE_TYPE(Behaviour, Component)

 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool enabledSelf() const override { return enabled_; }
  bool hasStarted() const { return started_; }

  static constexpr const char* kExecutionOrderAttribute = "ExecutionOrder";
  // The execution order of a type: its own attribute or the nearest base's; 0 when none has one.
  static int ExecutionOrderOf(const TypeInfo* type);

  // Routines run on this behaviour and end when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Physics messages, sent by the physics world to every behaviour of the object involved (also to
  // switched-off ones, as the physics world reports contacts whatever the behaviour's switch).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  static void Bind(TypeBuilder<Behaviour>& t);

 protected:
  virtual void OnStart() {}       // before the first update (or fixed step) after it is enabled
  virtual void OnUpdate() {}      // every frame
  virtual void OnFixedStep() {}   // every fixed step
  virtual void OnLateUpdate() {}  // every frame, after all updates and routines
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  bool enabled_ = true;
  bool started_ = false;
  size_t registryIndex_ = static_cast<size_t>(-1);  // place in the world's update list
  int executionOrder_ = 0;  // taken from the type when the behaviour is attached
};

}  // namespace engine
