/*
 * Each Fire operation writes an info line to the log and then raises the matching callback, so the
 * log entry precedes whatever the subscribers do. Nothing is stored, filtered or combined in
 * between. The register at the end exposes both the events and the operations by name, so a caller
 * that works through reflection takes the same logged path as code does.
 */
#include "game/presentation/missions/gameplay_event_bus.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void GameplayEventBus::OnCreate() { ClaimInstance(*this); }
void GameplayEventBus::OnDestroy() { ReleaseInstance(*this); }

void GameplayEventBus::FireCoinsEarned(int amount) {
  engine::Log::Info(fmt::format("[EventBus] CoinsEarned +{0}", amount), this);
  // The amount goes out exactly as given, zero and negative values included.
  OnCoinsEarned.Raise(amount);
}

void GameplayEventBus::FireBoardUpgraded() {
  engine::Log::Info("[EventBus] BoardUpgraded", this);
  OnBoardUpgraded.Raise();
}

void GameplayEventBus::FirePlayerHit() {
  engine::Log::Info("[EventBus] PlayerHit", this);
  OnPlayerHit.Raise();
}

void GameplayEventBus::FireLevelCleared() {
  engine::Log::Info("[EventBus] LevelCleared", this);
  OnLevelCleared.Raise();
}

void GameplayEventBus::Bind(engine::TypeBuilder<GameplayEventBus>& t) {
  t.Event("OnCoinsEarned", &GameplayEventBus::OnCoinsEarned);
  t.Event("OnBoardUpgraded", &GameplayEventBus::OnBoardUpgraded);
  t.Event("OnPlayerHit", &GameplayEventBus::OnPlayerHit);
  t.Event("OnLevelCleared", &GameplayEventBus::OnLevelCleared);
  t.Method("FireCoinsEarned", &GameplayEventBus::FireCoinsEarned, {"amount"});
  t.Method("FireBoardUpgraded", &GameplayEventBus::FireBoardUpgraded);
  t.Method("FirePlayerHit", &GameplayEventBus::FirePlayerHit);
  t.Method("FireLevelCleared", &GameplayEventBus::FireLevelCleared);
}

SKATE_REGISTER_TYPE(GameplayEventBus)

}  // namespace skate
