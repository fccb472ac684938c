/*
 * Turns show, hide and toggle requests into a routine on the shared host that waits, then switches
 * the target and raises the events. RunDelayed cancels the pending request and numbers the new
 * one; the routine uses that number to tell whether the stored handle is still its own. With
 * nothing to wait for, the whole change runs inside the call, so listeners can make another
 * request before the first call has returned.
 */
#include "game/presentation/visibility/object_visibility_handler.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/visibility/coroutine_runner.h"

namespace skate {

void ObjectVisibilityHandler::Show() { RunDelayed(Action::Show, showDelay, waitObjVisible.get(), waitObjInvisible.get()); }

void ObjectVisibilityHandler::Hide() { RunDelayed(Action::Hidden, hideDelay, nullptr, nullptr); }

void ObjectVisibilityHandler::Toggle() {
  engine::SceneObject* target = targetObject.get();
  if (!target) {
    engine::Log::Warning("ObjectVisibilityHandler: targetObject chưa được gán!", this);
    return;
  }
  // The direction is fixed here, not when the delay ends: toggling a hidden target again during a
  // delayed show asks for a show once more and restarts the delay. Passing Visible and no wait
  // objects makes a toggle ignore both wait conditions and restartOnShow.
  bool show = !target->activeSelf();
  RunDelayed(show ? Action::Visible : Action::Hidden, show ? showDelay : hideDelay, nullptr, nullptr);
}

void ObjectVisibilityHandler::RunDelayed(Action action, float delay, engine::SceneObject* waitVisible,
                                         engine::SceneObject* waitInvisible) {
  CancelPending();
  uint64_t request = ++request_;
  CoroutineRunner* host = CoroutineRunner::Instance();
  if (!host) {
    // The game is quitting: only a change due at once still happens.
    if (!waitVisible && !waitInvisible && delay <= 0) Act(action);
    return;
  }
  engine::RoutineHandle handle = host->Run(WaitThenRun(this, request, action, delay, waitVisible, waitInvisible));
  // Without waits the change has already happened by now. If a listener of request 5 made request
  // 6, request_ is 6 here, and storing the handle of 5 would overwrite the one that can still be
  // cancelled.
  if (request_ == request) _pendingCoroutine = handle;  // else a listener of the change asked again
}

// Asks for the existing host only, so that cancelling during destruction or teardown never makes a
// host just to stop a routine on it.
void ObjectVisibilityHandler::CancelPending() {
  if (_pendingCoroutine)
    if (CoroutineRunner* host = CoroutineRunner::Existing()) host->Stop(_pendingCoroutine);
  _pendingCoroutine = {};
}

// Static, with its arguments held as references in the coroutine's own frame, because the handler
// may be destroyed while the routine is suspended; self is tested after each wait before the
// handler is used. A wait object that was never given skips its loop, and a delay of 0 or less
// skips the timer, which is what lets a plain request finish within the call.
engine::Routine ObjectVisibilityHandler::WaitThenRun(engine::Ref<ObjectVisibilityHandler> self, uint64_t request,
                                                     Action action, float delay,
                                                     engine::Ref<engine::SceneObject> waitVisible,
                                                     engine::Ref<engine::SceneObject> waitInvisible) {
  // A wait object that is destroyed counts as inactive.
  if (waitVisible.wasAssigned())
    while (!(waitVisible && waitVisible->activeSelf())) {
      co_await engine::NextFrame();
      if (!self) co_return;
    }
  if (waitInvisible.wasAssigned())
    while (waitInvisible && waitInvisible->activeSelf()) {
      co_await engine::NextFrame();
      if (!self) co_return;
    }
  if (delay > 0) co_await engine::Seconds(delay);
  ObjectVisibilityHandler* handler = self.get();
  if (!handler) co_return;
  // Cleared before Act, since a listener may make a new request from inside it, and CancelPending
  // would then try to stop the routine that is still running.
  if (handler->request_ == request) handler->_pendingCoroutine = {};
  handler->Act(action);
}

void ObjectVisibilityHandler::Act(Action action) {
  if (action == Action::Show) {
    engine::SceneObject* target = targetObject.get();
    // Switched off directly and not through SetVisible, so a restart raises no hide events;
    // SetVisible then finds the target inactive and reports a real change to visible.
    if (restartOnShow && target && target->activeSelf()) target->SetActive(false);
  }
  SetVisible(action != Action::Hidden);
}

void ObjectVisibilityHandler::SetVisible(bool isVisible) {
  engine::SceneObject* target = targetObject.get();
  if (!target) {
    engine::Log::Warning("ObjectVisibilityHandler: targetObject chưa được gán!", this);
    return;
  }
  if (target->activeSelf() != isVisible) {
    target->SetActive(isVisible);
    OnVisibilityChanged.Raise(isVisible);
  }
  if (isVisible)
    onShow.Invoke();
  else
    onHide.Invoke();
}

void ObjectVisibilityHandler::OnEnable() { onEnable.Invoke(); }

void ObjectVisibilityHandler::OnDisable() {
  // Comes before the target is switched off, so that a delayed show cannot bring it back
  // afterwards.
  CancelPending();
  if (_hideOnDisable) {
    if (engine::SceneObject* target = targetObject.get()) {
      // Bypasses SetVisible, so onHide is not invoked on this path.
      target->SetActive(false);
      OnVisibilityChanged.Raise(false);  // whatever the target's state was
    }
  }
  onDisable.Invoke();
}

// A request can be made while the handler is inactive, after OnDisable has run, so destruction has
// to cancel as well.
void ObjectVisibilityHandler::OnDestroy() { CancelPending(); }

void ObjectVisibilityHandler::Bind(engine::TypeBuilder<ObjectVisibilityHandler>& t) {
  t.Field("targetObject", &ObjectVisibilityHandler::targetObject);
  t.Event("OnVisibilityChanged", &ObjectVisibilityHandler::OnVisibilityChanged);
  t.Field("showDelay", &ObjectVisibilityHandler::showDelay).Header("Delay Settings");
  t.Field("hideDelay", &ObjectVisibilityHandler::hideDelay);
  t.Field("waitObjVisible", &ObjectVisibilityHandler::waitObjVisible).Header("Wait Conditions");
  t.Field("waitObjInvisible", &ObjectVisibilityHandler::waitObjInvisible);
  t.Field("_hideOnDisable", &ObjectVisibilityHandler::_hideOnDisable).Header("Options");
  t.Field("restartOnShow", &ObjectVisibilityHandler::restartOnShow);
  t.Field("onShow", &ObjectVisibilityHandler::onShow).Header("Events");
  t.Field("onHide", &ObjectVisibilityHandler::onHide);
  t.Field("onEnable", &ObjectVisibilityHandler::onEnable);
  t.Field("onDisable", &ObjectVisibilityHandler::onDisable);
  t.Method("Show", &ObjectVisibilityHandler::Show);
  t.Method("Hide", &ObjectVisibilityHandler::Hide);
  t.Method("Toggle", &ObjectVisibilityHandler::Toggle);
  t.Method("SetTarget", &ObjectVisibilityHandler::SetTarget, {"obj"});
}

SKATE_REGISTER_TYPE(ObjectVisibilityHandler)

}  // namespace skate
