#pragma once
// Turns quality and vertical-sync calls (from settings buttons and editor-wired events) into the
// platform settings and announces each on the bus. One instance, kept across scene loads.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class PerformanceManager : public engine::Behaviour, public PersistentSingleton<PerformanceManager> {
  SKATE_TYPE(PerformanceManager, engine::Behaviour)

 public:
  static constexpr const char* kQualityChanged = "QualityChanged";
  static constexpr const char* kVSyncChanged = "VSyncChanged";

  // Sets the quality level (with the expensive changes), then announces [level].
  void SetQualityLevel(int level);
  // Sync count 1 when enabled, else 0, then announces [enable].
  void ToggleVSync(bool enable);

  static void Bind(engine::TypeBuilder<PerformanceManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace skate
