#pragma once
// A screen element (a name tag, a marker) that follows an object of the 3D world. While its target
// is active the element sits in the manager's back or front layer and follows the target's world
// position, and its home parent is hidden; when the target goes inactive the element goes back under
// its home parent, which shows again; when the target is gone the element destroys itself (by
// default). It changes state in the frame in which the target's state changes. Without a manager
// the element follows without changing parent and the home is never hidden.
//
// With autoInitOffset off the offset and the start position stay at zero: the element sits on the
// target, and a followPercent below 1 blends between the world origin and the goal.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class ZIVOUIObjectFollow : public engine::Behaviour {
  SKATE_TYPE(ZIVOUIObjectFollow, engine::Behaviour)

 public:
  enum class UILayer { Back = 0, Front = 1 };

  UILayer layer = UILayer::Front;            // the layer joined while following
  engine::Ref<engine::Transform> currentCanvas;  // the home parent: the parent at creation unless set
  engine::Ref<engine::Transform> targetObject;   // the world object followed
  bool autoInitOffset = true;     // take the offset and the start position at the first frame
  bool destroyWithTarget = true;  // destroy the element when the target is gone
  float followSpeed = 10;         // per second, used when followPercent is 0
  float followPercent = 1;        // 0..1: fixed share of the way from the start position to the goal

  bool IsFollowing() const { return isFollowing; }
  const engine::Vec3& Offset() const { return offset; }

  static void Bind(engine::TypeBuilder<ZIVOUIObjectFollow>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Follow(engine::Transform& target);
  void GoHome();

  engine::Ref<engine::Transform> targetCanvas;  // the layer root taken from the manager
  engine::Vec3 offset{0.0f};            // element position minus target position
  engine::Vec3 initialPosition{0.0f};   // element position at the first frame
  bool isFollowing = false;
};

SKATE_DECLARE_ENUM(ZIVOUIObjectFollow::UILayer)

}  // namespace skate
