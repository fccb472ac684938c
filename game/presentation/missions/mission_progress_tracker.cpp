/*
 * Four handlers subscribed to the bus each pass a fixed mission id and an amount to Report, which
 * hands them to the controller. The bus is looked up once and remembered, while the controller is
 * looked up again at every report.
 */
#include "game/presentation/missions/mission_progress_tracker.h"

#include "engine/reflect/type_builder.h"
#include "game/presentation/missions/daily_mission_controller.h"

namespace skate {

void MissionProgressTracker::OnCreate() { ClaimInstance(*this); }

void MissionProgressTracker::OnStart() {
  // A copy on its way out (the first instance lives) must not listen as well.
  if (Instance() != this) return;
  GameplayEventBus* bus = GameplayEventBus::Instance();
  if (!bus) return;
  bus->OnCoinsEarned.Subscribe(this, &MissionProgressTracker::HandleCoinsEarned);
  bus->OnBoardUpgraded.Subscribe(this, &MissionProgressTracker::HandleBoardUpgraded);
  bus->OnPlayerHit.Subscribe(this, &MissionProgressTracker::HandlePlayerHit);
  bus->OnLevelCleared.Subscribe(this, &MissionProgressTracker::HandleLevelCleared);
  // Remembered so that OnDestroy unsubscribes from the very bus used here. It is set only after
  // subscribing, so a start that returned early leaves nothing to undo.
  bus_ = bus;
}

void MissionProgressTracker::OnDestroy() {
  if (GameplayEventBus* bus = bus_.get()) {
    bus->OnCoinsEarned.Unsubscribe(this, &MissionProgressTracker::HandleCoinsEarned);
    bus->OnBoardUpgraded.Unsubscribe(this, &MissionProgressTracker::HandleBoardUpgraded);
    bus->OnPlayerHit.Unsubscribe(this, &MissionProgressTracker::HandlePlayerHit);
    bus->OnLevelCleared.Unsubscribe(this, &MissionProgressTracker::HandleLevelCleared);
  }
  bus_ = nullptr;
  ReleaseInstance(*this);
}

void MissionProgressTracker::Report(const char* missionId, int amount) {
  // Looking it up per call lets a controller that appears later receive the reports made from then
  // on.
  if (DailyMissionController* controller = DailyMissionController::Instance())
    controller->ReportProgress(missionId, amount);
}

// Coins advance a mission by their amount and the other events by one: earning 50 coins reports
// 50, a single hit reports 1.
void MissionProgressTracker::HandleCoinsEarned(int amount) { Report(EARN_COINS, amount); }
void MissionProgressTracker::HandleBoardUpgraded() { Report(UPGRADE_BOARD, 1); }
void MissionProgressTracker::HandlePlayerHit() { Report(HIT_PLAYER, 1); }
void MissionProgressTracker::HandleLevelCleared() { Report(CLEAR_LEVEL, 1); }

SKATE_REGISTER_TYPE(MissionProgressTracker)

}  // namespace skate
