/*
 * Turns recorded hierarchy paths back into objects or components below a given instance root, and
 * builds such paths by climbing from a target to its root. Both kinds of reference look up the
 * object by path; the component kind then filters that object's components by type and picks one
 * by position. Lookups start afresh on each call and store no result in the reference.
 */
#include "game/foundation/apply/serializable_object_references.h"

#include <vector>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

using engine::Log;

// An empty path means the root itself, so a cleared reference still resolves to instanceRoot
// instead of nullptr.
engine::SceneObject* SerializableGameObjectReference::Get(engine::SceneObject* instanceRoot) const {
  if (!instanceRoot) return nullptr;
  if (hierarchyPath.empty()) return instanceRoot;
  return instanceRoot->Find(hierarchyPath);
}

void SerializableGameObjectReference::Set(engine::SceneObject* sceneObject) {
  if (sceneObject) return;
  prefabRoot = nullptr;
  hierarchyPath.clear();
}

std::string SerializableGameObjectReference::GetFullPath(const engine::Transform* t) {
  if (!t) return "NULL";
  return t->sceneObject().HierarchyPath();
}

// The empty string and no value mean different things here: "" says the target is the root, while
// nullopt says the climb never met the root.
std::optional<std::string> SerializableGameObjectReference::GetRelativePath(const engine::Transform* target,
                                                                            const engine::Transform* root) {
  Log::Info("    🔍 GetRelativePath: target=" + (target ? target->name() : std::string("null")) +
            ", root=" + (root ? root->name() : std::string("null")));
  if (target == root) {
    Log::Info("    → Target == Root, returning empty");
    return std::string();
  }
  std::string path;
  const engine::Transform* current = target;
  // Climbing from the target puts each parent's name in front: for Wheel under Body under the
  // root, path is first "Wheel", then "Body/Wheel". The root's own name is left out.
  for (; current && current != root; current = current->parent()) {
    Log::Info("    → Adding to path: " + current->name());
    path = path.empty() ? current->name() : current->name() + "/" + path;
  }
  // The climb ran past the top-level object, so current is null while root is not. A null target
  // with a real root ends here too.
  if (current != root) {
    Log::Error("    ❌ Target is not a child of root!");
    return std::nullopt;
  }
  Log::Info("    ✅ Final path: '" + path + "'");
  return path;
}

// Unlike the object reference, a cleared one gives nullptr, because the empty type name is
// rejected first.
engine::Component* SerializableComponentReference::Get(engine::SceneObject* instanceRoot) const {
  if (!instanceRoot || componentTypeName.empty()) return nullptr;
  engine::SceneObject* object = hierarchyPath.empty() ? instanceRoot : instanceRoot->Find(hierarchyPath);
  if (!object) return nullptr;
  const engine::TypeInfo* type = engine::TypeRegistry::Get().FindExact(componentTypeName);
  if (!type) return nullptr;
  std::vector<engine::Component*> matching;
  // IsA also accepts derived types, so they take up positions in the list that componentIndex
  // counts through.
  for (const auto& c : object->components())
    if (c->type()->IsA(type)) matching.push_back(c.get());
  if (matching.empty()) return nullptr;
  // A recorded position the object no longer has falls back to the first match.
  if (componentIndex < 0 || componentIndex >= static_cast<int>(matching.size())) return matching.front();
  // Positions start at 0: with three matches, index 2 gives the last one, while 3 or -1 has
  // already returned the first.
  return matching[static_cast<size_t>(componentIndex)];
}

void SerializableComponentReference::Set(engine::Component* sceneComponent) {
  if (sceneComponent) return;
  prefabRoot = nullptr;
  hierarchyPath.clear();
  componentTypeName.clear();
  componentIndex = 0;
}

// A root that is no ancestor is not reported: the climb ends at the top-level object and its name
// begins the path. The result then looks like any other path, so callers must know that root is
// above target.
std::string SerializableComponentReference::GetRelativePath(const engine::Transform* target,
                                                            const engine::Transform* root) {
  if (target == root) return {};
  std::string path;
  for (const engine::Transform* current = target; current && current != root; current = current->parent())
    path = path.empty() ? current->name() : current->name() + "/" + path;
  return path;
}

void SerializableGameObjectReference::Bind(engine::TypeBuilder<SerializableGameObjectReference>& t) {
  t.Field("prefabRoot", &SerializableGameObjectReference::prefabRoot).Private().Serialized();
  t.Field("hierarchyPath", &SerializableGameObjectReference::hierarchyPath).Private().Serialized();
  t.Field("cachedInstance", &SerializableGameObjectReference::cachedInstance).Private().Serialized();
}

void SerializableComponentReference::Bind(engine::TypeBuilder<SerializableComponentReference>& t) {
  t.Field("prefabRoot", &SerializableComponentReference::prefabRoot).Private().Serialized();
  t.Field("hierarchyPath", &SerializableComponentReference::hierarchyPath).Private().Serialized();
  t.Field("componentTypeName", &SerializableComponentReference::componentTypeName).Private().Serialized();
  t.Field("componentIndex", &SerializableComponentReference::componentIndex).Private().Serialized();
}

SKATE_REGISTER_TYPE(SerializableGameObjectReference)
SKATE_REGISTER_TYPE(SerializableComponentReference)
