#pragma once
// A coin pickup of the runner demo: taking the coin (ConsumeSuccess, wired in the scene) reports it
// and destroys the object set to go with it.

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class CoinConsumer : public engine::Behaviour {
  SKATE_TYPE(CoinConsumer, engine::Behaviour)

 public:
  engine::Callback<> onCoinConsumeSuccess;

  void ConsumeSuccess();

  static void Bind(engine::TypeBuilder<CoinConsumer>& t);

 private:
  engine::Ref<engine::SceneObject> targetToDestroy;  // set in the scene
};

}  // namespace skate
