/*
 * Looks up a template by the check object's current name and puts a copy of it in the target's
 * place. The start step and the manual calls share one path: check both references, find the
 * template, then swap. A failed check logs a warning and returns before the scene is touched. Each
 * swap aims targetObject at the new copy, so a repeated call replaces the previous copy.
 */
#include "game/foundation/apply/child_prefab_replacer_with_name_map.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/apply/instantiate_in_place.h"

using engine::Log;

// A missing reference is passed over silently here, while the manual calls warn about it.
void ChildPrefabReplacerWithNameMap::OnStart() {
  if (checkObject && targetObject) ReplaceByCheckObjectName();
}

void ChildPrefabReplacerWithNameMap::ReplaceNow() { ReplaceByCheckObjectName(); }

void ChildPrefabReplacerWithNameMap::ReplaceByCheckObjectName() {
  if (!checkObject) {
    Log::Warning(Prefix() + "] Thiếu checkObject!", this);
    return;
  }
  if (!targetObject) {
    Log::Warning(Prefix() + "] Thiếu targetObject!", this);
    return;
  }
  const std::string& checkName = checkObject->name();
  const engine::Template* prefab = GetPrefabForName(checkName);
  if (!prefab) {
    Log::Warning(Prefix() + "] Không tìm thấy prefab tương ứng với tên '" + checkName + "' trong map!", this);
    return;
  }
  ReplaceChild(targetObject.get(), prefab);
}

// The scan stops at the first matching name even if that pair's template is unset; the caller then
// warns as if the name were missing.
const engine::Template* ChildPrefabReplacerWithNameMap::GetPrefabForName(const std::string& targetName) const {
  for (const NamePrefabPair& pair : prefabMappings)
    if (pair.name == targetName) return pair.prefab.get();
  return nullptr;
}

void ChildPrefabReplacerWithNameMap::ReplaceChild(engine::SceneObject* targetChild, const engine::Template* prefab) {
  if (!targetChild || !prefab) {
    Log::Warning(Prefix() + "] Thiếu targetChild hoặc prefab!", this);
    return;
  }
  // Taken by value before the swap begins, so the log shows the name the object had until then.
  const std::string oldName = targetChild->name();
  engine::SceneObject& copy = InstantiateInPlaceOf(*targetChild, *prefab);

  Log::Info(Prefix() + "] Đã thay thế '" + oldName + "' bằng prefab '" + prefab->name() + "' dựa trên tên '" +
                (checkObject ? checkObject->name() : std::string()) + "'",
            this);
  // Comes after the copy is made, because InstantiateInPlaceOf works from the old object.
  world().Destroy(targetChild);
  targetObject = &copy;
  StartRoutine(ActivateNextFrame(engine::Ref<engine::SceneObject>(&copy)));
}

engine::Routine ChildPrefabReplacerWithNameMap::ActivateNextFrame(engine::Ref<engine::SceneObject> copy) {
  co_await engine::NextFrame();
  // The copy may have been destroyed during the wait, so the reference is tested again. The event
  // is raised in either case.
  if (copy) copy->SetActive(true);
  onPrefabChanged.Raise();
}

// The bracket is left open on purpose: callers continue with "] " and their message.
std::string ChildPrefabReplacerWithNameMap::Prefix() const { return "[" + name(); }

void NamePrefabPair::Bind(engine::TypeBuilder<NamePrefabPair>& t) {
  t.Field("name", &NamePrefabPair::name);
  t.Field("prefab", &NamePrefabPair::prefab);
}

void ChildPrefabReplacerWithNameMap::Bind(engine::TypeBuilder<ChildPrefabReplacerWithNameMap>& t) {
  t.Field("checkObject", &ChildPrefabReplacerWithNameMap::checkObject).Private().Serialized();
  t.Field("targetObject", &ChildPrefabReplacerWithNameMap::targetObject).Private().Serialized();
  t.Field("prefabMappings", &ChildPrefabReplacerWithNameMap::prefabMappings).Private().Serialized();
  t.Event("onPrefabChanged", &ChildPrefabReplacerWithNameMap::onPrefabChanged);
  t.Method("ReplaceNow", &ChildPrefabReplacerWithNameMap::ReplaceNow);
  t.Method("ReplaceByCheckObjectName", &ChildPrefabReplacerWithNameMap::ReplaceByCheckObjectName);
}

SKATE_REGISTER_TYPE(NamePrefabPair)
SKATE_REGISTER_TYPE(ChildPrefabReplacerWithNameMap)
