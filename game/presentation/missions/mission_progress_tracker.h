#pragma once
// Turns the gameplay bus's events into progress reports of the daily missions, each under its fixed
// mission id (the ids the authored sub-missions use). It starts listening at its first frame, and only
// when the bus exists then: a bus made later is never heard. Reports go to the controller's instance
// and are dropped while there is none.
//
// One instance, kept across scene loads; a later one destroys its own object.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/core/persistent_singleton.h"
#include "game/presentation/missions/gameplay_event_bus.h"

namespace skate {

class MissionProgressTracker : public engine::Behaviour, public PersistentSingleton<MissionProgressTracker> {
  SKATE_TYPE(MissionProgressTracker, engine::Behaviour)

 public:
  static constexpr const char* EARN_COINS = "earn_coins";
  static constexpr const char* UPGRADE_BOARD = "upgrade_board";
  static constexpr const char* HIT_PLAYER = "hit_player";
  static constexpr const char* CLEAR_LEVEL = "clear_level";

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void HandleCoinsEarned(int amount);
  void HandleBoardUpgraded();
  void HandlePlayerHit();
  void HandleLevelCleared();
  static void Report(const char* missionId, int amount);

  engine::Ref<GameplayEventBus> bus_;  // the bus listened to; empty when none was found
};

}  // namespace skate
