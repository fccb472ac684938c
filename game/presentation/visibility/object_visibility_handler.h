#pragma once
// Shows and hides one target object on request, optionally after waiting for another object to
// appear and then another to disappear, and after a delay of game time; reports each change. A
// handler keeps at most one pending request: a new one replaces it and disabling the handler cancels
// it. The waits run on the shared routine host, so a handler can be driven while its own object is
// inactive; without waits and delay the change happens inside the call.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"

namespace skate {

class ObjectVisibilityHandler : public engine::Behaviour {
  SKATE_TYPE(ObjectVisibilityHandler, engine::Behaviour)

 public:
  engine::Ref<engine::SceneObject> targetObject;  // shown and hidden by its own active flag
  engine::Callback<bool> OnVisibilityChanged;     // the target was actually switched
  // Delay settings, seconds of game time
  float showDelay = 0;
  float hideDelay = 0;
  // Wait conditions of a show: first until waitObjVisible is on, then until waitObjInvisible is off
  engine::Ref<engine::SceneObject> waitObjVisible;
  engine::Ref<engine::SceneObject> waitObjInvisible;
  // Options
  bool _hideOnDisable = false;  // disabling the handler switches the target off
  bool restartOnShow = false;   // a show switches an active target off and on again
  // Events
  engine::WiredEvent<> onShow;  // after every show, changed or not
  engine::WiredEvent<> onHide;  // after every hide, changed or not
  engine::WiredEvent<> onEnable;
  engine::WiredEvent<> onDisable;

  void Show();
  void Hide();
  // Schedules the opposite of the target's state at the moment of the call.
  void Toggle();
  void SetTarget(engine::SceneObject* obj) { targetObject = obj; }
  bool hasPending() const { return static_cast<bool>(_pendingCoroutine); }

  static void Bind(engine::TypeBuilder<ObjectVisibilityHandler>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Action { Show, Visible, Hidden };

  void RunDelayed(Action action, float delay, engine::SceneObject* waitVisible, engine::SceneObject* waitInvisible);
  void CancelPending();
  void Act(Action action);
  void SetVisible(bool isVisible);
  // Runs on the host; ends early when the handler is gone.
  static engine::Routine WaitThenRun(engine::Ref<ObjectVisibilityHandler> self, uint64_t request, Action action,
                                     float delay, engine::Ref<engine::SceneObject> waitVisible,
                                     engine::Ref<engine::SceneObject> waitInvisible);

  engine::RoutineHandle _pendingCoroutine;
  uint64_t request_ = 0;  // the latest request; an older routine must not clear a newer one's handle
};

}  // namespace skate
