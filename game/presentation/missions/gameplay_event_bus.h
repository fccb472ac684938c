#pragma once
// Gameplay happenings the daily missions count: coins earned, a board upgraded, another racer hit, a
// level cleared. Scenes and the event graph call the Fire operations; each logs and raises its event.
// Apart from the string-keyed event bus: these are plain code events with fixed arguments.
//
// One instance, kept across scene loads; a later one destroys its own object.

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class GameplayEventBus : public engine::Behaviour, public PersistentSingleton<GameplayEventBus> {
  SKATE_TYPE(GameplayEventBus, engine::Behaviour)

 public:
  engine::Callback<int> OnCoinsEarned;  // the amount
  engine::Callback<> OnBoardUpgraded;
  engine::Callback<> OnPlayerHit;
  engine::Callback<> OnLevelCleared;

  void FireCoinsEarned(int amount);
  void FireBoardUpgraded();
  void FirePlayerHit();
  void FireLevelCleared();

  static void Bind(engine::TypeBuilder<GameplayEventBus>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace skate
