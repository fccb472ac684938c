#include "game/foundation/binder/binding_paths.h"

#include <vector>

#include "engine/core/world.h"

namespace skate {

using engine::SceneObject;

std::string HierarchyPath(const SceneObject* object, const SceneObject* referenceObject, PathBindingMode mode) {
  if (!object) return "";
  std::vector<const std::string*> names;  // innermost first
  if (mode == PathBindingMode::SceneAbsolute) {
    for (const SceneObject* o = object; o; o = o->parent()) names.push_back(&o->name());
  } else {
    if (!referenceObject || object == referenceObject) return "";
    const SceneObject* o = object;
    for (; o && o != referenceObject; o = o->parent()) names.push_back(&o->name());
    if (!o) return "";  // ran past the top without meeting the reference object
  }
  std::string path;
  for (size_t i = names.size(); i-- > 0;) {
    path += *names[i];
    if (i) path += '/';
  }
  return path;
}

namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    segments.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

}  // namespace

SceneObject* FindObjectByPath(std::string_view path, SceneObject* referenceObject, PathBindingMode mode) {
  if (path.empty()) return mode == PathBindingMode::Relative ? referenceObject : nullptr;
  std::vector<std::string_view> segments = SplitPath(path);
  SceneObject* current = nullptr;
  size_t next = 0;
  if (mode == PathBindingMode::SceneAbsolute) {
    // The first segment is searched like the engine's find by name: an active object anywhere.
    engine::World* world = referenceObject ? &referenceObject->world() : engine::World::CurrentOrNull();
    if (!world) return nullptr;
    while (next < segments.size() && segments[next].empty()) ++next;
    if (next == segments.size()) return nullptr;
    current = world->FindObject(segments[next++]);
    if (!current) return nullptr;
  } else {
    if (!referenceObject) return nullptr;
    current = referenceObject;
  }
  for (; next < segments.size(); ++next) {
    if (segments[next].empty()) continue;
    current = current->FindChild(segments[next]);
    if (!current) return nullptr;
  }
  return current;
}

}  // namespace skate
