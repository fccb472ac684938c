#pragma once
// Starts work on the engine's worker threads and reports its end on the main thread: a routine
// looks once at scheduling and then once a frame; when the job is done it joins it, calls the
// callback and sends "JobCompleted" on the bus. Work that is done before the first look finishes
// inside the scheduling call. One instance, kept across scene loads.

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/job_system.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class JobSystemManager : public engine::Behaviour, public PersistentSingleton<JobSystemManager> {
  SKATE_TYPE(JobSystemManager, engine::Behaviour)

 public:
  static constexpr const char* kJobCompleted = "JobCompleted";

  // The callback may be empty.
  void ScheduleJobWithCallback(std::function<void()> job, std::function<void()> callback);
  void ScheduleParallelJobWithCallback(std::function<void(int)> job, int count, int batchSize,
                                       std::function<void()> callback);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitJob(engine::JobHandle handle, std::function<void()> callback);
};

}  // namespace skate
