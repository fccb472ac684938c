#pragma once
// The selected character's model on the garage stage: pulled at the first frame (the scene-wired
// onRequestUpdateCharactorPrefab with itself and "charactor_prefab") and swapped in by the stage's
// child replacer on every push of the race data center, while the stage is shown.
//
// A push that arrives while the stage is hidden (the character changed outside the garage) is kept
// and swapped in when the stage is enabled again: the replacer's swap needs an active object, and
// the stage does not pull again on later enables.

#include <string>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"

namespace skate {

class ChildPrefabReplacer;

class GarageCharactorController : public engine::Behaviour {
  SKATE_TYPE(GarageCharactorController, engine::Behaviour)

 public:
  engine::Ref<engine::Template> charactor_prefab;  // the model to show
  engine::Ref<ChildPrefabReplacer> childPrefabReplacer;
  engine::WiredEvent<engine::Component*, std::string> onRequestUpdateCharactorPrefab;

  // Swaps the model in while the stage is shown; otherwise keeps it for the next enable.
  void UpdateStats();
  // The data center's push (isInit is not used).
  void UpdateStats(engine::Template* newPrefab, bool isInit);

  bool hasHeldModel() const { return _heldWhileHidden; }

  static void Bind(engine::TypeBuilder<GarageCharactorController>& t);

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  bool _heldWhileHidden = false;  // a model arrived while the stage was hidden
};

}  // namespace skate
