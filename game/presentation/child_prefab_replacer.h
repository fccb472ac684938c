#pragma once
// Swaps the model a racer, the garage stage or the unlock dialog shows: one child object is replaced
// by a fresh copy of a template, in the same place of the hierarchy (parent, sibling index, local
// position, rotation and scale, name). The copy stays inactive until the next frame, when it is
// switched on and onPrefabChanged is raised; for that one frame no model shows.
//
// The activation reads `targetChild` when it runs, so two swaps in one frame activate the second
// copy twice and raise the event twice (the first copy is destroyed by the second swap). A template
// whose components act when created acts at the copy's instantiation and again at its activation.
// The routine runs on this component: put it on an object that outlives the swapped child.

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"

namespace skate {

class ChildPrefabReplacer : public engine::Behaviour {
  SKATE_TYPE(ChildPrefabReplacer, engine::Behaviour)

 public:
  engine::WiredEvent<> onPrefabChanged;  // after the new child was switched on

  // `prefab` becomes newPrefab (also when it is empty, which leaves the child and warns), then swaps.
  void ReplaceChild(engine::Template* newPrefab);
  // "Replace Child Now" in the editor: swaps with the fields as they stand.
  void ReplaceChildNow();

  engine::SceneObject* TargetChild() const { return targetChild.get(); }
  engine::Template* Prefab() const { return prefab.get(); }

  static void Bind(engine::TypeBuilder<ChildPrefabReplacer>& t);

 protected:
  // Swaps once when both fields were set in the scene.
  void OnStart() override;

 private:
  void Swap();
  engine::Routine ActivateNextFrame();

  engine::Ref<engine::SceneObject> targetChild;  // the child shown now; each swap puts its copy here
  engine::Ref<engine::Template> prefab;          // the template of the next swap
};

}  // namespace skate
