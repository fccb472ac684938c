#pragma once
// A behaviour: a component with an on/off switch that takes part in the frame loop (first frame,
// update, fixed step, late update), receives application and physics messages and runs routines.
//
// Within each pass of the frame loop (fixed steps, updates, late updates) behaviours run by their
// type's execution order, lowest first, and in creation order within one order. A type sets its
// order with t.Attr(Behaviour::kExecutionOrderAttribute, Value(order)) in its Bind (inherited by
// derived types); without one it is 0. Use it where one behaviour must see another's results of
// the same step, whatever order their objects and components were made in.

#include <cstdint>
#include <type_traits>
#include <typeindex>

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

  // The frame loop's passes, as bits: the world calls a behaviour only in the passes its class
  // overrides (the base's hooks do nothing), so the many behaviours that only react to events cost
  // the passes nothing.
  enum FramePass : uint8_t { kFixedStepPass = 1, kUpdatePass = 2, kLateUpdatePass = 4, kAllPasses = 7 };
  // The passes of the behaviour's own class; all of them for a class the registry does not know
  // exactly (one derived from a registered class without registering itself).
  static uint8_t FramePassesOf(const Behaviour& b);
  // A pass is skipped only where naming the hook through T finds Behaviour's own: an override
  // anywhere between (or one this class cannot see) keeps the pass.
  template <class T>
  static constexpr uint8_t FramePassesOfClass() {
    uint8_t passes = kAllPasses;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnFixedStep), Hook>; }) passes &= ~kFixedStepPass;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnUpdate), Hook>; }) passes &= ~kUpdatePass;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnLateUpdate), Hook>; }) passes &= ~kLateUpdatePass;
    return passes;
  }
  // Called for each registered class derived from Behaviour as it is defined.
  template <class T>
  static void OnTypeDefined() {
    RecordFramePasses(typeid(T), FramePassesOfClass<T>());
  }

 protected:
  virtual void OnStart() {}       // before the first update (or fixed step) after it is enabled
  virtual void OnUpdate() {}      // every frame
  virtual void OnFixedStep() {}   // every fixed step
  virtual void OnLateUpdate() {}  // every frame, after all updates and routines
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  using Hook = void (Behaviour::*)();
  static void RecordFramePasses(std::type_index type, uint8_t passes);

  bool enabled_ = true;
  bool started_ = false;
  size_t registryIndex_ = static_cast<size_t>(-1);  // place in the world's update list
  int executionOrder_ = 0;  // taken from the type when the behaviour is attached
  uint8_t framePasses_ = kAllPasses;  // likewise: the passes its class overrides
};

}  // namespace engine
