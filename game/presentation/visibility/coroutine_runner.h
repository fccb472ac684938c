#pragma once
// The shared host of routines that must outlive the object that asked for them, or that an inactive
// object starts (an inactive behaviour cannot run routines of its own). It is made on first use, on a
// scene object of its own named "CoroutineRunner" that survives scene loads, and made again if it was
// destroyed; while the game quits or its world is being torn down none is made.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class CoroutineRunner : public engine::Behaviour {
  SKATE_TYPE(CoroutineRunner, engine::Behaviour)

 public:
  static constexpr const char* kObjectName = "CoroutineRunner";

  // The host of the running world, made when there is none; nullptr while the world quits or is
  // torn down, or when no world runs.
  static CoroutineRunner* Instance();
  // The host when one lives; never makes one.
  static CoroutineRunner* Existing();

  engine::RoutineHandle Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }
  void Stop(engine::RoutineHandle handle) {
    if (handle) StopRoutine(handle);
  }

 protected:
  void OnCreate() override;

 private:
  static inline engine::Ref<CoroutineRunner> _instance;
};

}  // namespace skate
