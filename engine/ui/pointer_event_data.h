#pragma once
// What a pointer event carries: the pointer (a finger or the mouse), where it is and was pressed,
// what lies under it, and the objects taking its press and its drag.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {

class Graphic;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One user-interface element under a screen point.
struct RaycastResult {
  Ref<SceneObject> object;
  Ref<Graphic> graphic;
  int sortingOrder = 0;  // of the canvas it is drawn in
  int depth = 0;         // draw order within the canvases: higher is drawn later, on top
  float distance = 0;    // along the ray; 0 for screen-space canvases
  Vec2 screenPosition{0.0f};
  int index = 0;  // place in the sorted results, nearest first

  bool isValid() const { return object != nullptr; }
};

class PointerEventData {
 public:
  int pointerId = 0;  // the finger id, or -1 for the mouse
  PointerButton button = PointerButton::Left;
  Vec2 position{0.0f};       // screen pixels
  Vec2 delta{0.0f};          // since the previous frame
  Vec2 pressPosition{0.0f};  // where the current press began

  RaycastResult pointerCurrentRaycast;  // nearest element under the pointer now
  RaycastResult pointerPressRaycast;    // ... when the press began

  Ref<SceneObject> pointerPress;     // took the press (a down handler, or a click handler)
  Ref<SceneObject> rawPointerPress;  // was under the pointer at the press, handler or not
  Ref<SceneObject> pointerDrag;      // takes the drag

  bool eligibleForClick = false;  // a release on the pressed object still clicks it
  bool dragging = false;
  bool useDragThreshold = true;   // a drag begins only after the pointer moved the event system's threshold
  int clickCount = 0;             // presses in a row on one object, each within 0.3 s of real time
  float clickTime = 0;            // real time of the last press

  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
