/*
 * Forwards static calls to the input system of the current world and keeps no state of its own.
 * Reads of touches, pointer and keys first bring that system up to the running frame, so they do
 * not depend on whether its frame step has run yet. Injections only append an event to its queue,
 * which makes the order of calls the order in which events are applied.
 */
#include "engine/input/input.h"

#include "engine/core/world.h"

namespace engine {

using E = InputSystem::EventKind;

// Looked up again on every call, so a change of the current world takes effect at once. The first
// call for a world, even an injection, also registers its frame step.
InputSystem& Input::system() { return InputSystem::Of(World::Current()); }

int Input::touchCount() { return static_cast<int>(system().touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& t = system().touches();
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
// Refers to the live list, which the next frame changes in place; copy it to keep touches for
// longer.
const std::vector<Touch>& Input::touches() { return system().touches(); }

Vec2 Input::mousePosition() { return system().mousePosition(); }
Vec2 Input::mouseScrollDelta() { return system().mouseScrollDelta(); }
bool Input::GetMouseButton(int button) { return system().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return system().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return system().mouseButtonUp(button); }
bool Input::simulateMouseWithTouches() { return system().simulateMouseWithTouches; }
void Input::setSimulateMouseWithTouches(bool on) { system().simulateMouseWithTouches = on; }

bool Input::GetKey(KeyCode key) { return system().key(key); }
bool Input::GetKeyDown(KeyCode key) { return system().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return system().keyUp(key); }
bool Input::anyKey() { return system().anyKey(); }
bool Input::anyKeyDown() { return system().anyKeyDown(); }

void Input::TouchDown(int fingerId, const Vec2& p) { system().Queue({E::TouchDown, fingerId, p}); }
void Input::TouchMove(int fingerId, const Vec2& p) { system().Queue({E::TouchMove, fingerId, p}); }
void Input::TouchUp(int fingerId, const Vec2& p) { system().Queue({E::TouchUp, fingerId, p}); }
void Input::TouchCancel(int fingerId, const Vec2& p) { system().Queue({E::TouchCancel, fingerId, p}); }
void Input::MouseMove(const Vec2& p) { system().Queue({E::MouseMove, 0, p}); }
void Input::MouseDown(const Vec2& p, int button) { system().Queue({E::MouseDown, button, p}); }
void Input::MouseUp(const Vec2& p, int button) { system().Queue({E::MouseUp, button, p}); }
// Both events are queued together. Apply() lets a button change once per frame, so it refuses the
// release until the frame after the press.
void Input::Click(const Vec2& p, int button) {
  MouseDown(p, button);
  MouseUp(p, button);
}
// The scroll amount travels in the event's position field.
void Input::Scroll(const Vec2& delta) { system().Queue({E::Scroll, 0, delta}); }
void Input::KeyDown(KeyCode key) { system().Queue({E::KeyDown, static_cast<int>(key), Vec2(0.0f)}); }
void Input::KeyUp(KeyCode key) { system().Queue({E::KeyUp, static_cast<int>(key), Vec2(0.0f)}); }

}  // namespace engine
