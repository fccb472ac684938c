#pragma once
// Swaps one scene object for a copy of the template chosen by the name of another object (the model
// shown for whichever item the check object names, say). The copy takes the old object's name, local
// placement and place among its siblings, stays inactive for one frame, is then switched on, and
// onPrefabChanged is raised.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

struct NamePrefabPair : engine::Record {
  SKATE_TYPE(NamePrefabPair, engine::Record)

  std::string name;
  engine::Ref<engine::Template> prefab;

  static void Bind(engine::TypeBuilder<NamePrefabPair>& t);
};

class ChildPrefabReplacerWithNameMap : public engine::Behaviour {
  SKATE_TYPE(ChildPrefabReplacerWithNameMap, engine::Behaviour)

 public:
  // Raised once the new copy is active, one frame after each replacement.
  engine::Callback<> onPrefabChanged;

  // "Replace By Check Name Now" in the editor.
  void ReplaceNow();
  void ReplaceByCheckObjectName();

  static void Bind(engine::TypeBuilder<ChildPrefabReplacerWithNameMap>& t);

 protected:
  void OnStart() override;

 private:
  // The template of the first pair whose name equals `targetName` exactly.
  const engine::Template* GetPrefabForName(const std::string& targetName) const;
  void ReplaceChild(engine::SceneObject* targetChild, const engine::Template* prefab);
  engine::Routine ActivateNextFrame(engine::Ref<engine::SceneObject> copy);
  // "[<own object name>"
  std::string Prefix() const;

  engine::Ref<engine::SceneObject> checkObject;   // its name selects the template
  engine::Ref<engine::SceneObject> targetObject;  // the object to replace; after a replacement, the copy
  std::vector<NamePrefabPair> prefabMappings;
};
