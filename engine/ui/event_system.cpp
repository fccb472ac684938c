/*
 * Turns input into pointer events on user-interface elements. A step run at the start of the frame
 * advances the input, then passes every touch, or the mouse when there are no touches, through a
 * raycast into press, drag and release handling. One PointerEventData per pointer carries the
 * state between frames: a press records the targets, a drag may drop the pressed one, and a
 * release clears them. Handlers can destroy objects while this runs, so targets are fetched again
 * after handlers have been called.
 */
#include "engine/ui/event_system.h"

#include <fmt/format.h>

#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_raycast.h"

namespace engine {

void ExecuteEvents::ReportFailure(const Component& where, const std::exception& e) {
  Log::Error(fmt::format("Exception in a pointer handler of '{}': {}", where.name(), e.what()), &where);
}

EventSystem& EventSystem::Of(World& world) {
  EventSystem& s = world.extension<EventSystem>();
  // A null world marks the first use, so the frame step is registered only once per world.
  if (!s.world_) {
    s.world_ = &world;
    world.AddFrameStep(FramePhase::FrameBegin, nullptr, [&s] { s.ProcessFrame(); });
  }
  return s;
}

EventSystem& EventSystem::current() { return Of(World::Current()); }

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
  RaycastCanvases(*world_, data.position, out);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Answers from the last processed raycast; no new ray is cast here.
  PointerEventData* d = pointer(pointerId);
  return d && d->pointerCurrentRaycast.isValid();
}

PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.get();
}

std::vector<Canvas*> EventSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : canvases_)
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  return out;
}

void EventSystem::AddCanvas(Canvas& canvas) {
  // Removing the canvas before appending it prevents duplicates and moves a canvas that is enabled
  // again to the end, where it draws over its equals. Dead references are swept out on the way.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == &canvas; });
  canvases_.emplace_back(&canvas);
}

void EventSystem::RemoveCanvas(const Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

PointerEventData& EventSystem::Track(int pointerId) {
  auto& slot = pointers_[pointerId];
  if (!slot) {
    slot = std::make_unique<PointerEventData>();
    slot->pointerId = pointerId;
  }
  return *slot;
}

void EventSystem::ProcessFrame() {
  // Returns before the input is advanced, so this step leaves the input state alone too while off.
  if (!enabled) return;
  InputSystem& input = InputSystem::Of(*world_);
  input.Advance();
  if (!input.touches().empty())
    ProcessTouches();
  else
    ProcessMouse();
}

void EventSystem::ProcessTouches() {
  // The list stays as it is for the whole frame: injected input waits for the next one.
  const std::vector<Touch>& touches = InputSystem::Of(*world_).touches();
  for (const Touch& t : touches) {
    PointerEventData& d = Track(t.fingerId);
    d.position = t.position;
    d.delta = t.deltaPosition;
    bool released = t.phase == TouchPhase::Ended;
    bool cancelled = t.phase == TouchPhase::Canceled;
    ProcessPointer(d, t.phase == TouchPhase::Began, released, cancelled);
    // Erased only after the release has been handled, since the handlers work on this data; a
    // finger that is up is no longer tracked.
    if (released || cancelled) pointers_.erase(t.fingerId);
  }
}

void EventSystem::ProcessMouse() {
  InputSystem& input = InputSystem::Of(*world_);
  PointerEventData& d = Track(kMousePointerId);
  Vec2 position = input.mousePosition();
  bool pressed = input.mouseButtonDown(0);
  bool released = input.mouseButtonUp(0);
  bool held = input.mouseButton(0);
  // Must be taken before the stored position is overwritten, or the delta would be zero.
  d.delta = position - d.position;
  d.position = position;
  // An idle pointer that did not move has nothing new under it.
  if (!pressed && !released && !held && !d.IsPointerMoving()) return;
  ProcessPointer(d, pressed, released, false);
}

void EventSystem::ProcessPointer(PointerEventData& d, bool pressed, bool released, bool cancelled) {
  std::vector<RaycastResult> hits;
  RaycastAll(d, hits);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  SceneObject* current = d.pointerCurrentRaycast.object.get();
  if (pressed) Press(d, current);
  else Drag(d);  // the last move of a release frame still reaches the drag
  // Not an else branch: a press and release within one frame runs both and can still click. The
  // object is read again because the handlers just called may have destroyed it.
  if (released || cancelled) Release(d, d.pointerCurrentRaycast.object.get(), released);
}

void EventSystem::Press(PointerEventData& d, SceneObject* current) {
  d.eligibleForClick = true;
  d.delta = Vec2(0.0f);
  d.dragging = false;
  // Restored at each press, before the potential-drag handler below gets its chance to switch it
  // off for this press.
  d.useDragThreshold = true;
  d.used = false;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;

  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy(current, d, &IPointerDownHandler::OnPointerDown);
  // An element that handles clicks but not pointer down still has to be remembered as pressed, or
  // the release would find nothing to click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  float now = static_cast<float>(world_->time().unscaledTime);
  if (pressed && d.pointerPress.get() == pressed && now - d.clickTime < kDoubleClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = current;
  // Found separately from the pressed object: a button inside a scrolling area can take the press
  // while an ancestor takes the drag.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
  if (SceneObject* drag = d.pointerDrag.get())
    ExecuteEvents::Execute(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerEventData& d) {
  SceneObject* drag = d.pointerDrag.get();
  if (!drag || !d.IsPointerMoving()) return;
  // Measured from the press position, not per frame, so slow moves add up: with a threshold of 10,
  // going from (100, 100) to (106, 108) is a distance of exactly 10 and starts the drag.
  if (!d.dragging && (!d.useDragThreshold || glm::length(d.position - d.pressPosition) >= dragThreshold)) {
    ExecuteEvents::Execute(drag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  if (!d.dragging) return;
  // The drag belongs to another object, so the pressed one gets its pointer up now and loses its
  // click; clearing it keeps Release from sending a second pointer up. An object that is its own
  // drag target keeps the press until the release.
  if (SceneObject* press = d.pointerPress.get(); press && press != drag) {
    ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // The begin-drag or pointer-up handler may have removed the target. The first drag event follows
  // begin drag in the same frame.
  if (SceneObject* live = d.pointerDrag.get()) ExecuteEvents::Execute(live, d, &IDragHandler::OnDrag);
}

// Sends pointer up, then the click, then end drag. A cancelled touch passes click as false but
// still gets the other two, so handlers that hold state can let go.
void EventSystem::Release(PointerEventData& d, SceneObject* current, bool click) {
  SceneObject* press = d.pointerPress.get();
  if (press) ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
  press = d.pointerPress.get();  // the up handler may have destroyed it
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  // The pressed object must itself be the nearest click handler above what lies under the pointer
  // now; sliding off a button before letting go therefore gives no click.
  if (click && press && press == clickHandler && d.eligibleForClick)
    ExecuteEvents::Execute(press, d, &IPointerClickHandler::OnPointerClick);
  // A press that never passed the threshold had no begin drag, so it gets no end drag either.
  if (SceneObject* drag = d.pointerDrag.get(); drag && d.dragging)
    ExecuteEvents::Execute(drag, d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
}

}  // namespace engine
