#pragma once
// The pointer event system of one world. At the start of every frame, after the input state has
// advanced, it turns touches (or, when there are none, the mouse's left button) into pointer events
// on the user-interface elements under them:
//
//   press    pointer down on the nearest element's first down handler upward (or its click handler);
//            the first drag handler upward is noted as the drag target
//   move     past the drag threshold: begin drag, then a drag on every moving frame; a drag that is
//            not the pressed object's own cancels its click (pointer up sent at once)
//   release  pointer up on the pressed object; a click when the element under the release has the
//            same click handler and the press still counts; end drag
//
// A cancelled touch releases without a click.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Canvas;

class EventSystem final : public WorldExtension {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr float kDoubleClickTime = 0.3f;  // seconds of real time between presses in a row

  // The world's event system, made on first use (a canvas makes it) and from then on stepped at every
  // frame's start; current() is the running world's.
  static EventSystem& Of(World& world);
  static EventSystem& current();

  // Pointer events are not sent while off.
  bool enabled = true;
  float dragThreshold = 10;  // pixels a press must move before it becomes a drag

  // Every user-interface element under data.position, nearest first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
  // Whether the pointer's latest ray hit an element (the mouse unless another pointer is named).
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
  // The event data of a tracked pointer (a finger that is down, or the mouse); nullptr otherwise.
  PointerEventData* pointer(int pointerId) const;

  // The enabled canvases, in the order they were enabled (later ones draw over earlier ones of the
  // same sorting order). Canvases enter and leave the list themselves.
  std::vector<Canvas*> canvases() const;
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(const Canvas& canvas);

 private:
  void ProcessFrame();
  PointerEventData& Track(int pointerId);
  void ProcessTouches();
  void ProcessMouse();
  void ProcessPointer(PointerEventData& d, bool pressed, bool released, bool cancelled);
  void Press(PointerEventData& d, SceneObject* current);
  void Drag(PointerEventData& d);
  void Release(PointerEventData& d, SceneObject* current, bool click);

  World* world_ = nullptr;
  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
