/*
 * Hands the host a coroutine that owns the task, waits out the delay and skips an empty task.
 */
#include "game/services/timer.h"

#include "engine/routine/routine.h"

namespace skate {
namespace {

// Parameters are taken by value, so they outlive Schedule's return.
engine::Routine RunAfter(float delay, Timer::Task task) {
  co_await engine::RealSeconds(delay);
  if (task) task();
}

}  // namespace

engine::Ref<engine::Behaviour> Timer::behaviour;

void Timer::Schedule(engine::Behaviour& host, float delay, Task task) {
  behaviour = &host;
  host.StartRoutine(RunAfter(delay, std::move(task)));
}

}  // namespace skate
