// Finding what a field entry addresses: the child by its path, the component type by its name, and
// the object a reference path names.

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_info.h"
#include "game/foundation/apply/field_apply_entry.h"

using engine::Log;

namespace {

// The registry holds the types of every part of the game, so it stands for all loaded code modules.
constexpr const char* kTypeModuleName = "TypeRegistry";
constexpr std::string_view kScenePrefix = "scene://";

// Removes every slash at both ends, so "//A/B/" gives "A/B" and "/" gives "". The result is a view
// into the caller's text and must not be used after that text is gone.
std::string_view TrimSlashes(std::string_view s) {
  while (!s.empty() && s.front() == '/') s.remove_prefix(1);
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

// A path below `from`, one direct child per segment ("" finds nothing; a leading "/" is ignored).
engine::SceneObject* FindBelow(const engine::SceneObject& from, std::string_view path) {
  return path.empty() ? nullptr : from.Find(path);
}

const char* ModeName(FieldApplyEntry::ReferencePathMode mode) {
  return mode == FieldApplyEntry::ReferencePathMode::AbsoluteScenePath ? "AbsoluteScenePath" : "RelativeFromRoot";
}

}  // namespace

// Goes from root to child to type to component, logging each step. A component that is missing is
// added, so a successful look-up can change the object, and a later attempt finds the component an
// earlier one added. Returns null when the root, child or type is missing, or when the component
// cannot be added.
engine::Component* FieldApplyEntry::ResolveComponent(engine::SceneObject* sceneRoot) {
  Log::Info("[ResolveComponent] Bắt đầu resolve component | fieldName: '" + fieldName + "' | relativePath: '" +
            relativePath + "' | componentType: '" + componentType +
            "' | sceneRoot: " + (sceneRoot ? sceneRoot->name() : std::string("null")));
  if (!sceneRoot) {
    Log::Error("[ResolveComponent] Lỗi: Scene root là null khi resolve component cho field '" + fieldName + "'");
    return nullptr;
  }

  // An empty authored path comes back empty and means the root itself.
  const std::string path = NormalizePath(relativePath, sceneRoot);
  // The component's path always starts at the root; the leading "/" the absolute mode adds to every
  // normalised path does not take it elsewhere.
  engine::SceneObject* child = path.empty() ? sceneRoot : FindBelow(*sceneRoot, TrimSlashes(path));
  if (!child) {
    Log::Error("[ResolveComponent] Lỗi: Không tìm thấy Transform tại path '" + path + "' từ root '" +
               sceneRoot->name() + "'. Hierarchy: " + GetHierarchyPath(sceneRoot, nullptr));
    return nullptr;
  }
  Log::Info("[ResolveComponent] Tìm thấy Transform '" + child->name() + "' tại path '" + path + "'");

  const engine::TypeInfo* type = ResolveType(componentType);
  if (!type) {
    Log::Error("[ResolveComponent] Lỗi: Không tìm thấy type '" + componentType + "'");
    return nullptr;
  }
  Log::Info("[ResolveComponent] Resolved type '" + componentType + "' to " + type->name());

  engine::Component* comp = child->GetComponent(type);
  // Recorded before `comp` is overwritten by the added component, so the final log line can tell
  // the two cases apart.
  const bool created = comp == nullptr;
  if (created) {
    Log::Warning("[ResolveComponent] Component '" + componentType + "' not found, creating new one...");
    comp = child->AddComponent(type);
    if (!comp) {
      Log::Error("[ResolveComponent] Failed to create component '" + componentType + "'");
      return nullptr;
    }
  }
  Log::Info(std::string(created ? "[ResolveComponent] Created new component '"
                                : "[ResolveComponent] Found existing component '") +
            componentType + "' on '" + child->name() + "'");
  return comp;
}

// The exact look-up comes first, so a type registered under precisely this name wins over one that
// merely shares its short name. Both comparisons need the full name given; nothing is trimmed, and
// null is returned when neither step matches.
const engine::TypeInfo* FieldApplyEntry::ResolveType(const std::string& typeName) {
  if (typeName.empty()) {
    Log::Error("[ResolveType] Lỗi: Type name rỗng");
    return nullptr;
  }
  Log::Info("[ResolveType] Bắt đầu resolve type '" + typeName + "'");

  const engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  if (const engine::TypeInfo* t = registry.FindExact(typeName)) {
    Log::Info("[ResolveType] Tìm thấy type '" + typeName + "' trực tiếp");
    return t;
  }
  // By simple name: the first registered type of that name wins.
  for (const engine::TypeInfo* t : registry.All()) {
    if (t->shortName() == typeName) {
      Log::Info("[ResolveType] Tìm thấy type '" + typeName + "' theo tên trong assembly '" + kTypeModuleName + "'");
      return t;
    }
  }
  Log::Error("[ResolveType] Lỗi: Không tìm thấy type '" + typeName + "' trong bất kỳ assembly nào");
  return nullptr;
}

std::string FieldApplyEntry::NormalizePath(const std::string& path, engine::SceneObject* sceneRoot) const {
  if (path.empty()) {
    Log::Warning("[NormalizePath] Path rỗng hoặc null");
    return path;
  }
  Log::Info("[NormalizePath] Original path: '" + path + "'");

  // The prefix is tested before any trimming, so it is recognised only at the very first
  // character.
  std::string cleaned(std::string_view(path).starts_with(kScenePrefix) ? path.substr(kScenePrefix.size()) : path);
  // Must come before the split, which knows only "/" as a separator.
  for (char& c : cleaned)
    if (c == '\\') c = '/';
  std::string_view body = TrimSlashes(engine::TrimSpace(cleaned));

  std::string result;
  for (std::string_view part : engine::SplitText(body, "/")) {
    std::string_view segment = engine::TrimSpace(part);
    if (segment.empty()) continue;
    if (!result.empty()) result += '/';
    result += segment;
  }

  // The rebuilt path has lost any leading slash, so it is put back here for the world search,
  // where it marks a top-level object.
  if (referencePathMode == ReferencePathMode::AbsoluteScenePath && !result.starts_with('/')) result.insert(0, "/");

  // When the path finds an object, the path is rebuilt from that object. When it finds nothing,
  // the cleaned text is still returned, and the caller's own search reports the failure.
  if (referencePathMode == ReferencePathMode::RelativeFromRoot && sceneRoot) {
    if (engine::SceneObject* found = FindBelow(*sceneRoot, result)) {
      // Has to stay relative to `sceneRoot`, because both callers search for the result again from
      // that same root.
      result = GetHierarchyPath(found, sceneRoot);
      Log::Info("[NormalizePath] Using scene path: '" + result + "'");
      return result;
    }
  }
  Log::Info("[NormalizePath] Final path: '" + result + "'");
  return result;
}

// A null object gives the text "null", which could pass for a real path, so callers check the
// object first.
std::string FieldApplyEntry::GetHierarchyPath(const engine::SceneObject* object, const engine::SceneObject* root) {
  return object ? object->HierarchyPath(root) : "null";
}

// Finds the object a reference names and takes from it what the field's type asks for: its
// transform, the object itself or one of its components. Every failure is logged and gives an
// empty value, which ApplyValueInternal turns into a failed attempt.
engine::Value FieldApplyEntry::LoadObjectFromReferencePath(const std::string& referencePath,
                                                           const engine::TypeInfo* targetType,
                                                           engine::SceneObject* sceneRoot) const {
  const std::string typeName = targetType ? targetType->shortName() : std::string("null");
  Log::Info(fmt::format("[LoadObject] Finding object | path: '{}' | type: '{}' | mode: '{}'", referencePath, typeName,
                        ModeName(referencePathMode)));
  if (referencePath.empty()) {
    Log::Error("[LoadObject] Reference path is empty");
    return {};
  }
  const std::string path = NormalizePath(referencePath, sceneRoot);
  if (path.empty()) {
    Log::Error("[LoadObject] Normalized path is empty");
    return {};
  }

  engine::SceneObject* target = nullptr;
  // The relative mode searches only below the root. The absolute mode searches the whole world,
  // and so does the relative mode when there is no root; with no world either, the target stays
  // null.
  if (referencePathMode == ReferencePathMode::RelativeFromRoot && sceneRoot) {
    target = FindBelow(*sceneRoot, path);
  } else if (engine::World* world = sceneRoot ? &sceneRoot->world() : engine::World::CurrentOrNull()) {
    // Active objects of the loaded scenes; a leading "/" names a top-level object.
    target = world->FindObject(path);
  }
  if (!target) {
    Log::Error("[LoadObject] Cannot find target at path '" + path + "'");
    return {};
  }

  // This type and the scene object type are handled before the component check because neither is
  // fetched through GetComponent.
  if (targetType == engine::Transform::StaticType()) {
    Log::Info("[LoadObject] Returning Transform '" + target->name() + "'");
    return engine::Value(&target->transform());
  }
  if (targetType == engine::SceneObject::StaticType()) {
    Log::Info("[LoadObject] Returning GameObject '" + target->name() + "'");
    return engine::Value(target);
  }
  // A null type is caught by the first test, before IsA would be called on it.
  if (!targetType || !targetType->IsA(engine::Component::StaticType())) {
    // Templates and data assets are not found on scene objects; asking for one is an authoring error.
    Log::Error("[LoadObject] Type '" + typeName + "' is not a component type; cannot take it from '" + target->name() +
               "'");
    return {};
  }
  // Unlike ResolveComponent, this never adds a missing component: a reference must name something
  // that already exists.
  engine::Component* comp = target->GetComponent(targetType);
  if (comp)
    Log::Info("[LoadObject] Found component '" + typeName + "' on '" + target->name() + "'");
  else
    Log::Error("[LoadObject] Component '" + typeName + "' not found on '" + target->name() + "'");
  return comp ? engine::Value(comp) : engine::Value();
}
