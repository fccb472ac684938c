#pragma once
// The input state of one world: touches, the pointer (mouse) and keys.
// Events are injected by the platform layer or by tests and queued; at the start of every frame the
// queue is applied, so that everything the frame reads sees the same state. A touch, button or key
// changes state at most once per frame: a press and a release injected between two frames show as
// the press in the first frame and the release in the next, so no frame-long "down" is ever lost.
// Components read it through the Input facade (input.h).

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/key_code.h"
#include "engine/reflect/type_macros.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
SKATE_DECLARE_ENUM(TouchPhase)

struct Touch {
  int fingerId = -1;
  Vec2 position{0.0f};       // screen pixels, origin at the lower-left corner
  Vec2 deltaPosition{0.0f};  // movement since the previous frame, pixels
  TouchPhase phase = TouchPhase::Canceled;
  int tapCount = 1;
};

class InputSystem final : public WorldExtension {
 public:
  static constexpr int kMouseButtons = 3;  // left, right, middle

  // The world's input state, made on first use and from then on advanced at every frame's start.
  static InputSystem& Of(World& world);

  // Applies the queue for the running frame; later calls in the same frame change nothing. Outside a
  // frame it does nothing, so reads between frames see the last frame.
  void Advance();

  // --- state of the current frame ---
  const std::vector<Touch>& touches() { Advance(); return touches_; }
  Vec2 mousePosition() { Advance(); return mousePosition_; }
  Vec2 mouseDelta() { Advance(); return mouseDelta_; }
  Vec2 mouseScrollDelta() { Advance(); return scroll_; }
  bool mouseButton(int b) { Advance(); return ValidButton(b) && held_[b]; }
  bool mouseButtonDown(int b) { Advance(); return ValidButton(b) && down_[b]; }
  bool mouseButtonUp(int b) { Advance(); return ValidButton(b) && up_[b]; }
  bool key(KeyCode k) { Advance(); return keysHeld_.count(k) > 0; }
  bool keyDown(KeyCode k) { Advance(); return keysDown_.count(k) > 0; }
  bool keyUp(KeyCode k) { Advance(); return keysUp_.count(k) > 0; }
  bool anyKey() { Advance(); return !keysHeld_.empty() || held_[0] || held_[1] || held_[2]; }
  bool anyKeyDown() { Advance(); return !keysDown_.empty() || down_[0] || down_[1] || down_[2]; }

  // The first touch also moves the pointer and presses its left button (phones have no mouse).
  bool simulateMouseWithTouches = true;

  // --- injection (applied at the start of the next frame) ---
  enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    int id = 0;  // finger, mouse button or key code
    Vec2 position{0.0f};
  };
  void Queue(const Event& e) { queue_.push_back(e); }
  size_t queuedCount() const { return queue_.size(); }

 private:
  using Channel = std::pair<int, int>;  // (device, finger / button / key)
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
  static Channel ChannelOf(const Event& e);
  // False when the event has to wait for the next frame.
  bool Apply(const Event& e, std::set<Channel>& changed);
  Touch* FindTouch(int fingerId);
  void SimulateMouse();

  World* world_ = nullptr;
  int64_t advancedFrame_ = -1;
  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  Vec2 mousePosition_{0.0f};
  Vec2 mouseDelta_{0.0f};
  Vec2 scroll_{0.0f};
  std::array<bool, kMouseButtons> held_{}, down_{}, up_{};
  bool simulatedPress_ = false;  // the left button is held by the first touch
  std::set<KeyCode> keysHeld_, keysDown_, keysUp_;
};

}  // namespace engine
