#pragma once
// The selected board's model on the garage stage: pulled at the first frame (onRequestUpdateBoardPrefab
// with itself and "board_prefab", answered in the same call) and swapped in by the stage's child
// replacer on every push of the race data center.

#include <string>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class ChildPrefabReplacer;

class GarageSkateboardController : public engine::Behaviour {
  SKATE_TYPE(GarageSkateboardController, engine::Behaviour)

 public:
  engine::Ref<engine::Template> board_prefab;  // the model to show
  engine::Ref<ChildPrefabReplacer> childPrefabReplacer;
  engine::Callback<engine::Component*, std::string> onRequestUpdateBoardPrefab;

  void RequestUpdateStats();
  // Swaps the model in.
  void UpdateStats();
  // The data center's push (isInit is not used).
  void UpdateStats(engine::Template* newPrefab, bool isInit);

  static void Bind(engine::TypeBuilder<GarageSkateboardController>& t);

 protected:
  void OnStart() override;
};

}  // namespace skate
