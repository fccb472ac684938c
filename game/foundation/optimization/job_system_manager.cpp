/*
 * Hands work to the job system and leaves the handle to a WaitJob routine, which both scheduling
 * methods share, so single and parallel jobs end in the same way.
 */
#include "game/foundation/optimization/job_system_manager.h"

#include <memory>

#include "engine/reflect/type_builder.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate {

void JobSystemManager::OnCreate() { ClaimInstance(*this); }

void JobSystemManager::OnDestroy() { ReleaseInstance(*this); }

void JobSystemManager::ScheduleJobWithCallback(std::function<void()> job, std::function<void()> callback) {
  StartRoutine(WaitJob(engine::JobSystem::Schedule(std::move(job)), std::move(callback)));
}

void JobSystemManager::ScheduleParallelJobWithCallback(std::function<void(int)> job, int count, int batchSize,
                                                       std::function<void()> callback) {
  StartRoutine(WaitJob(engine::JobSystem::ScheduleParallelFor(std::move(job), count, batchSize), std::move(callback)));
}

// Both parameters are taken by value so that the coroutine owns them across its awaits; references
// could dangle once the scheduling call had returned.
engine::Routine JobSystemManager::WaitJob(engine::JobHandle handle, std::function<void()> callback) {
  while (!handle.IsCompleted()) co_await engine::NextFrame();
  handle.Complete();
  if (callback) callback();
  // The value list is empty, so listeners learn that a job ended but not which one.
  EventManager::TriggerEvent(kJobCompleted, std::make_shared<engine::ValueList>());
}

SKATE_REGISTER_TYPE(JobSystemManager)

}  // namespace skate
