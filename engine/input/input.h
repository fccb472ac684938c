#pragma once
// Reading and injecting input for the running world (World::Current()). Reads give the state of the
// current frame: a "down" or "up" is true for exactly the frame in which it happened. Injections come
// from the platform layer and from tests; they take effect at the start of the next frame.
//
//   engine::Input::TouchDown(0, {540, 300});  world.Step(dt);  // touch 0 Began in this frame
//   engine::Input::TouchUp(0, {540, 300});    world.Step(dt);  // Ended in this one

#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"

namespace engine {

class Input {
 public:
  // --- touches ---
  static int touchCount();
  // The touch at that index of this frame's list; a default touch (finger -1) for an index outside it.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // --- pointer (mouse; the first touch drives it too while simulateMouseWithTouches is on) ---
  static Vec2 mousePosition();  // screen pixels, origin at the lower-left corner
  static Vec2 mouseScrollDelta();
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool simulateMouseWithTouches();
  static void setSimulateMouseWithTouches(bool on);

  // --- keys ---
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();      // a key or mouse button is held
  static bool anyKeyDown();  // one went down this frame

  // --- injection ---
  static void TouchDown(int fingerId, const Vec2& position);
  static void TouchMove(int fingerId, const Vec2& position);
  static void TouchUp(int fingerId, const Vec2& position);
  static void TouchCancel(int fingerId, const Vec2& position);
  static void MouseMove(const Vec2& position);
  static void MouseDown(const Vec2& position, int button = 0);
  static void MouseUp(const Vec2& position, int button = 0);
  // A press and a release at one place: down in the next frame, up in the one after.
  static void Click(const Vec2& position, int button = 0);
  static void Scroll(const Vec2& delta);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);

  static InputSystem& system();  // the running world's
};

}  // namespace engine
