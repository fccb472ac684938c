#pragma once
// Turns the game's flow calls (from buttons and editor-wired events) into bus keys: start, pause,
// resume, game over and level completion. Pause and resume also stop and restart scaled time. One
// instance, kept across scene loads.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class GameFlowManager : public engine::Behaviour, public PersistentSingleton<GameFlowManager> {
  SKATE_TYPE(GameFlowManager, engine::Behaviour)

 public:
  static constexpr const char* kGameStarted = "GameStarted";
  static constexpr const char* kGamePaused = "GamePaused";
  static constexpr const char* kGameResumed = "GameResumed";
  static constexpr const char* kGameOver = "GameOver";
  static constexpr const char* kLevelCompleted = "LevelCompleted";

  void StartGame();
  void PauseGame();   // time scale 0
  void ResumeGame();  // time scale 1, whatever it was before the pause
  void GameOver();
  void LevelCompleted();

  static void Bind(engine::TypeBuilder<GameFlowManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace skate
