/*
 * Keeps a character prefab and swaps it in as a child through the replacer. OnStart first asks
 * listeners for the prefab and then shows what the field holds; later changes can come through the
 * two-argument UpdateStats. While the object is inactive, a flag marks the swap as due and the
 * next enable carries it out.
 */
#include "game/presentation/garage/garage_charactor_controller.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/child_prefab_replacer.h"

namespace skate {

void GarageCharactorController::OnStart() {
  // The pull is fresher than anything held from before the first showing.
  _heldWhileHidden = false;
  onRequestUpdateCharactorPrefab.Invoke(this, "charactor_prefab");
  UpdateStats();
}

void GarageCharactorController::OnEnable() {
  // Before the first frame the pull of OnStart shows the model.
  if (_heldWhileHidden && hasStarted()) UpdateStats();
}

void GarageCharactorController::UpdateStats() {
  if (!sceneObject().activeInHierarchy()) {
    _heldWhileHidden = true;
    return;
  }
  // Cleared before the swap, so a further enable does not repeat it.
  _heldWhileHidden = false;
  if (ChildPrefabReplacer* replacer = childPrefabReplacer.get()) replacer->ReplaceChild(charactor_prefab.get());
}

void GarageCharactorController::UpdateStats(engine::Template* newPrefab, bool isInit) {
  (void)isInit;
  engine::Log::Info("Update Charactor Prefab", this);
  // Stored even when hidden: after several changes while inactive, a single swap to the latest
  // prefab follows.
  charactor_prefab = newPrefab;
  UpdateStats();
}

void GarageCharactorController::Bind(engine::TypeBuilder<GarageCharactorController>& t) {
  t.Field("charactor_prefab", &GarageCharactorController::charactor_prefab);
  t.Field("childPrefabReplacer", &GarageCharactorController::childPrefabReplacer);
  t.Field("onRequestUpdateCharactorPrefab", &GarageCharactorController::onRequestUpdateCharactorPrefab);
  t.Field("_heldWhileHidden", &GarageCharactorController::_heldWhileHidden).Private();
  t.Method("UpdateStats", engine::Overload<>(&GarageCharactorController::UpdateStats));
  t.Method("UpdateStats", engine::Overload<engine::Template*, bool>(&GarageCharactorController::UpdateStats),
           {"newPrefab", "isInit"});
}

SKATE_REGISTER_TYPE(GarageCharactorController)

}  // namespace skate
