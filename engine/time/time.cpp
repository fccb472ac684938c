/*
 * Forwards to the time state of the current world, looked up on each call, so the answers follow a
 * change of world. Nothing here advances the clocks; the setters only store values for whoever
 * does.
 */
#include "engine/time/time.h"

#include "engine/core/world.h"

namespace engine {

TimeState& Time::state() { return World::Current().time(); }

// Unlike time(), this does not test inFixedStep, so during a fixed step the field itself must hold
// the step length.
float Time::deltaTime() { return state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float seconds) {
  // Zero or a negative length is ignored and the old one stays.
  if (seconds > 0) state().fixedDeltaTime = seconds;
}
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
float Time::time() {
  const TimeState& s = state();
  // The clocks are doubles and narrow only here: near 100000 seconds, neighbouring floats are
  // about 0.008 seconds apart, so timeAsDouble() suits long runs.
  return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
double Time::timeAsDouble() {
  const TimeState& s = state();
  return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
int Time::frameCount() { return static_cast<int>(state().frameCount); }
bool Time::inFixedStep() { return state().inFixedStep; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) { state().maximumDeltaTime = seconds; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
int Time::vSyncCount() { return state().vSyncCount; }
void Time::setVSyncCount(int count) { state().vSyncCount = count; }

}  // namespace engine
