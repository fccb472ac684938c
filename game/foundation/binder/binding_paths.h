#pragma once
// Hierarchy paths of the binder: scene object names joined by "/", outermost first. They let a
// binding find its objects again when a reference was lost (an object replaced or re-spawned).

#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "game/foundation/binder/binding_data.h"

namespace skate {

// The path of `object` under `mode`. Relative paths run from `referenceObject` (excluded) down to
// the object and are empty for the reference object itself and for objects not below it.
std::string HierarchyPath(const engine::SceneObject* object, const engine::SceneObject* referenceObject,
                          PathBindingMode mode);

// The object at `path`. Empty segments are skipped. A relative empty path is the reference object;
// an absolute path starts at an active object of its first segment's name anywhere in the loaded
// scenes and goes on through direct children, active or not.
engine::SceneObject* FindObjectByPath(std::string_view path, engine::SceneObject* referenceObject,
                                      PathBindingMode mode);

}  // namespace skate
