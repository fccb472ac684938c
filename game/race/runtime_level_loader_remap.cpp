// The private configuration copy of a placed instance: a copy of the entity's configuration whose
// references to the template (its objects, their components, or another template this load has
// placed) are turned into references to what was placed. Only the copy's own fields are walked, one
// level deep: references nested in records are left as they are.

#include <string_view>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_info.h"
#include "game/race/config_copy_owner.h"
#include "game/race/runtime_level_loader.h"

namespace skate {

using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::Transform;
using engine::TypeKind;
using engine::Value;

// Returns null for a null config. Otherwise the result is the private copy, even when no reference
// in it was redirected; the original config is only read.
ApplyDataConfig* RuntimeLevelLoader::RemapConfigReferences(const ApplyDataConfig* config,
                                                           const engine::Template& prefab, SceneObject& instance) {
  if (!config) return nullptr;
  // InstantiateAsset hands the copy back under a more general type, so the cast relies on the copy
  // having the same type as config.
  auto& copy = static_cast<ApplyDataConfig&>(world().InstantiateAsset(*config));
  // The owner is looked up before one is added, so several configs remapped for one instance share
  // a single ConfigCopyOwner.
  ConfigCopyOwner* owner = instance.GetComponent<ConfigCopyOwner>();
  if (!owner) owner = instance.AddComponent<ConfigCopyOwner>();
  owner->Keep(copy);

  // Reflection supplies the fields of the copy's own type, so a new reference field is covered
  // once it is registered there.
  for (const engine::FieldInfo* field : copy.type()->Fields()) {
    // Redirecting needs both a read and a write, so a field lacking either accessor keeps the
    // value it was copied with.
    if (field->readOnly || !field->get || !field->set) continue;
    const Value value = field->get(&copy);
    if (value.kind() == TypeKind::Object) {
      // A null result means there is no placed counterpart, so the field is left alone rather than
      // cleared.
      if (Object* redirected = RemapReference(value.asObject(), prefab, instance)) field->set(&copy, Value(redirected));
    } else if (value.kind() == TypeKind::List && value.asList()) {
      // The list is reached through a pointer, so the edits go into a duplicate and reach the copy
      // only through set.
      auto items = std::make_shared<engine::ValueList>(*value.asList());
      bool changed = false;
      for (Value& item : *items) {
        if (item.kind() != TypeKind::Object) continue;
        if (Object* redirected = RemapReference(item.asObject(), prefab, instance)) {
          item = Value(redirected);
          changed = true;
        }
      }
      // The new list keeps the original's type, and an unchanged list is not written back.
      if (changed) field->set(&copy, Value::List(value.type(), std::move(items)));
    }
  }
  return &copy;
}

// A null target fails both casts and gives null, as does an object of another kind, such as a
// plain asset.
Object* RuntimeLevelLoader::RemapReference(Object* target, const engine::Template& prefab,
                                           SceneObject& instance) const {
  if (auto* object = dynamic_cast<SceneObject*>(target)) return RemapGameObject(object, prefab, instance);
  if (auto* component = dynamic_cast<Component*>(target)) return RemapComponent(component, prefab, instance);
  return nullptr;
}

// Tries three matches in order: the template's root, an object below it found by its name path,
// then the root of another placed template.
SceneObject* RuntimeLevelLoader::RemapGameObject(SceneObject* object, const engine::Template& prefab,
                                                 SceneObject& instance) const {
  if (!object) return nullptr;
  SceneObject& root = prefab.root();
  if (object == &root) return &instance;
  if (IsChildOf(object->transform(), root.transform())) {
    // If the path has no match in the instance, control falls through to the placed templates
    // below.
    if (std::optional<std::string> path = GetPathRelativeTo(object->transform(), root.transform()))
      if (Transform* found = FindChildByPath(instance.transform(), *path)) return &found->sceneObject();
  }
  // Only the root of another template matches here, and its first placed instance is the one used.
  for (const PlacedTemplate& placed : prefabToInstanceMap)
    if (placed.prefab && &placed.prefab->root() == object && !placed.instances.empty())
      return placed.instances.front().get();
  return nullptr;
}

Component* RuntimeLevelLoader::RemapComponent(Component* component, const engine::Template& prefab,
                                              SceneObject& instance) const {
  // An unattached component has no scene object to map, so this check must come before
  // sceneObject() is called.
  if (!component || !component->attached()) return nullptr;
  SceneObject* target = RemapGameObject(&component->sceneObject(), prefab, instance);
  if (!target) return nullptr;
  const engine::TypeInfo* type = component->type();
  std::vector<Component*> candidates;
  // Types must be identical; a component of a derived type is not a candidate.
  for (const auto& c : target->components())
    if (c->type() == type) candidates.push_back(c.get());
  if (candidates.empty()) return nullptr;
  if (candidates.size() == 1) return candidates.front();
  // Several of the type: the one at the same place among them as the original has on its object.
  size_t position = 0;
  // With components A, B, A on the original, the second A gets position 1 and maps to
  // candidates[1]. If the target has fewer of the type, the first is used.
  for (const auto& c : component->sceneObject().components()) {
    if (c.get() == component) break;
    if (c->type() == type) ++position;
  }
  return position < candidates.size() ? candidates[position] : candidates.front();
}

// ---------------------------------------------------------------------------------------------
// Paths

bool RuntimeLevelLoader::IsChildOf(const Transform& t, const Transform& ancestor) {
  // The walk starts at t itself, so a transform counts as its own child.
  for (const Transform* at = &t; at; at = at->parent())
    if (at == &ancestor) return true;
  return false;
}

// Names are gathered from t upwards and joined in reverse, without the ancestor's: Wheel under
// Body under the ancestor gives "Body/Wheel". The ancestor itself gives an empty path, and a
// transform outside its hierarchy gives nullopt.
std::optional<std::string> RuntimeLevelLoader::GetPathRelativeTo(const Transform& t, const Transform& ancestor) {
  std::vector<const std::string*> names;
  for (const Transform* at = &t; at; at = at->parent()) {
    if (at == &ancestor) {
      std::string path;
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
      }
      return path;
    }
    names.push_back(&at->sceneObject().name());
  }
  return std::nullopt;
}

// Descends one child level per segment and gives null as soon as a segment has no match; an empty
// path means root itself.
Transform* RuntimeLevelLoader::FindChildByPath(Transform& root, const std::string& path) {
  Transform* at = &root;
  if (path.empty()) return at;
  for (std::string_view segment : engine::SplitText(path, "/")) {
    Transform* next = nullptr;
    for (int i = 0; i < at->childCount() && !next; ++i)
      if (Transform* child = at->GetChild(i); child->sceneObject().name() == segment) next = child;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

}  // namespace skate
