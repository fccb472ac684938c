#pragma once
// The shared first half of a child swap: an inactive copy of a template put where a child stands,
// under the same parent, with the child's name, local position, rotation and scale and its place
// among its siblings. The copy is made under the live parent, so its components are created (and
// enabled) before it is switched off. The old child is left to the caller.

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"

engine::SceneObject& InstantiateInPlaceOf(engine::SceneObject& child, const engine::Template& prefab);
