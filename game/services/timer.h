#pragma once
// Runs a task once after a delay of real time (unaffected by the time scale), as a routine of a host
// behaviour: the task does not run when the host's object is deactivated or destroyed first.
// Main thread only; the remote configuration's re-checks use it.
//
//   Timer::Schedule(*this, 0.5f, [this] { RecheckActiveValues(); });

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace skate {

class Timer {
 public:
  using Task = std::function<void()>;

  // The host given to the latest Schedule.
  static engine::Ref<engine::Behaviour> behaviour;

  static void Schedule(engine::Behaviour& host, float delay, Task task);

  Timer() = delete;
};

}  // namespace skate
