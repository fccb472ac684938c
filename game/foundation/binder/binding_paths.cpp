/*
 * Turns a scene object into a "/"-joined path of names and walks such a path back to an object.
 * HierarchyPath climbs the parent chain and FindObjectByPath descends it again, so both must be
 * given the same mode and the same reference object for a path to lead back to where it came from.
 */
#include "game/foundation/binder/binding_paths.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/text_scan.h"

namespace skate {

using engine::SceneObject;

std::string HierarchyPath(const SceneObject* object, const SceneObject* referenceObject, PathBindingMode mode) {
  if (!object) return "";
  std::vector<const std::string*> names;  // innermost first
  if (mode == PathBindingMode::SceneAbsolute) {
    for (const SceneObject* o = object; o; o = o->parent()) names.push_back(&o->name());
  } else {
    // The reference object's own path is empty, and FindObjectByPath resolves an empty relative
    // path back to it.
    if (!referenceObject || object == referenceObject) return "";
    const SceneObject* o = object;
    for (; o && o != referenceObject; o = o->parent()) names.push_back(&o->name());
    if (!o) return "";  // ran past the top without meeting the reference object
  }
  std::string path;
  // Names were gathered from the inside out, so {Wheel, Car, Track} is read backwards into
  // "Track/Car/Wheel"; i == 0 is the innermost name and gets no separator.
  for (size_t i = names.size(); i-- > 0;) {
    path += *names[i];
    if (i) path += '/';
  }
  return path;
}

SceneObject* FindObjectByPath(std::string_view path, SceneObject* referenceObject, PathBindingMode mode) {
  if (path.empty()) return mode == PathBindingMode::Relative ? referenceObject : nullptr;
  std::vector<std::string_view> segments = engine::SplitText(path, "/");
  SceneObject* current = nullptr;
  size_t next = 0;
  if (mode == PathBindingMode::SceneAbsolute) {
    // The first segment is searched like the engine's find by name: an active object anywhere.
    engine::World* world = referenceObject ? &referenceObject->world() : engine::World::CurrentOrNull();
    if (!world) return nullptr;
    while (next < segments.size() && segments[next].empty()) ++next;
    // A path made of separators alone names no object to start from.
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
