/*
 * Translates flow calls into argument-free bus events, so that listeners need only the key and not
 * this component. Calls are not checked against one another: a second pause, or a resume without a
 * pause, is announced again.
 */
#include "game/foundation/core/game_flow_manager.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate {
namespace {

// Passes an empty list rather than a null pointer, so a listener can ask for its size.
void Announce(const char* key) { EventManager::TriggerEvent(key, std::make_shared<engine::ValueList>()); }

}  // namespace

void GameFlowManager::OnCreate() { ClaimInstance(*this); }

// Also runs for a duplicate that lost the claim; the slot is then left alone because it holds
// another instance.
void GameFlowManager::OnDestroy() { ReleaseInstance(*this); }

void GameFlowManager::StartGame() {
  engine::Log::Info("Game Started");
  Announce(kGameStarted);
}

void GameFlowManager::PauseGame() {
  // Set before the announcement, so listeners that read the time scale already see 0.
  engine::Time::setTimeScale(0);
  Announce(kGamePaused);
}

void GameFlowManager::ResumeGame() {
  engine::Time::setTimeScale(1);
  Announce(kGameResumed);
}

void GameFlowManager::GameOver() {
  engine::Log::Info("Game Over");
  Announce(kGameOver);
}

void GameFlowManager::LevelCompleted() {
  engine::Log::Info("Level Completed");
  Announce(kLevelCompleted);
}

void GameFlowManager::Bind(engine::TypeBuilder<GameFlowManager>& t) {
  t.Method("StartGame", &GameFlowManager::StartGame);
  t.Method("PauseGame", &GameFlowManager::PauseGame);
  t.Method("ResumeGame", &GameFlowManager::ResumeGame);
  t.Method("GameOver", &GameFlowManager::GameOver);
  t.Method("LevelCompleted", &GameFlowManager::LevelCompleted);
}

SKATE_REGISTER_TYPE(GameFlowManager)

}  // namespace skate
