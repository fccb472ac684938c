/*
 * Applies a display setting first and then announces it on the bus with the new value as the only
 * argument, so listeners react to a setting already in force.
 */
#include "game/foundation/core/performance_manager.h"

#include <memory>

#include "engine/reflect/type_builder.h"
#include "engine/render/quality_settings.h"
#include "engine/time/time.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate {

void PerformanceManager::OnCreate() { ClaimInstance(*this); }

// A losing duplicate passes through here as well without emptying the winner's slot.
void PerformanceManager::OnDestroy() { ReleaseInstance(*this); }

void PerformanceManager::SetQualityLevel(int level) {
  engine::QualitySettings::SetQualityLevel(level, true);
  // The list carries the level as requested, not one read back from the settings.
  EventManager::TriggerEvent(kQualityChanged, std::make_shared<engine::ValueList>(engine::ValueList{engine::Value(level)}));
}

void PerformanceManager::ToggleVSync(bool enable) {
  engine::Time::setVSyncCount(enable ? 1 : 0);
  EventManager::TriggerEvent(kVSyncChanged, std::make_shared<engine::ValueList>(engine::ValueList{engine::Value(enable)}));
}

void PerformanceManager::Bind(engine::TypeBuilder<PerformanceManager>& t) {
  // The names label the parameters in the reflected method and follow their order in the
  // signature.
  t.Method("SetQualityLevel", &PerformanceManager::SetQualityLevel, {"level"});
  t.Method("ToggleVSync", &PerformanceManager::ToggleVSync, {"enable"});
}

SKATE_REGISTER_TYPE(PerformanceManager)

}  // namespace skate
