/*
 * Turns queued events into the touch, pointer and key state of one frame. Advance() runs once per
 * frame, started by the step that Of() registers or by the first read, whichever comes first. It
 * clears what lasts one frame, plays the queue through Apply() in order and finally lets the first
 * touch drive the mouse. Events that Apply() refuses go back into the queue for the next frame,
 * together with later ones of the same channel.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

namespace {
// The first half of a channel, which keeps finger 0, mouse button 0 and a key numbered 0 apart.
enum Device { kTouch = 0, kMouse = 1, kScroll = 2, kKey = 3 };
}

InputSystem::Channel InputSystem::ChannelOf(const Event& e) {
  switch (e.kind) {
    case EventKind::TouchDown:
    case EventKind::TouchMove:
    case EventKind::TouchUp:
    case EventKind::TouchCancel: return {kTouch, e.id};
    case EventKind::MouseMove:
    case EventKind::MouseDown:
    case EventKind::MouseUp: return {kMouse, 0};  // one channel: moves keep their place between presses
    case EventKind::Scroll: return {kScroll, 0};
    case EventKind::KeyDown:
    case EventKind::KeyUp: return {kKey, e.id};
  }
  return {kScroll, 0};
}

Touch* InputSystem::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// An unset world_ marks the first use, so the frame step is added only once. The step holds a
// reference to the extension, which must therefore stay at its address.
InputSystem& InputSystem::Of(World& world) {
  InputSystem& s = world.extension<InputSystem>();
  if (!s.world_) {
    s.world_ = &world;
    world.AddFrameStep(FramePhase::FrameBegin, nullptr, [&s] { s.Advance(); });
  }
  return s;
}

void InputSystem::Advance() {
  // Without the frame check, a second read in the same frame would clear the "down" and "up" flags
  // that the first one had set.
  if (!world_ || !world_->inFrame() || world_->time().frameCount == advancedFrame_) return;
  advancedFrame_ = world_->time().frameCount;

  down_ = {};
  up_ = {};
  keysDown_.clear();
  keysUp_.clear();
  scroll_ = Vec2(0.0f);
  mouseDelta_ = Vec2(0.0f);
  // An ended touch stays listed for the one frame that reports it. Removing it before the queue is
  // played lets the same finger begin a new touch in this frame.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }

  std::vector<Event> pending;
  // Emptied before the loop, so that deferred events can be put back while the old ones are being
  // walked.
  pending.swap(queue_);
  std::set<Channel> changed;   // changed state this frame (button / key / finger)
  std::set<Channel> deferred;  // has events waiting for the next frame: later ones wait too
  for (const Event& e : pending) {
    Channel ch = ChannelOf(e);
    // For down, up, down of one finger, the first frame applies the down, refuses the up and
    // defers the last down untried. The second applies the up and refuses the down, as the ended
    // touch is still listed; the third begins the new touch.
    if (deferred.count(ch) || !Apply(e, changed)) {
      deferred.insert(ch);
      queue_.push_back(e);
    }
  }
  if (simulateMouseWithTouches) SimulateMouse();
}

bool InputSystem::Apply(const Event& e, std::set<Channel>& changed) {
  switch (e.kind) {
    case EventKind::TouchDown: {
      if (FindTouch(e.id)) return !changed.count({kTouch, e.id});  // still held: a repeated down means nothing
      touches_.push_back(Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began, 1});
      changed.insert({kTouch, e.id});
      return true;
    }
    case EventKind::TouchMove: {
      Touch* t = FindTouch(e.id);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      // Moves add up: from x 10 to 15 and then to 12 gives 5 - 3 = 2 for the frame.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A touch that began in this frame keeps Began even if it also moved, so its start is not
      // hidden.
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      return true;
    }
    case EventKind::TouchUp:
    case EventKind::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (!t) return true;
      if (changed.count({kTouch, e.id})) return false;  // began this frame: ends in the next
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      changed.insert({kTouch, e.id});
      return true;
    }
    case EventKind::MouseMove:
      mouseDelta_ += e.position - mousePosition_;
      mousePosition_ = e.position;
      return true;
    case EventKind::MouseDown:
    case EventKind::MouseUp: {
      if (!ValidButton(e.id)) return true;
      bool press = e.kind == EventKind::MouseDown;
      if (held_[e.id] == press) {  // already in that state: only the position counts
        mouseDelta_ += e.position - mousePosition_;
        mousePosition_ = e.position;
        return true;
      }
      // Refused before the position is taken, so the pointer stays at the press until the release
      // applies. The check is per button: left and right can both go down in one frame.
      if (changed.count({kMouse, e.id})) return false;
      mouseDelta_ += e.position - mousePosition_;
      mousePosition_ = e.position;
      held_[e.id] = press;
      (press ? down_ : up_)[e.id] = true;
      changed.insert({kMouse, e.id});
      return true;
    }
    case EventKind::Scroll:
      scroll_ += e.position;
      return true;
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      auto k = static_cast<KeyCode>(e.id);
      bool press = e.kind == EventKind::KeyDown;
      // Repeated downs of a held key are used up here and do not set keyDown again.
      if ((keysHeld_.count(k) > 0) == press) return true;
      if (changed.count({kKey, e.id})) return false;
      if (press) {
        keysHeld_.insert(k);
        keysDown_.insert(k);
      } else {
        keysHeld_.erase(k);
        keysUp_.insert(k);
      }
      changed.insert({kKey, e.id});
      return true;
    }
  }
  return true;
}

void InputSystem::SimulateMouse() {
  if (touches_.empty()) return;
  const Touch& first = touches_.front();
  mouseDelta_ = first.position - mousePosition_;
  mousePosition_ = first.position;
  // A button already held is left alone, and simulatedPress_ records that the touch made the
  // press. Only such a press is released when the touch ends. If another finger then becomes
  // first, it is past Began: it moves the pointer but does not press.
  if (first.phase == TouchPhase::Began && !held_[0]) {
    held_[0] = down_[0] = simulatedPress_ = true;
  } else if ((first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) && simulatedPress_) {
    held_[0] = simulatedPress_ = false;
    up_[0] = true;
  }
}

}  // namespace engine
